/*
 * Runs one scanner through the TWAIN states: 4 open, 5 enabled, 6 picture ready, 7 transferring.
 * Entry checks each triplet against the state and hands it on. A scan started from the dialog runs
 * on a worker thread, which posts a SourceEvent when done; the program passes that event back to
 * ProcessEvent, which joins the worker and moves to state 6. The picture then leaves as a bitmap
 * or in strips, and EndTransfer drops it and returns to state 5. Cancelling and closing both stop
 * the worker through StopWorker.
 */
#include "source.h"

#include "native_dib.h"
#include "sane_options.h"

#include <platform/twain/twain_memory.h>

#include <QCoreApplication>
#include <QMessageBox>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace twain32 {
namespace {

// The number is stamped on every event a source posts, so that ProcessEvent can tell its own
// events from those of another source, even one already closed.
unsigned NextSourceSerial() {
    static unsigned serial = 0;
    return ++serial;
}

// Splits a 16.16 fixed-point number: 300.5 is scaled to 19693568, giving 300 and the fraction
// 32768. The fraction is never negative, so -0.5 is stored as -1 and 32768.
TW_FIX32 Fix32(double value) {
    const auto scaled = int32_t(std::lround(value * 65536.0));
    return {TW_INT16(scaled >> 16), TW_UINT16(scaled & 0xFFFF)};
}

// Null when the allocation fails, which Capability reports as low memory. The block is not freed
// here: it goes out to the program in hContainer.
TW_HANDLE OneValue(TW_UINT16 type, TW_UINT32 value) {
    TW_HANDLE handle = platform::TwHandleAlloc(sizeof(TW_ONEVALUE));
    if (handle)
        *static_cast<TW_ONEVALUE *>(platform::TwHandleLock(handle)) = {type, value};
    return handle;
}

// current is an index into items, not a value. The size is counted from the start of ItemList, so
// the block holds the fixed fields and two bytes per item.
TW_HANDLE Uint16Enumeration(const std::vector<TW_UINT16> &items, size_t current) {
    TW_HANDLE handle = platform::TwHandleAlloc(offsetof(TW_ENUMERATION, ItemList) + items.size() * 2);
    if (!handle)
        return nullptr;
    auto *list = static_cast<TW_ENUMERATION *>(platform::TwHandleLock(handle));
    list->ItemType = TWTY_UINT16;
    list->NumItems = TW_UINT32(items.size());
    list->CurrentIndex = TW_UINT32(current);
    list->DefaultIndex = 0;
    std::memcpy(list->ItemList, items.data(), items.size() * 2);
    return handle;
}

// The one value a MSG_SET carries; false for any other container.
bool SetValue(const TW_CAPABILITY *cap, TW_UINT32 &value) {
    // The size is checked before the block is read, so a container too small for a TW_ONEVALUE is
    // refused.
    if (cap->ConType != TWON_ONEVALUE || platform::TwHandleSize(cap->hContainer) < sizeof(TW_ONEVALUE))
        return false;
    const auto *one = static_cast<const TW_ONEVALUE *>(platform::TwHandleLock(cap->hContainer));
    // A signed 16-bit item is widened with its sign: 0xFFFF becomes 0xFFFFFFFF, not 65535.
    value = one->ItemType == TWTY_INT16 ? TW_UINT32(int32_t(int16_t(one->Item))) : one->Item;
    return true;
}

} // namespace

SourceEvent::SourceEvent(unsigned source, unsigned scan, Kind kind, SANE_Status status)
    : QEvent(EventType()), source(source), scan(scan), kind(kind), status(status) {}

QEvent::Type SourceEvent::EventType() {
    // The static makes the type register once; later calls must return the same number for
    // ProcessEvent to recognise the events.
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

TW_UINT16 ConditionOf(SANE_Status status) {
    switch (status) {
    case SANE_STATUS_DEVICE_BUSY:
        return TWCC_MAXCONNECTIONS;
    case SANE_STATUS_NO_MEM:
        return TWCC_LOWMEMORY;
    case SANE_STATUS_INVAL:
        return TWCC_BADVALUE;
    default:
        return TWCC_OPERATIONERROR;
    }
}

TW_UINT16 ShowDeviceFailure(QWidget *parent, SANE_Status status) {
    // The box is modeless, so this returns at once and the box deletes itself when closed. That is
    // why it is made with new and not kept.
    auto *box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Scanner"),
                                QString::fromUtf8(sane_strstatus(status)), QMessageBox::Ok, parent);
    box->setObjectName(QStringLiteral("twainSourceMessage"));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setModal(false);
    box->show();
    return TWCC_OPERATIONERROR;
}

