// The source manager over SANE: its devices are the sources, listed once per manager session.
#include "source.h"

#include <platform/twain/twain.h>
#include <platform/waitcursor/wait_cursor.h>

#include <QCoreApplication>
#include <QInputDialog>
#include <QPointer>
#include <QStringList>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace twain32 {
namespace {

// One byte less than TW_STR32 holds, so that a terminator always fits.
constexpr size_t kNameBytes = 33;

// text cut to at most limit bytes without splitting a UTF-8 sequence.
std::string CutUtf8(std::string text, size_t limit) {
    if (text.size() <= limit)
        return text;
    size_t end = limit;
    // text[end] is the first byte to be dropped. While it is a continuation byte (10xxxxxx), the
    // cut lies inside a character, so it moves back to that character's lead byte and drops it
    // whole: "é" (C3 A9) cut to 1 byte becomes empty.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
    return text;
}

void CopyName(TW_STR32 &field, const std::string &text) {
    // Clearing the whole field first supplies the terminator and leaves no old bytes behind a
    // shorter name. The copy counts plain bytes, so callers pass long text through CutUtf8
    // beforehand.
    std::memset(field, 0, sizeof field);
    std::memcpy(field, text.data(), std::min(text.size(), kNameBytes));
}

std::string NameOf(const TW_STR32 &field) {
    // The bounded length keeps the read inside the field even if the program filled it without a
    // terminator.
    return std::string(field, strnlen(field, kNameBytes));
}

// Pairs the name SANE opens a device by with the identity the program sees; the program never gets
// saneName.
struct Device {
    std::string saneName;
    TW_IDENTITY identity{};
};

// Holds one manager session: opened, devices listed on first need, then at most one source open at
// a time. Calls without a destination are answered here, the others go to the open source.
class Manager {
public:
    TW_UINT16 Entry(TW_IDENTITY *origin, TW_IDENTITY *dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                    TW_MEMREF data);

private:
    // Keeps the reason for a later DAT_STATUS call, since the return value can only say that
    // something failed.
    TW_UINT16 Fail(TW_UINT16 condition) {
        condition_ = condition;
        return TWRC_FAILURE;
    }
    TW_UINT16 Parent(TW_UINT16 msg, TW_MEMREF data);
    TW_UINT16 Identity(TW_UINT16 msg, TW_IDENTITY *identity);
    TW_UINT16 OpenSource(TW_IDENTITY *identity);
    TW_UINT16 UserSelect(TW_IDENTITY *identity);
    const std::vector<Device> &Devices();

