// A scripted source manager for the TWAIN module's tests: one source per name, answering every
// triplet as the script in LACEWYN_FAKE_TWAIN says (read again at each MSG_OPENDSM), and logging
// what it was asked. The script is "key=value" entries separated by ';':
//   sources=A|B      the sources' product names ("Fake Scanner" without it)
//   fail=OPENDS|...  triplets that fail, by their log names below
//   cc=N             the condition DAT_STATUS reports after a failure (1 without it)
//   status=fail      DAT_STATUS itself fails
//   source=fail      every triplet sent to the open source fails
//   native=cancel    the native transfer is cancelled (a DIB without it)
//   pending=N        the count MSG_ENDXFER answers (0 without it)
//   modal=1          MSG_ENABLEDS answers ModalUI 1
//   event=xferready|closedsreq  what each MSG_PROCESSEVENT after MSG_ENABLEDS announces, in
//                    turn; nothing once they are used up
//   select=NAME      the user's choice in MSG_USERSELECT ("cancel" cancels)
#include <platform/twain/twain.h>
#include <platform/twain/twain_memory.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace fake_twain {
namespace {

// Cuts the text at each separator and drops empty parts, so "A||B" gives A and B, and an empty
// text gives no parts. For the last part the search finds nothing, the end becomes the text's
// size, and the start then moves past it, which ends the loop.
std::vector<std::string> Split(const std::string &text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find(separator, start), text.size());
        if (end > start)
            parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return parts;
}

// The parsed script. The initial values describe a source that works: it delivers one picture, has
// nothing pending and announces no events.
struct Script {
    std::vector<std::string> sources{"Fake Scanner"};
    std::vector<std::string> failing;
    TW_UINT16 condition = TWCC_BUMMER;
    bool statusFails = false;
    bool sourceFails = false;
    bool cancelNative = false;
    TW_UINT16 pending = 0;
    bool modal = false;
    std::vector<TW_UINT16> events;
    std::string select;

    static Script FromEnvironment() {
        Script script;
        const char *text = std::getenv("LACEWYN_FAKE_TWAIN");
        std::map<std::string, std::string> entries;
        // Entries without '=' are ignored, and of two entries with the same key the later one
        // counts.
        for (const std::string &entry : Split(text ? text : "", ';')) {
            const size_t equals = entry.find('=');
            if (equals != std::string::npos)
                entries[entry.substr(0, equals)] = entry.substr(equals + 1);
        }
        // Asking the map for a missing key yields an empty text, which reads as no, 0 or an empty
        // list. Only the sources and the condition have other defaults, so only they are tested
        // for presence first.
        if (entries.contains("sources"))
            script.sources = Split(entries["sources"], '|');
        script.failing = Split(entries["fail"], '|');
        if (entries.contains("cc"))
            script.condition = TW_UINT16(std::atoi(entries["cc"].c_str()));
        script.statusFails = entries["status"] == "fail";
        script.sourceFails = entries["source"] == "fail";
        script.cancelNative = entries["native"] == "cancel";
        script.pending = TW_UINT16(std::atoi(entries["pending"].c_str()));
        script.modal = entries["modal"] == "1";
        // Any word other than "xferready" is taken as a request to close the source.
        for (const std::string &event : Split(entries["event"], '|'))
            script.events.push_back(event == "xferready" ? MSG_XFERREADY : MSG_CLOSEDSREQ);
        script.select = entries["select"];
        return script;
    }
};