Source::Source(SANE_Handle handle, const TW_IDENTITY &identity, QObject *owner)
    : handle_(handle), identity_(identity), owner_(owner), postTarget_(owner), serial_(NextSourceSerial()) {}

Source::~Source() {
    // The order matters: the worker and the dialog both use the handle, so they must be gone
    // before sane_close. The dialog pointer is null if the parent window has already deleted it,
    // and deleting null does nothing.
    StopWorker();
    delete dialog_.data();
    sane_close(handle_);
}

void Source::StopWorker() {
    // A worker that has finished but whose ScanDone has not been processed is still joinable, so
    // it is joined here too.
    if (!worker_.joinable())
        return;
    // Set before the guard is taken: a worker that has not yet reached sane_start then skips it,
    // and one already inside finishes the start before sane_cancel runs. The join waits for the
    // worker's own sane_cancel, so the guard must be released first.
    cancel_ = true;
    {
        const std::lock_guard started(startGuard_);
        sane_cancel(handle_);
    }
    worker_.join();
    ++scanSerial_; // what the stopped scan posted is stale now
}

// Qt owns the event once it is posted and deletes it after delivery.
void Source::Post(SourceEvent::Kind kind, SANE_Status status) {
    if (postTarget_)
        QCoreApplication::postEvent(postTarget_, new SourceEvent(serial_, scanSerial_, kind, status));
}

TW_UINT16 Source::Entry(TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data, TW_UINT16 &condition) {
    // Answers a message that does not fit the current state.
    const auto sequence = [&condition] {
        condition = TWCC_SEQERROR;
        return TWRC_FAILURE;
    };
    if (!data && !(dg == DG_CONTROL && dat == DAT_PENDINGXFERS)) {
        condition = TWCC_BADVALUE;
        return TWRC_FAILURE;
    }
    if (dg == DG_CONTROL) {
        switch (dat) {
        case DAT_EVENT:
            return msg == MSG_PROCESSEVENT ? ProcessEvent(static_cast<TW_EVENT *>(data)) : sequence();
        case DAT_USERINTERFACE:
            if (msg == MSG_ENABLEDS)
                return state_ == 4 ? Enable(static_cast<TW_USERINTERFACE *>(data), condition) : sequence();
            if (msg != MSG_DISABLEDS || state_ != 5)
                return sequence();
            delete dialog_.data();
            state_ = 4;
            return TWRC_SUCCESS;
        case DAT_CAPABILITY:
            return Capability(msg, static_cast<TW_CAPABILITY *>(data), condition);
        case DAT_SETUPMEMXFER: {
            if (msg != MSG_GET || state_ < 4)
                return sequence();
            // The fields are the smallest, largest and preferred buffer. A strip holds whole rows,
            // so none is below one row: 7650-byte rows give 7650, 16777216 and 65536. Without a
            // picture the row size is 0 and 1 is reported.
            const TW_UINT32 row = TW_UINT32(std::max(image_.bytesPerRow, 1));
            *static_cast<TW_SETUPMEMXFER *>(data) = {row, std::max<TW_UINT32>(row, 1u << 24),
                                                     std::max<TW_UINT32>(row, 65536)};
            return TWRC_SUCCESS;
        }
        case DAT_PENDINGXFERS:
            if (state_ < 6)
                return sequence();
            if (msg == MSG_ENDXFER || msg == MSG_RESET)
                return EndTransfer(static_cast<TW_PENDINGXFERS *>(data));
            if (msg == MSG_GET) {
                static_cast<TW_PENDINGXFERS *>(data)->Count = 1;
                return TWRC_SUCCESS;
            }
            return sequence();
        default:
            break;
        }
    } else if (dg == DG_IMAGE && msg == MSG_GET) {
        switch (dat) {
        case DAT_IMAGEINFO:
            return state_ >= 6 ? ImageInfo(static_cast<TW_IMAGEINFO *>(data)) : sequence();
        case DAT_IMAGENATIVEXFER: {
            // A native transfer gives the whole picture at once, so it is allowed only in state 6.
            // Memory transfer below also accepts state 7, because its strips take several calls.
            if (state_ != 6)
                return sequence();
            TW_HANDLE dib = PackNativeDib(image_);
            // The state stays 6, so the picture is kept and the program can ask again or use
            // strips.
            if (!dib) {
                condition = TWCC_LOWMEMORY;
                return TWRC_FAILURE;
            }
            *static_cast<TW_HANDLE *>(data) = dib;
            state_ = 7;
            return TWRC_XFERDONE;
        }
        case DAT_IMAGEMEMXFER:
            return state_ >= 6 ? MemoryStrip(static_cast<TW_IMAGEMEMXFER *>(data), condition) : sequence();
        default:
            break;
        }
    }
    // Reached by triplets that no case above handles, including DG_IMAGE with a message other than
    // MSG_GET.
    condition = TWCC_BADPROTOCOL;
    return TWRC_FAILURE;
}