    bool open_ = false;
    TW_UINT16 condition_ = TWCC_SUCCESS;
    // Becomes null by itself when the program's object is destroyed, so later dialogs do without a
    // parent instead of using a dangling one.
    QPointer<QObject> owner_;
    std::vector<Device> devices_;
    bool listed_ = false;
    size_t next_ = 0;
    std::unique_ptr<Source> source_;
    TW_UINT16 sourceCondition_ = TWCC_SUCCESS;
};

const std::vector<Device> &Manager::Devices() {
    if (listed_)
        return devices_;
    // Set before the search, so a failed or empty one is not repeated at each call; only reopening
    // the manager searches again.
    listed_ = true;
    platform::WaitCursor wait; // the device search can take seconds
    // SANE owns this list and its strings, so whatever is needed later is copied into the Device
    // entries.
    const SANE_Device **list = nullptr;
    if (sane_get_devices(&list, SANE_FALSE) != SANE_STATUS_GOOD || !list)
        return devices_;
    for (const SANE_Device **device = list; *device; ++device) {
        const std::string base = std::string((*device)->vendor ? (*device)->vendor : "") + " " +
                                 ((*device)->model ? (*device)->model : "");
        std::string name = CutUtf8(base, kNameBytes);
        // Sources are opened by product name, so equal models need distinct ones: a second "Scan
        // X1" becomes "Scan X1 #2", a third "Scan X1 #3". Each try starts again from base,
        // shortened by the suffix's length, so the number survives the 33-byte limit.
        for (int copy = 2;; ++copy) {
            const bool taken = std::ranges::any_of(
                devices_, [&name](const Device &d) { return NameOf(d.identity.ProductName) == name; });
            if (!taken)
                break;
            const std::string suffix = " #" + std::to_string(copy);
            name = CutUtf8(base, kNameBytes - suffix.size()) + suffix;
        }
        Device entry{(*device)->name, {}};
        // Ids count from 1 in list order, so no listed source has Id 0.
        entry.identity.Id = TW_UINT32(devices_.size() + 1);
        entry.identity.ProtocolMajor = 1;
        entry.identity.ProtocolMinor = 5;
        entry.identity.SupportedGroups = DG_CONTROL | DG_IMAGE;
        CopyName(entry.identity.Manufacturer,
                 CutUtf8((*device)->vendor ? (*device)->vendor : "", kNameBytes));
        CopyName(entry.identity.ProductFamily, CutUtf8((*device)->type ? (*device)->type : "", kNameBytes));
        CopyName(entry.identity.ProductName, name);
        devices_.push_back(std::move(entry));
    }
    return devices_;
}

TW_UINT16 Manager::Parent(TW_UINT16 msg, TW_MEMREF data) {
    if (msg == MSG_OPENDSM) {
        if (open_)
            return Fail(TWCC_SEQERROR);
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD)
            return Fail(ConditionOf(status));
        // The data is a pointer to the program's object pointer, hence the extra dereference;
        // without it, dialogs have no parent.
        owner_ = data ? *static_cast<QObject **>(data) : nullptr;
        open_ = true;
        listed_ = false;
        devices_.clear();
        return TWRC_SUCCESS;
    }
    if (msg != MSG_CLOSEDSM)
        return Fail(TWCC_BADPROTOCOL);
    // An open source still holds a SANE handle, which sane_exit would invalidate, so the source
    // must be closed first.
    if (!open_ || source_)
        return Fail(TWCC_SEQERROR);
    sane_exit();
    // Nothing the closed sources posted may reach the program later.
    QCoreApplication::removePostedEvents(nullptr, SourceEvent::EventType());
    open_ = false;
    devices_.clear();
    owner_.clear();
    return TWRC_SUCCESS;
}

TW_UINT16 Manager::OpenSource(TW_IDENTITY *identity) {
    if (source_)
        return Fail(TWCC_MAXCONNECTIONS);
    const std::vector<Device> &devices = Devices();
    const std::string wanted = NameOf(identity->ProductName);
    const auto found = std::ranges::find_if(devices, [&wanted](const Device &device) {
        // An empty name accepts the first device, the same one MSG_GETDEFAULT answers.
        return wanted.empty() || NameOf(device.identity.ProductName) == wanted;
    });
    if (found == devices.end())
        return Fail(TWCC_NODS);
    SANE_Handle handle = nullptr;
    const SANE_Status status = sane_open(found->saneName.c_str(), &handle);
    if (status != SANE_STATUS_GOOD) {
        const TW_UINT16 condition = ConditionOf(status);
        // Only a general operation error is shown to the user here; other conditions are just
        // reported to the program.
        if (condition == TWCC_OPERATIONERROR)
            ShowDeviceFailure(qobject_cast<QWidget *>(owner_.data()), status);
        return Fail(condition);
    }
    // The program's record is then overwritten with the full identity, because later calls must
    // carry its Id to reach this source.
    source_ = std::make_unique<Source>(handle, found->identity, owner_.data());
    *identity = found->identity;
    return TWRC_SUCCESS;
}

TW_UINT16 Manager::UserSelect(TW_IDENTITY *identity) {
    const std::vector<Device> &devices = Devices();
    if (devices.empty())
        return Fail(TWCC_NODS);
    QStringList names;
    int current = 0;
    for (const Device &device : devices) {
        // Preselects the source the program named; an unknown or empty name leaves the first one
        // selected.
        if (NameOf(device.identity.ProductName) == NameOf(identity->ProductName))
            current = int(names.size());
        names << QString::fromUtf8(NameOf(device.identity.ProductName));
    }
    bool ok = false;
    // The names are unique and in the order of devices, so the position of the chosen text is also
    // the index of its device.
    const QString chosen =
        QInputDialog::getItem(qobject_cast<QWidget *>(owner_.data()), QStringLiteral("Select Source"),
                              QStringLiteral("Sources:"), names, current, false, &ok);
    // Cancelling is no failure: the program's identity and the stored condition stay as they were.
    if (!ok)
        return TWRC_CANCEL;
    *identity = devices[size_t(names.indexOf(chosen))].identity;
    return TWRC_SUCCESS;
}