// The log name of a triplet.
std::string NameOf(TW_UINT16 dat, TW_UINT16 msg) {
    // The names serve both as the words of the log and as the keys of the script's "fail" entry,
    // so renaming one changes what scripts and tests have to say. Messages that are not singled
    // out share the last name of their group: within DAT_IDENTITY, whatever is not listed is
    // called CLOSEDS.
    switch (dat) {
    case DAT_PARENT:
        return msg == MSG_OPENDSM ? "OPENDSM" : "CLOSEDSM";
    case DAT_IDENTITY:
        switch (msg) {
        case MSG_GETFIRST:
            return "GETFIRST";
        case MSG_GETNEXT:
            return "GETNEXT";
        case MSG_GETDEFAULT:
            return "GETDEFAULT";
        case MSG_USERSELECT:
            return "USERSELECT";
        case MSG_OPENDS:
            return "OPENDS";
        default:
            return "CLOSEDS";
        }
    case DAT_USERINTERFACE:
        return msg == MSG_ENABLEDS ? "ENABLEDS" : "DISABLEDS";
    case DAT_EVENT:
        return "PROCESSEVENT";
    case DAT_CAPABILITY:
        return msg == MSG_GET ? "CAPGET" : "CAPSET";
    case DAT_PENDINGXFERS:
        return msg == MSG_ENDXFER ? "ENDXFER" : "RESET";
    case DAT_SETUPMEMXFER:
        return "SETUPMEMXFER";
    case DAT_IMAGEINFO:
        return "IMAGEINFO";
    case DAT_IMAGENATIVEXFER:
        return "NATIVEXFER";
    case DAT_IMAGEMEMXFER:
        return "MEMXFER";
    case DAT_STATUS:
        return "STATUS";
    default:
        return "OTHER";
    }
}

void CopyName(TW_STR32 &field, const std::string &name) {
    std::memset(field, 0, sizeof field);
    // The field has 34 bytes; copying at most 33 into the cleared field keeps a terminating zero.
    std::memcpy(field, name.data(), std::min<size_t>(name.size(), 33));
}

// The DIB and the answer to DAT_IMAGEINFO both use this size, so that they describe the same
// picture.
constexpr int kPictureWidth = 2, kPictureHeight = 1;

// A packed 24-bit DIB of one red and one blue pixel, in a handle the program frees.
TW_HANDLE NativePicture() {
    // Two pixels of 3 bytes are 6 bytes, and DIB rows are padded to a multiple of 4, hence a
    // stride of 8 and a block of 48 bytes in all.
    constexpr size_t kHeader = 40, kStride = 8;
    TW_HANDLE handle = platform::TwHandleAlloc(kHeader + kStride * kPictureHeight);
    auto *bytes = static_cast<uint8_t *>(platform::TwHandleLock(handle));
    const int32_t header[] = {int32_t(kHeader), kPictureWidth, kPictureHeight};
    std::memcpy(bytes, header, sizeof header);
    // Planes and bit depth are 16-bit fields that follow the three 32-bit ones, at offsets 12 and
    // 14.
    const uint16_t planesAndBits[] = {1, 24};
    std::memcpy(bytes + 12, planesAndBits, sizeof planesAndBits);
    // DIB pixels are stored blue first: 0, 0, 255 is the red one and 255, 0, 0 the blue one.
    const uint8_t pixels[] = {0, 0, 255, 255, 0, 0};
    std::memcpy(bytes + kHeader, pixels, sizeof pixels);
    return handle;
}

// A capability's answer: one UINT16 value, or an enumeration of them.
void AnswerCapability(TW_CAPABILITY &cap) {
    // The transfer mechanism is the one capability answered with a list; it offers native and
    // memory transfer.
    if (cap.Cap == ICAP_XFERMECH) {
        const TW_UINT16 items[] = {TWSX_NATIVE, TWSX_MEMORY};
        cap.ConType = TWON_ENUMERATION;
        // The item list is a variable tail of the structure, so the block is the part before it
        // plus two 16-bit items.
        cap.hContainer = platform::TwHandleAlloc(offsetof(TW_ENUMERATION, ItemList) + sizeof items);
        auto *list = static_cast<TW_ENUMERATION *>(platform::TwHandleLock(cap.hContainer));
        list->ItemType = TWTY_UINT16;
        list->NumItems = 2;
        std::memcpy(list->ItemList, items, sizeof items);
        return;
    }
    // Other capabilities get a single value: 8 for the bit depth, RGB for the pixel type, and 0
    // for anything else. The container is allocated anew for each question and is the caller's to
    // free.
    cap.ConType = TWON_ONEVALUE;
    cap.hContainer = platform::TwHandleAlloc(sizeof(TW_ONEVALUE));
    *static_cast<TW_ONEVALUE *>(platform::TwHandleLock(cap.hContainer)) = {
        TWTY_UINT16, cap.Cap == ICAP_BITDEPTH    ? 8u
                     : cap.Cap == ICAP_PIXELTYPE ? TWPT_RGB
                                                 : 0u};
}