TW_UINT16 Source::Enable(TW_USERINTERFACE *ui, TW_UINT16 &condition) {
    // hParent must hold a QObject pointer or null, as the first cast is unchecked. An object that
    // is not a widget gives a null parent.
    auto *parent = qobject_cast<QWidget *>(static_cast<QObject *>(ui->hParent));
    try {
        dialog_ = new SourceDialog(
            handle_, QString::fromUtf8(identity_.ProductName), parent,
            SourceDialog::Hooks{.scan = [this] { StartScan(); }, .cancel = [this] { CancelOrClose(); }});
    } catch (const std::bad_alloc &) {
        condition = TWCC_LOWMEMORY;
        return TWRC_FAILURE;
    }
    // Tells the program that the window is not modal.
    ui->ModalUI = 0;
    state_ = 5;
    if (ui->ShowUI)
        dialog_->show();
    return TWRC_SUCCESS;
}

void Source::StartScan() {
    // Assigning to a joinable std::thread would end the process, so a finished scan whose event is
    // still waiting also blocks a new one.
    if (state_ != 5 || worker_.joinable())
        return;
    dialog_->SetScanning(true);
    cancel_ = false;
    // The worker gets copies of the numbers and the target, so its event carries the scan it was
    // started for even if scanSerial_ has moved on since.
    const unsigned scan = ++scanSerial_;
    QObject *target = postTarget_;
    const unsigned serial = serial_;
    worker_ = std::thread([this, scan, target, serial] {
        // image_ is filled without a lock; ProcessEvent joins the thread before it uses the
        // result.
        const SANE_Status status = ReadScan(handle_, cancel_, startGuard_, image_);
        {
            const std::lock_guard started(startGuard_);
            // Ends the SANE scan after success as well as failure. The guard keeps it from
            // overlapping the sane_cancel in StopWorker.
            sane_cancel(handle_);
        }
        if (target)
            QCoreApplication::postEvent(target, new SourceEvent(serial, scan, SourceEvent::ScanDone, status));
    });
}

// While a worker exists this cancels the scan and keeps the dialog open; otherwise it asks for the
// source to be closed. StopWorker comes first because the worker may still be writing image_.
// Closing is only requested by an event, since the program must answer with MSG_DISABLEDS.
void Source::CancelOrClose() {
    if (worker_.joinable()) {
        StopWorker();
        image_ = {};
        dialog_->SetScanning(false);
        return;
    }
    if (state_ == 5)
        Post(SourceEvent::CloseRequest, SANE_STATUS_GOOD);
}

// TWRC_NOTDSEVENT leaves the event to the program; TWRC_DSEVENT means it was used up here.
// TWMessage tells the program what to do next and stays MSG_NULL when there is nothing.
TW_UINT16 Source::ProcessEvent(TW_EVENT *event) {
    event->TWMessage = MSG_NULL;
    const auto *received = static_cast<const QEvent *>(event->pEvent);
    // The type is compared before the cast to SourceEvent, which would be invalid for any other
    // event.
    if (!received || received->type() != SourceEvent::EventType())
        return TWRC_NOTDSEVENT;
    const auto *ours = static_cast<const SourceEvent *>(received);
    if (ours->source != serial_)
        return TWRC_NOTDSEVENT;
    if (ours->kind == SourceEvent::CloseRequest) {
        event->TWMessage = MSG_CLOSEDSREQ;
        return TWRC_DSEVENT;
    }
    // Scan 1 cancelled by StopWorker moves scanSerial_ to 2, so its late ScanDone no longer
    // matches and is swallowed; the next scan is number 3.
    if (ours->scan != scanSerial_ || !worker_.joinable())
        return TWRC_DSEVENT; // a scan that was cancelled
    // Posting the event is the worker's last step, so this wait is short. It must come before
    // image_ is touched.
    worker_.join();
    // A failed scan leaves state 5, so the user can scan again from the same dialog.
    if (ours->status != SANE_STATUS_GOOD) {
        image_ = {};
        if (dialog_)
            dialog_->SetScanning(false);
        ShowDeviceFailure(dialog_.data(), ours->status);
        return TWRC_DSEVENT;
    }
    // Set after the scan because ReadScan resets the whole image. A device without a readable
    // resolution gives 0.
    image_.dpi = OptionNumber(handle_, "resolution", 0);
    nextRow_ = 0;
    state_ = 6;
    event->TWMessage = MSG_XFERREADY;
    return TWRC_DSEVENT;
}