TW_UINT16 Manager::Identity(TW_UINT16 msg, TW_IDENTITY *identity) {
    switch (msg) {
    case MSG_GETFIRST:
        next_ = 0;
        [[fallthrough]];
    case MSG_GETNEXT: {
        const std::vector<Device> &devices = Devices();
        // The end of the list is a normal answer and records no condition. next_ stays at the end
        // until MSG_GETFIRST rewinds it.
        if (next_ >= devices.size())
            return TWRC_ENDOFLIST;
        *identity = devices[next_++].identity;
        return TWRC_SUCCESS;
    }
    case MSG_GETDEFAULT:
        if (Devices().empty())
            return Fail(TWCC_NODS);
        *identity = Devices().front().identity;
        return TWRC_SUCCESS;
    case MSG_USERSELECT:
        return UserSelect(identity);
    case MSG_OPENDS:
        return OpenSource(identity);
    case MSG_CLOSEDS:
        if (!source_ || identity->Id != source_->Identity().Id)
            return Fail(TWCC_NODS);
        // A source that cannot be closed yet stays open, and the program may ask again.
        if (!source_->Closable())
            return Fail(TWCC_SEQERROR);
        source_.reset();
        return TWRC_SUCCESS;
    default:
        return Fail(TWCC_BADPROTOCOL);
    }
}

TW_UINT16 Manager::Entry(TW_IDENTITY *origin, TW_IDENTITY *dest, TW_UINT32 dg, TW_UINT16 dat, TW_UINT16 msg,
                         TW_MEMREF data) {
    if (!origin)
        return Fail(TWCC_BADVALUE);
    if (dest) {
        // Answered before the check for an open source, so the reason for a failure can still be
        // read after that source is gone.
        if (dat == DAT_STATUS && dg == DG_CONTROL && msg == MSG_GET && data) {
            static_cast<TW_STATUS *>(data)->ConditionCode = sourceCondition_;
            // Reading clears the condition: a second request gets TWCC_SUCCESS.
            sourceCondition_ = TWCC_SUCCESS;
            return TWRC_SUCCESS;
        }
        if (!open_ || !source_ || dest->Id != source_->Identity().Id)
            return Fail(TWCC_SEQERROR);
        const TW_UINT16 answer = source_->Entry(dg, dat, msg, data, sourceCondition_);
        // Copied so that a status request without a destination reports the source's failure too.
        if (answer == TWRC_FAILURE)
            condition_ = sourceCondition_;
        return answer;
    }
    if (dg != DG_CONTROL)
        return Fail(TWCC_BADPROTOCOL);
    // Comes before the open_ check, so a program can learn why MSG_OPENDSM itself failed.
    if (dat == DAT_STATUS && msg == MSG_GET && data) {
        static_cast<TW_STATUS *>(data)->ConditionCode = condition_;
        condition_ = TWCC_SUCCESS;
        return TWRC_SUCCESS;
    }
    // The parent messages change open_ and check it themselves, so they too must pass ahead of the
    // check below.
    if (dat == DAT_PARENT)
        return Parent(msg, data);
    if (dat != DAT_IDENTITY || !data)
        return Fail(TWCC_BADPROTOCOL);
    if (!open_)
        return Fail(TWCC_SEQERROR);
    return Identity(msg, static_cast<TW_IDENTITY *>(data));
}

Manager &TheManager() {
    // Made on the first call and kept for the process, so the session state lasts from one
    // DSM_Entry call to the next.
    static Manager manager;
    return manager;
}

} // namespace
} // namespace twain32

extern "C" __attribute__((visibility("default"))) TW_UINT16 DSM_Entry(TW_IDENTITY *origin, TW_IDENTITY *dest,
                                                                      TW_UINT32 dg, TW_UINT16 dat,
                                                                      TW_UINT16 msg, TW_MEMREF data) {
    // An exception must not cross the C interface into the program, so it ends here as a plain
    // failure.
    try {
        return twain32::TheManager().Entry(origin, dest, dg, dat, msg, data);
    } catch (...) {
        return TWRC_FAILURE;
    }
}
