// The source's notifications and the transfer of its pictures.
#include "twain_state.h"

#include <lacewyn/input/twain_strips.h>

#include <platform/twain/twain_memory.h>
#include <wahelpers/wa_helpers.h>

#include <QEvent>

#include <algorithm>
#include <optional>
#include <vector>

namespace lacewyn {
namespace twain {
namespace {

// Marks a running transfer: a receiver's nested event loop must not start another.
class TransferGuard {
public:
    // The flag is not a counter, so guards must not nest. TwainProcessEvent ensures this by
    // turning events away while it is set.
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
    // The bytes are copied out because the handle is freed right after. Any answer but a failure
    // gets this far, so a cancelled transfer delivers an empty array and still returns true.
    if (answer == TWRC_XFERDONE && handle)
        dib = QByteArray(static_cast<const char *>(platform::TwHandleLock(handle)),
                         qsizetype(platform::TwHandleSize(handle)));
    platform::TwHandleFree(handle);
    Deliver(receiver, std::move(dib));
    return true;
}

// Hands the picture over to the receiver's side. A null picture tells it that the transfer was
// cancelled.
void DeliverWorkArea(QObject *receiver, KvWA2000::ReadWriteWA *picture, int type) {
    if (Module().deliverWorkArea)
        Module().deliverWorkArea(receiver, picture, type);
    else if (picture)
        WARelease(picture); // nobody takes it over
}

// The buffer the source fills with strips: its preferred size, else its smallest.
struct StripBuffer {
    std::vector<uint8_t> bytes;
    // The flags tell the source that the memory is ours and given as a plain pointer. It points
    // into bytes, which must not be resized while a transfer uses it.
    TW_MEMORY Memory() { return {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(bytes.size()), bytes.data()}; }
};

std::optional<StripBuffer> AllocateStripBuffer(const TW_SETUPMEMXFER &setup) {
    for (TW_UINT32 size : {setup.Preferred, setup.MinBufSize}) {
        // Skips sizes that are absent or too large: a preferred size of 0xFFFFFFFF falls through
        // to the minimum. The limit is itself a multiple of 4, so rounding up can't pass it.
        if (size == 0 || size > 0x7FFFFFFC)
            continue;
        try {
            // Rounds up to whole groups of four bytes, so 1001 becomes 1004. If memory runs out,
            // the next size is tried.
            return StripBuffer{std::vector<uint8_t>((size + 3) / 4 * 4)};
        } catch (const std::bad_alloc &) {
        }
    }
    return std::nullopt;
}

// One image by memory transfer; false when it failed.
bool MemoryTransfer(QObject *receiver, const TW_IMAGEINFO &info, StripBuffer &buffer) {
    TW_PALETTE8 palette{};
    // A palette that can't be read is no failure here; the store is then created without one.
    const bool hasPalette = info.PixelType == TWPT_PALETTE &&
                            CallSource(DG_IMAGE, DAT_PALETTE8, MSG_GET, &palette) == TWRC_SUCCESS;
    const char *error = nullptr;
    std::unique_ptr<TwainStripStore> store =
        TwainStripStore::Create(info, hasPalette ? &palette : nullptr, Module().rgb != 0, &error);
    if (!store) {
        TwainErrorBox(OwnerWidget(), error);
        return false;
    }
    for (;;) {
        // Cleared for each strip, since the source fills in its fields anew.
        TW_IMAGEMEMXFER strip{};
        strip.Memory = buffer.Memory();
        const TW_UINT16 answer = CallSource(DG_IMAGE, DAT_IMAGEMEMXFER, MSG_GET, &strip);
        if (answer == TWRC_FAILURE) {
            TwainErrorBox(OwnerWidget(), nullptr);
            return false;
        }
        // Returning true lets Transfer close this image in the normal way and not drop the rest.
        if (answer != TWRC_SUCCESS && answer != TWRC_XFERDONE) {
            DeliverWorkArea(receiver, nullptr, 0); // cancelled
            return true;
        }
        // The source's fields are checked against our buffer, not trusted.
        strip.Memory = buffer.Memory();
        if (const char *failure = store->Store(strip)) {
            TwainErrorBox(OwnerWidget(), failure);
            return false;
        }
        // The last strip arrives together with TWRC_XFERDONE, so it has to be stored before this
        // test.
        if (answer == TWRC_XFERDONE) {
            // Read before Release gives the picture away; inside one call the order of the
            // arguments would be unspecified.
            const int type = store->MessageType();
            DeliverWorkArea(receiver, store->Release(), type);
            return true;
        }
    }
}

} // namespace

// Fetches every pending image, by memory when a strip buffer could be set up and by native
// transfer otherwise. The guard lives to the end, so events that come in during a delivery start
// no second transfer.
void Transfer(QObject *receiver) {
    TransferGuard guard;
    TW_IMAGEINFO info{};
    TW_PENDINGXFERS pending{};
    if (CallSource(DG_IMAGE, DAT_IMAGEINFO, MSG_GET, &info) != TWRC_SUCCESS) {
        TwainErrorBox(OwnerWidget(), nullptr);
        CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        return;
    }
    // The sample count comes from the source and is limited to the eight entries of the array.
    // Samples deeper than 8 bits, such as 16, switch to memory transfer, and the switch stays in
    // the module's state.
    for (int i = 0; i < std::clamp<int>(info.SamplesPerPixel, 0, 8); ++i)
        if (info.BitsPerSample[i] > 8)
            Module().native = 0;
    TW_SETUPMEMXFER setup{};
    std::optional<StripBuffer> buffer;
    if (!Module().native) {
        const TW_UINT16 answer = CallSource(DG_CONTROL, DAT_SETUPMEMXFER, MSG_GET, &setup);
        // If the source gives no usable setup, buffer stays empty and the loop falls back to
        // native transfer.
        if (answer == TWRC_SUCCESS && setup.Preferred && setup.MaxBufSize) {
            buffer = AllocateStripBuffer(setup);
            if (!buffer) {
                TwainErrorBox(OwnerWidget(), kTwainOutOfMemory);
                CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
                return;
            }
        }
    }
    do {
        // A failed image is not asked for again: the rest are dropped.
        if (!(buffer ? MemoryTransfer(receiver, info, *buffer) : NativeTransfer(receiver))) {
            pending = {};
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
            break;
        }
        // Ends the current image and receives the number still waiting. Any count but 0 goes round
        // again, including the value a source uses when it doesn't know how many follow. If the
        // call fails, Count is set to 0 to end the loop.
        if (CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_ENDXFER, &pending) != TWRC_SUCCESS) {
            pending.Count = 0;
            CallSource(DG_CONTROL, DAT_PENDINGXFERS, MSG_RESET, &pending);
        }
    } while (pending.Count != 0);
    if (Module().modal)
        TwainClose();
}

} // namespace twain

// Offers an event to the source. 1 means the source has used it up, and the caller should not
// handle it further.
int TwainProcessEvent(const QEvent *event, QObject *receiver) {
    twain::State &state = twain::Module();
    if (!state.managerOpen || !state.sourceOpen || state.transferring)
        return 0;
    // The TWAIN structure takes a pointer to non-const, hence the cast.
    TW_EVENT message{const_cast<QEvent *>(event), MSG_NULL};
    const TW_UINT16 answer = twain::CallSource(DG_CONTROL, DAT_EVENT, MSG_PROCESSEVENT, &message);
    // The source's message is acted on whatever the answer was, as the two are reported
    // separately.
    if (message.TWMessage == MSG_XFERREADY)
        twain::Transfer(receiver);
    else if (message.TWMessage == MSG_CLOSEDSREQ)
        TwainClose();
    return answer == TWRC_DSEVENT ? 1 : 0;
}

} // namespace lacewyn