TW_UINT16 Source::ImageInfo(TW_IMAGEINFO *info) {
    *info = {};
    info->XResolution = info->YResolution = Fix32(image_.dpi);
    info->ImageWidth = image_.width;
    info->ImageLength = image_.height;
    info->SamplesPerPixel = TW_INT16(image_.samples);
    // Only the samples in use are filled; the other entries stay zero from the reset above.
    for (int i = 0; i < image_.samples; ++i)
        info->BitsPerSample[i] = TW_INT16(image_.depth);
    info->BitsPerPixel = TW_INT16(image_.samples * image_.depth);
    info->Planar = 0;
    info->PixelType = TW_INT16(image_.samples == 3 ? TWPT_RGB : image_.depth == 1 ? TWPT_BW : TWPT_GRAY);
    info->Compression = TWCP_NONE;
    return TWRC_SUCCESS;
}

// Hands out the next whole rows on each call, with nextRow_ marking where to continue. Rows are
// packed and top first, unlike those of the native bitmap.
TW_UINT16 Source::MemoryStrip(TW_IMAGEMEMXFER *strip, TW_UINT16 &condition) {
    void *memory = (strip->Memory.Flags & TWMF_HANDLE) ? platform::TwHandleLock(strip->Memory.TheMem)
                                                       : strip->Memory.TheMem;
    const int rowBytes = image_.bytesPerRow;
    // The buffer or the rows left set the limit: 65536 bytes hold 25 rows of 2550 bytes, so 3300
    // rows take 132 calls. The test for zero avoids a division by zero.
    const int rows = rowBytes > 0 ? int(std::min<TW_UINT32>(strip->Memory.Length / TW_UINT32(rowBytes),
                                                            TW_UINT32(image_.height - nextRow_)))
                                  : 0;
    // Also reached when the buffer is smaller than one row or every row has been handed out.
    if (!memory || rows <= 0) {
        condition = TWCC_BADVALUE;
        return TWRC_FAILURE;
    }
    std::memcpy(memory, image_.rows.data() + size_t(nextRow_) * rowBytes, size_t(rows) * rowBytes);
    strip->Compression = TWCP_NONE;
    strip->BytesPerRow = TW_UINT32(rowBytes);
    strip->Columns = TW_UINT32(image_.width);
    strip->Rows = TW_UINT32(rows);
    strip->XOffset = 0;
    strip->YOffset = TW_UINT32(nextRow_);
    strip->BytesWritten = TW_UINT32(rows * rowBytes);
    nextRow_ += rows;
    state_ = 7;
    // TWRC_SUCCESS means more strips follow; TWRC_XFERDONE marks the last one.
    return nextRow_ == image_.height ? TWRC_XFERDONE : TWRC_SUCCESS;
}

// Serves both MSG_ENDXFER and MSG_RESET. It may come before all strips were fetched; the rest of
// the picture is then dropped.
TW_UINT16 Source::EndTransfer(TW_PENDINGXFERS *pending) {
    if (pending)
        pending->Count = 0;
    image_ = {};
    state_ = 5;
    if (dialog_)
        dialog_->SetScanning(false);
    // One Scan gives one picture: the source then asks to be closed.
    Post(SourceEvent::CloseRequest, SANE_STATUS_GOOD);
    return TWRC_SUCCESS;
}