// Plays both the source manager and its open source. Entry takes every call, logs it and applies
// the scripted failures; what gets through goes to Control or Source, depending on whether a
// source is addressed.
class Manager {
public:
    TW_UINT16 Entry(TW_IDENTITY *dest, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        // Opening the manager starts a new run. This happens before the logging below, so OPENDSM
        // is the first word of each log.
        if (dat == DAT_PARENT && msg == MSG_OPENDSM) {
            script_ = Script::FromEnvironment();
            log_.clear();
            next_ = 0;
        }
        const std::string name = NameOf(dat, msg);
        // Logged before any failure is decided, so refused triplets appear in the log too.
        log_ += log_.empty() ? name : " " + name;
        // Status questions are answered before the "fail" list is consulted, so naming STATUS
        // there has no effect; "status=fail" is the way to make them fail.
        if (dat == DAT_STATUS) {
            if (script_.statusFails)
                return TWRC_FAILURE;
            // Reading the condition clears it: a second question after the same failure gets
            // TWCC_SUCCESS.
            static_cast<TW_STATUS *>(data)->ConditionCode = std::exchange(condition_, TWCC_SUCCESS);
            return TWRC_SUCCESS;
        }
        // A triplet fails if its name is listed or, with "source=fail", whenever it is addressed
        // to a source. The scripted condition is kept for the DAT_STATUS that follows.
        if (std::ranges::find(script_.failing, name) != script_.failing.end() ||
            (dest && script_.sourceFails)) {
            condition_ = script_.condition;
            return TWRC_FAILURE;
        }
        return dest ? Source(dat, msg, data) : Control(dat, msg, data);
    }

    const std::string &Log() const { return log_; }

private:
    TW_UINT16 Control(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        // Opening and closing the manager need nothing beyond what Entry has done.
        if (dat != DAT_IDENTITY)
            return TWRC_SUCCESS;
        auto *identity = static_cast<TW_IDENTITY *>(data);
        switch (msg) {
        // Starts the list again and then answers like MSG_GETNEXT. With the sources A and B the
        // calls give A, then B, then TWRC_ENDOFLIST.
        case MSG_GETFIRST:
            next_ = 0;
            [[fallthrough]];
        case MSG_GETNEXT:
            if (next_ >= script_.sources.size())
                return TWRC_ENDOFLIST;
            return Identify(*identity, next_++);
        case MSG_GETDEFAULT:
            return Identify(*identity, 0);
        case MSG_USERSELECT: {
            const auto found = std::ranges::find(script_.sources, script_.select);
            // A choice that names no source cancels; that covers "cancel" as well as a script
            // without a "select" entry.
            if (found == script_.sources.end())
                return TWRC_CANCEL;
            return Identify(*identity, size_t(found - script_.sources.begin()));
        }
        case MSG_OPENDS: {
            // The length is bounded, so a name that fills the field without a terminating zero is
            // not read past its end.
            const std::string wanted(identity->ProductName, strnlen(identity->ProductName, 33));
            const auto found =
                wanted.empty() ? script_.sources.begin() : std::ranges::find(script_.sources, wanted);
            if (found == script_.sources.end()) {
                // An unknown name is a failure of its own, with TWCC_NODS as its condition in
                // place of the scripted one.
                condition_ = TWCC_NODS;
                return TWRC_FAILURE;
            }
            return Identify(*identity, size_t(found - script_.sources.begin()));
        }
        default: // MSG_CLOSEDS
            return TWRC_SUCCESS;
        }
    }

