#pragma once
// The TWAIN module's one state and its way into the manager.
#include <lacewyn/input/twain_acquisition.h>

#include <platform/module/module.h>

#include <QPointer>

namespace lacewyn::twain {

struct State {
    TW_IDENTITY app{};
    QPointer<QObject> owner;
    TwainPictureDelivery deliver;
    TwainWorkAreaDelivery deliverWorkArea;
    QString managerFolder;
    platform::Module library = nullptr;
    DSMENTRYPROC entry = nullptr;
    bool managerOpen = false;
    TW_IDENTITY source{};
    bool sourceOpen = false;
    bool sourceEnabled = false;
    bool modal = false;
    TW_IDENTITY list{};
    int native = 1;
    int rgb = 1;
    bool transferring = false;
};

State &Module();

// A triplet for the manager (dest null) or the open source; TWRC_FAILURE without a manager.
TW_UINT16 Call(TW_IDENTITY *dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data);
inline TW_UINT16 CallSource(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    return Call(&Module().source, dg, dat, msg, data);
}

QWidget *OwnerWidget();

// The text of a TWAIN condition code as the error box shows it; empty for no box.
QString ConditionText(TW_UINT16 condition, const char *productName);

void Transfer(QObject *receiver);

} // namespace lacewyn::twain
