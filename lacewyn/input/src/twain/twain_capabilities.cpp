// Capability negotiation: containers in TWAIN handles, sent through DAT_CAPABILITY.
#include "twain_state.h"

#include <lacewyn/appcontext.h>

#include <platform/twain/twain_memory.h>

#include <cstring>
#include <vector>

namespace lacewyn {
namespace twain {
namespace {

// Size in bytes of one item in a container. 0 marks a type that is not handled, such as the
// strings, and Values then returns nothing for it.
int ItemSize(TW_UINT16 type) {
    switch (type) {
    case TWTY_INT8:
    case TWTY_UINT8:
        return 1;
    case TWTY_INT16:
    case TWTY_UINT16:
    case TWTY_BOOL:
        return 2;
    case TWTY_INT32:
    case TWTY_UINT32:
    case TWTY_FIX32:
        return 4;
    case TWTY_FRAME:
        // A frame is four 4-byte fixed-point numbers. Values reads only the first of them.
        return 16;
    default:
        return 0;
    }
}

// Copies through memcpy because items in a container need not be aligned. Small items are widened
// without sign: a 16-bit -1 comes back as 65535. Any size other than 1 or 2 reads four bytes.
TW_UINT32 ReadItem(const uint8_t *at, int size) {
    switch (size) {
    case 1:
        return *at;
    case 2: {
        TW_UINT16 value;
        std::memcpy(&value, at, 2);
        return value;
    }
    default: {
        TW_UINT32 value;
        std::memcpy(&value, at, 4);
        return value;
    }
    }
}

// A capability with its container; frees the container when it goes.
class Capability {
public:
    explicit Capability(TW_UINT16 cap) : cap_{cap, 0, nullptr} {}
    ~Capability() { platform::TwHandleFree(cap_.hContainer); }
    // A copy would hold the same handle and free it a second time.
    Capability(const Capability &) = delete;
    Capability &operator=(const Capability &) = delete;

    // Meant for an object without a container, as an older handle would be overwritten unfreed.
    // The item is stored in 32 bits whatever its type; the source goes by the type beside it.
    bool SetOneValue(TW_UINT16 type, TW_UINT32 item) {
        cap_.ConType = TWON_ONEVALUE;
        cap_.hContainer = platform::TwHandleAlloc(sizeof(TW_ONEVALUE));
        if (!cap_.hContainer)
            return false;
        *static_cast<TW_ONEVALUE *>(platform::TwHandleLock(cap_.hContainer)) = {type, item};
        return true;
    }
    bool SetUint16Enumeration(const std::vector<TW_UINT16> &items) {
        cap_.ConType = TWON_ENUMERATION;
        // The list follows the fixed fields directly, so the size is counted from the offset of
        // ItemList and not from sizeof: three items need that offset plus 6 bytes.
        cap_.hContainer = platform::TwHandleAlloc(offsetof(TW_ENUMERATION, ItemList) + items.size() * 2);
        if (!cap_.hContainer)
            return false;
        auto *list = static_cast<TW_ENUMERATION *>(platform::TwHandleLock(cap_.hContainer));
        list->ItemType = TWTY_UINT16;
        list->NumItems = TW_UINT32(items.size());
        std::memcpy(list->ItemList, items.data(), items.size() * 2);
        return true;
    }
    TW_UINT16 Send(TW_UINT16 msg) {
        // For MSG_GET the source allocates the container, so one of ours is freed first and the
        // pointer cleared. The answer then belongs to this object and goes with its destructor.
        // For MSG_SET the container stays ours throughout.
        if (msg == MSG_GET) {
            platform::TwHandleFree(cap_.hContainer);
            cap_.hContainer = nullptr;
        }
        return CallSource(DG_CONTROL, DAT_CAPABILITY, msg, &cap_);
    }