    TW_UINT16 Identify(TW_IDENTITY &identity, size_t index) const {
        identity = {};
        // Ids count from 1, so an identity filled in here never has the Id 0.
        identity.Id = TW_UINT32(index + 1);
        CopyName(identity.ProductName, script_.sources[index]);
        return TWRC_SUCCESS;
    }

    TW_UINT16 Source(TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
        switch (dat) {
        case DAT_USERINTERFACE:
            // Enabling the source rewinds its events, so each MSG_ENABLEDS plays the scripted list
            // from the start.
            if (msg == MSG_ENABLEDS) {
                static_cast<TW_USERINTERFACE *>(data)->ModalUI = script_.modal ? 1 : 0;
                nextEvent_ = 0;
            }
            return TWRC_SUCCESS;
        case DAT_EVENT: {
            // With "event=xferready|closedsreq" the first call announces MSG_XFERREADY, the second
            // MSG_CLOSEDSREQ, and the third MSG_NULL, which is answered as not being an event of
            // the source.
            const TW_UINT16 event =
                nextEvent_ < script_.events.size() ? script_.events[nextEvent_++] : MSG_NULL;
            static_cast<TW_EVENT *>(data)->TWMessage = event;
            return event == MSG_NULL ? TWRC_NOTDSEVENT : TWRC_DSEVENT;
        }
        case DAT_CAPABILITY:
            // Setting a capability is accepted without being stored, so a later MSG_GET still
            // gives the fixed answer.
            if (msg == MSG_GET)
                AnswerCapability(*static_cast<TW_CAPABILITY *>(data));
            return TWRC_SUCCESS;
        case DAT_IMAGEINFO: {
            auto &info = *static_cast<TW_IMAGEINFO *>(data);
            info = {};
            info.ImageWidth = kPictureWidth;
            info.ImageLength = kPictureHeight;
            info.SamplesPerPixel = 3;
            info.BitsPerSample[0] = info.BitsPerSample[1] = info.BitsPerSample[2] = 8;
            info.BitsPerPixel = 24;
            info.PixelType = TWPT_RGB;
            return TWRC_SUCCESS;
        }
        case DAT_IMAGENATIVEXFER:
            // A cancelled transfer leaves the caller's handle as it was.
            if (script_.cancelNative)
                return TWRC_CANCEL;
            *static_cast<TW_HANDLE *>(data) = NativePicture();
            return TWRC_XFERDONE;
        case DAT_PENDINGXFERS:
            // The scripted count does not run down: with "pending=2" every MSG_ENDXFER answers 2,
            // and only a reset answers 0.
            static_cast<TW_PENDINGXFERS *>(data)->Count = msg == MSG_ENDXFER ? script_.pending : 0;
            return TWRC_SUCCESS;
        // The triplets of the memory transfer end here, so they fail without the script asking for
        // it.
        default:
            return TWRC_FAILURE;
        }
    }

    Script script_;
    std::string log_;
    // Index of the source that the next MSG_GETNEXT names; it equals the number of sources once
    // the list is used up.
    size_t next_ = 0;
    size_t nextEvent_ = 0;
    // The condition of the latest failure, held until DAT_STATUS fetches it.
    TW_UINT16 condition_ = TWCC_SUCCESS;
};

Manager &TheManager() {
    // One manager serves all calls into the library, which lets the log and the script last from
    // one triplet to the next.
    static Manager manager;
    return manager;
}

} // namespace
} // namespace fake_twain

extern "C" __attribute__((visibility("default"))) TW_UINT16
DSM_Entry(TW_IDENTITY *, TW_IDENTITY *dest, TW_UINT32, TW_UINT16 dat, TW_UINT16 msg, TW_MEMREF data) {
    // The calling application and the data group are not looked at; data and message alone decide
    // the answer.
    return fake_twain::TheManager().Entry(dest, dat, msg, data);
}

// The triplets asked since the last MSG_OPENDSM, by log name, separated by blanks.
extern "C" __attribute__((visibility("default"))) const char *FakeTwainLog() {
    // The text belongs to the manager, and the next triplet may move or change it, so a caller who
    // needs it longer has to copy it.
    return fake_twain::TheManager().Log().c_str();
}
