// The source's notifications and the transfer of its pictures.
#include "twain_state.h"

#include <platform/twain/twain_memory.h>

#include <QEvent>

#include <algorithm>

namespace lacewyn {
namespace twain {
namespace {

// Marks a running transfer: a receiver's nested event loop must not start another.
class TransferGuard {
public:
    TransferGuard() { Module().transferring = true; }
    ~TransferGuard() { Module().transferring = false; }
    TransferGuard(const TransferGuard &) = delete;
    TransferGuard &operator=(const TransferGuard &) = delete;
};

void Deliver(QObject *receiver, QByteArray dib) {
    if (Module().deliver)
        Module().deliver(receiver, std::move(dib));
}

// One image by native transfer; false when the source failed it.
bool NativeTransfer(QObject *receiver) {
    TW_HANDLE handle = nullptr;
    const TW_UINT16 answer = CallSource(DG_IMAGE, DAT_IMAGENATIVEXFER, MSG_GET, &handle);
    if (answer == TWRC_FAILURE) {
        TwainErrorBox(OwnerWidget(), nullptr);
        return false;
    }
    QByteArray dib;
    if (answer == TWRC_XFERDONE && handle)
        dib = QByteArray(static_cast<const char *>(platform::TwHandleLock(handle)),
                         qsizetype(platform::TwHandleSize(handle)));
    platform::TwHandleFree(handle);
    Deliver(receiver, std::move(dib));
    return true;
}

} // namespace

void Transfer(QObject *receiver) {
    TransferGuard guard;
    TW_IMAGEINFO info{};
    TW_PENDINGXFERS pending{};
    if (CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) {
        TwainErrorBox(OwnerWidget(), nullptr);
        CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        return;
    }
    for (int i = 0; i < std::clamp<int>(info.SamplesPerPixel, 0, 8); ++i)
        if (info.BitsPerSample[i] > 8)
            Module().native = 0;
    do {
        // A failed image is not asked for again: the rest are dropped.
        if (!NativeTransfer(receiver)) {
            pending = {};
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
            break;
        }
        if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) {
            pending.Count = 0;
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        }
    } while (pending.Count != 0);
    if (Module().modal)
        TwainClose();
}

} // namespace twain

int TwainProcessEvent(const QEvent *event, QObject *receiver) {
    twain::State &state = twain::Module();
    if (!state.managerOpen || !state.sourceOpen || state.transferring)
        return 0;
    TW_EVENT message{const_cast<QEvent *>(event), MSG_NULL};
    const TW_UINT16 answer = twain::CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &message);
    if (message.TWMessage == MSG_XFERREADY)
        twain::Transfer(receiver);
    else if (message.TWMessage == MSG_CLOSEDSREQ)
        TwainClose();
    return answer == TWRC_DSEVENT ? 1 : 0;
}

} // namespace lacewyn