    // The values a MSG_GET answered: one value, or the items of an enumeration or array. Every
    // count is checked against the container's size.
    std::vector<TW_UINT32> Values(size_t *current = nullptr) const {
        std::vector<TW_UINT32> values;
        const size_t size = platform::TwHandleSize(cap_.hContainer);
        const auto *bytes = static_cast<const uint8_t *>(platform::TwHandleLock(cap_.hContainer));
        if (!bytes)
            return values;
        if (cap_.ConType == TWON_ONEVALUE && size >= sizeof(TW_ONEVALUE)) {
            const auto *one = reinterpret_cast<const TW_ONEVALUE *>(bytes);
            const int itemSize = ItemSize(one->ItemType);
            // The Item field has 32 bits, so no more than four bytes are read even if the type
            // claims more.
            if (itemSize > 0)
                values.push_back(ReadItem(bytes + offsetof(TW_ONEVALUE, Item), std::min(itemSize, 4)));
            return values;
        }
        size_t head = 0;
        TW_UINT16 type = 0;
        TW_UINT32 count = 0;
        if (cap_.ConType == TWON_ENUMERATION && size >= offsetof(TW_ENUMERATION, ItemList)) {
            const auto *list = reinterpret_cast<const TW_ENUMERATION *>(bytes);
            head = offsetof(TW_ENUMERATION, ItemList);
            type = list->ItemType;
            count = list->NumItems;
            // Only an enumeration has a current index; for other containers the caller's variable
            // keeps its value.
            if (current)
                *current = list->CurrentIndex;
        } else if (cap_.ConType == TWON_ARRAY && size >= offsetof(TW_ARRAY, ItemList)) {
            const auto *list = reinterpret_cast<const TW_ARRAY *>(bytes);
            head = offsetof(TW_ARRAY, ItemList);
            type = list->ItemType;
            count = list->NumItems;
        } else {
            return values;
        }
        const int itemSize = ItemSize(type);
        // Dividing the room avoids the overflow that multiplying a huge count could cause, and
        // size is known to be at least head here. With 20 bytes of room and 2-byte items, 10 items
        // pass; a count of 11 gives an empty result, not a shortened one.
        if (itemSize == 0 || count > (size - head) / size_t(itemSize))
            return values;
        for (TW_UINT32 i = 0; i < count; ++i)
            values.push_back(ReadItem(bytes + head + size_t(i) * itemSize, std::min(itemSize, 4)));
        return values;
    }
    TW_UINT16 ConType() const { return cap_.ConType; }

private:
    TW_CAPABILITY cap_;
};

constexpr const char *kIncompatible = "Incompatible TWAIN Source.   ";

// Shows the message and returns 0, so a negotiation step can report and fail in one statement.
int Refuse(const char *text) {
    TwainErrorBox(OwnerWidget(), text);
    return 0;
}

bool SupportedPixelType(TW_UINT32 type) {
    return type == TWPT_BW || type == TWPT_GRAY || type == TWPT_RGB || type == TWPT_PALETTE ||
           type == TWPT_YUV;
}

} // namespace
} // namespace twain

using twain::Capability;

int TwainSetCompressionNone() {
    Capability cap(ICAP_COMPRESSION);
    // Only TWRC_SUCCESS is accepted. A source that settles for a near value answers
    // TWRC_CHECKSTATUS, which counts as a refusal.
    if (!cap.SetOneValue(TWTY_UINT16, TWCP_NONE) || cap.Send(MSG_SET) != TWRC_SUCCESS)
        return twain::Refuse("Can't read compressed data.   ");
    return 1;
}

// Narrows the source to pixel types that can be handled: reads what it offers, drops the rest and
// sends the remaining list back. Returns 1 on success, 0 after a message.
int TwainNegotiatePixelType() {
    Capability cap(ICAP_PIXELTYPE);
    if (cap.Send(MSG_GET) != TWRC_SUCCESS)
        return twain::Refuse(twain::kIncompatible);
    const std::vector<TW_UINT32> offered = cap.Values();
    // A single value leaves nothing to narrow, so it is accepted or refused as it is and nothing
    // is sent back.
    if (cap.ConType() == TWON_ONEVALUE)
        return !offered.empty() && twain::SupportedPixelType(offered.front())
                   ? 1
                   : twain::Refuse(twain::kIncompatible);
    if (cap.ConType() != TWON_ENUMERATION)
        return twain::Refuse(twain::kIncompatible);
    // Keeps the source's order. An offer of TWPT_BW, TWPT_CMY and TWPT_RGB becomes TWPT_BW and
    // TWPT_RGB.
    std::vector<TW_UINT16> kept;
    for (TW_UINT32 type : offered)
        if (twain::SupportedPixelType(type))
            kept.push_back(TW_UINT16(type));
    // A second object, because the first still owns the container the source answered with.
    Capability set(ICAP_PIXELTYPE);
    if (kept.empty() || !set.SetUint16Enumeration(kept) || set.Send(MSG_SET) != TWRC_SUCCESS)
        return twain::Refuse(twain::kIncompatible);
    return 1;
}

// wantNative is read and written: it becomes 1 when memory transfer was wanted but is not offered,
// so the caller must go on with the changed value.
int TwainNegotiateTransferMechanism(int &wantNative) {
    Capability cap(ICAP_XFERMECH);
    if (cap.Send(MSG_GET) != TWRC_SUCCESS)
        return twain::Refuse(twain::kIncompatible);
    const std::vector<TW_UINT32> offered = cap.Values();
    // An answer that Values can't read gives an empty list, which also counts as memory not
    // offered. A wish for native transfer is not looked up; the MSG_SET below decides.
    if (wantNative == 0 && std::ranges::find(offered, TW_UINT32(TWSX_MEMORY)) == offered.end()) {
        wantNative = 1;
        App().StandardMessageBox(QStringLiteral("This source doesn't support thru-memory format!"), MB_OK,
                                 QStringLiteral("Vellix 5.0 PRO"));
    }
    Capability set(ICAP_XFERMECH);
    if (!set.SetOneValue(TWTY_UINT16, wantNative ? TWSX_NATIVE : TWSX_MEMORY) ||
        set.Send(MSG_SET) != TWRC_SUCCESS)
        return twain::Refuse(twain::kIncompatible);
    return 1;
}

int TwainSetTransferCountAny() {
    Capability cap(CAP_XFERCOUNT);
    // In TWAIN a count of -1 means any number of images. The cast gives 65535, whose low 16 bits
    // read as -1 in the declared signed type.
    if (!cap.SetOneValue(TWTY_INT16, TW_UINT16(-1)) || cap.Send(MSG_SET) != TWRC_SUCCESS)
        return twain::Refuse(twain::kIncompatible);
    return 1;
}

int TwainGetPixelType() {
    Capability cap(ICAP_PIXELTYPE);
    if (cap.Send(MSG_GET) != TWRC_SUCCESS) {
        TwainErrorBox(twain::OwnerWidget(), "Error Getting Cap Pixel Type.  ");
        return 0;
    }
    const std::vector<TW_UINT32> values = cap.Values();
    if (cap.ConType() == TWON_ONEVALUE && !values.empty())
        return int(values.front());
    if (cap.ConType() == TWON_ENUMERATION && values.size() > 1)
        return int(values[1]);
    // 0 stands for an unusable answer as well as for TWPT_BW, whose value is 0.
    return 0;
}

// Returns a TWAIN return code, unlike the steps above that answer 1 or 0: success is TWRC_SUCCESS,
// which is 0. A failed allocation gives TWRC_FAILURE without a message.
int TwainSetPixelType(TW_UINT16 itemType, TW_UINT32 value) {
    Capability cap(ICAP_PIXELTYPE);
    if (!cap.SetOneValue(itemType, value))
        return TWRC_FAILURE;
    const TW_UINT16 answer = cap.Send(MSG_SET);
    if (answer != TWRC_SUCCESS)
        TwainErrorBox(twain::OwnerWidget(), "Error Setting Cap Pixel Type.  ");
    return answer;
}

int TwainGetBitDepth() {
    Capability cap(ICAP_BITDEPTH);
    if (cap.Send(MSG_GET) != TWRC_SUCCESS)
        return 0;
    const std::vector<TW_UINT32> values = cap.Values();
    // Several depths may be offered, and the greatest wins: 1, 8 and 24 give 24. Here 0 means that
    // no depth could be read.
    return values.empty() ? 0 : int(*std::ranges::max_element(values));
}

} // namespace lacewyn
