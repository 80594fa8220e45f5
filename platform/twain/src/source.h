#pragma once
// One open SANE device as a TWAIN data source: its window, the scan worker, the picture of the
// last scan and the source states 4 to 7.
#include "sane_scan.h"
#include "source_dialog.h"

#include <platform/twain/twain.h>

#include <QEvent>
#include <QPointer>

#include <memory>
#include <thread>

namespace twain32 {

// What a source posts to the program's window; the program hands it back through
// MSG_PROCESSEVENT.
class SourceEvent : public QEvent {
public:
    enum Kind { ScanDone, CloseRequest };
    SourceEvent(unsigned source, unsigned scan, Kind kind, SANE_Status status);
    static QEvent::Type EventType();

    unsigned source;
    unsigned scan;
    Kind kind;
    SANE_Status status;
};

// The TWAIN condition for a SANE status.
TW_UINT16 ConditionOf(SANE_Status status);
// Shows a failure of the device in a box of its own; answers TWCC_OPERATIONERROR.
TW_UINT16 ShowDeviceFailure(QWidget *parent, SANE_Status status);

class Source {
public:
    Source(SANE_Handle handle, const TW_IDENTITY &identity, QObject *owner);
    ~Source();
    Source(const Source &) = delete;
    Source &operator=(const Source &) = delete;

    const TW_IDENTITY &Identity() const { return identity_; }
    int State() const { return state_; }
    // Whether the state allows closing the source.
    bool Closable() const { return state_ == 4; }

    // One triplet sent to this source; condition receives the condition code of a failure.
    TW_UINT16 Entry(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16 &condition);

private:
    TW_UINT16 Enable(TW_USERINTERFACE *ui, TW_UINT16 &condition);
    TW_UINT16 ProcessEvent(TW_EVENT *event);
    TW_UINT16 Capability(TW_UINT16 msg, TW_CAPABILITY *cap, TW_UINT16 &condition);
    TW_UINT16 ImageInfo(TW_IMAGEINFO *info);
    TW_UINT16 MemoryStrip(TW_IMAGEMEMXFER *strip, TW_UINT16 &condition);
    TW_UINT16 EndTransfer(TW_PENDINGXFERS *pending);
    TW_UINT16 PixelType() const;
    bool SetPixelType(TW_UINT16 type);
    void StartScan();
    void CancelOrClose();
    void StopWorker();
    void Post(SourceEvent::Kind kind, SANE_Status status);

    SANE_Handle handle_;
    TW_IDENTITY identity_;
    QPointer<QObject> owner_;
    QObject *postTarget_;
    unsigned serial_;
    unsigned scanSerial_ = 0;
    int state_ = 4;
    TW_UINT16 xferMech_ = 0;
    // Parented to the owner window, which may go first.
    QPointer<SourceDialog> dialog_;
    std::thread worker_;
    std::atomic<bool> cancel_{false};
    // Held around sane_start and sane_cancel, so that a cancel never falls inside a start.
    std::mutex startGuard_;
    SANE_Status scanStatus_ = SANE_STATUS_GOOD;
    ScanImage image_;
    int nextRow_ = 0;
};

} // namespace twain32