// The mode name decides first. A device with another mode name or none counts as black-and-white
// if its depth is 1, else as grey.
TW_UINT16 Source::PixelType() const {
    const std::string mode = OptionText(handle_, "mode");
    if (mode == "Color")
        return TWPT_RGB;
    if (mode == "Lineart" || mode == "Binary" || OptionNumber(handle_, "depth", 8) == 1)
        return TWPT_BW;
    return TWPT_GRAY;
}

bool Source::SetPixelType(TW_UINT16 type) {
    // Nothing is sent to the device when the type already matches, so a grey-only device without a
    // mode option still accepts grey.
    if (type == PixelType())
        return true;
    const SANE_Option_Descriptor *option = nullptr;
    const int index = FindOption(handle_, "mode", &option);
    if (index < 0 || type > TWPT_RGB || option->type != SANE_TYPE_STRING)
        return false;
    // Indexed by the TWAIN type: 0 black-and-white, 1 grey, 2 colour. The test against TWPT_RGB
    // above keeps the index in range.
    const char *names[] = {"Lineart", "Gray", "Color"};
    // At least as large as the option's declared size, which the backend may use in full. Copying
    // one byte less keeps the final zero.
    std::vector<char> value(size_t(std::max<SANE_Int>(option->size, 16)), '\0');
    std::strncpy(value.data(), names[type], value.size() - 1);
    return sane_control_option(handle_, index, SANE_ACTION_SET_VALUE, value.data(), nullptr) ==
           SANE_STATUS_GOOD;
}

TW_UINT16 Source::Capability(TW_UINT16 msg, TW_CAPABILITY *cap, TW_UINT16 &condition) {
    const auto fail = [&condition](TW_UINT16 code) {
        condition = code;
        return TWRC_FAILURE;
    };
    // Values can be read in any state but changed only in state 4, before the source is enabled.
    if (state_ != 4 && msg != MSG_GET)
        return fail(TWCC_SEQERROR);
    if (msg == MSG_GET) {
        switch (cap->Cap) {
        case ICAP_PIXELTYPE:
            // The type of the device's current mode: the user chooses the mode in its window.
            cap->ConType = TWON_ONEVALUE;
            cap->hContainer = OneValue(TWTY_UINT16, PixelType());
            break;
        case ICAP_XFERMECH:
            cap->ConType = TWON_ENUMERATION;
            // The comparison gives the index of the current item: 0 for native, 1 for memory. The
            // order of the list must match it.
            cap->hContainer = Uint16Enumeration({TWSX_NATIVE, TWSX_MEMORY}, xferMech_ == TWSX_MEMORY);
            break;
        case ICAP_COMPRESSION:
            cap->ConType = TWON_ONEVALUE;
            cap->hContainer = OneValue(TWTY_UINT16, TWCP_NONE);
            break;
        case ICAP_BITDEPTH:
            cap->ConType = TWON_ONEVALUE;
            cap->hContainer = OneValue(TWTY_UINT16, TW_UINT32(OptionNumber(handle_, "depth", 8)));
            break;
        default:
            return fail(TWCC_BADCAP);
        }
        return cap->hContainer ? TWRC_SUCCESS : fail(TWCC_LOWMEMORY);
    }
    if (msg != MSG_SET)
        return fail(TWCC_BADPROTOCOL);
    TW_UINT32 value = 0;
    switch (cap->Cap) {
    case ICAP_PIXELTYPE:
        // A list of acceptable types leaves the device as it is; one type is chosen.
        if (cap->ConType == TWON_ENUMERATION)
            return TWRC_SUCCESS;
        // SetPixelType runs only if the container was readable, so a bad one never reaches the
        // device.
        return SetValue(cap, value) && SetPixelType(TW_UINT16(value)) ? TWRC_SUCCESS : fail(TWCC_BADVALUE);
    case ICAP_XFERMECH:
        if (!SetValue(cap, value) || (value != TWSX_NATIVE && value != TWSX_MEMORY))
            return fail(TWCC_BADVALUE);
        xferMech_ = TW_UINT16(value);
        return TWRC_SUCCESS;
    case ICAP_COMPRESSION:
        return SetValue(cap, value) && value == TWCP_NONE ? TWRC_SUCCESS : fail(TWCC_BADVALUE);
    case CAP_XFERCOUNT:
        // Any readable count is accepted but not stored, as EndTransfer reports nothing pending
        // after one picture.
        return SetValue(cap, value) ? TWRC_SUCCESS : fail(TWCC_BADVALUE);
    default:
        return fail(TWCC_BADCAP);
    }
}

} // namespace twain32
