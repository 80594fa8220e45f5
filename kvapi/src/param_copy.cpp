/*
 * Copies one parameter value between two raw places, with the type deciding how ownership moves.
 * Plain values are copied as bytes. For pointer types a new value or reference is acquired first,
 * then the destination's old one is released and the new pointer stored.
 */
#include "param_copy.h"

#include "panes/pane_records.h"
#include "tool_params.h"

#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <cstdlib>
#include <cstring>

namespace kvapi {
namespace {

// Goes through memcpy because the place is raw memory that need not be aligned for a pointer.
template <typename T> T *Load(const void *place) {
    T *value;
    std::memcpy(&value, place, sizeof value);
    return value;
}

template <typename T> void Store(void *place, T *value) {
    std::memcpy(place, &value, sizeof value);
}

void ReleaseOld(KV_SITE *site, void *destination, int32_t type) {
    void *old = Load<void>(destination);
    // Cleared before the release, so code run by the release no longer finds the old pointer
    // there.
    Store<void>(destination, nullptr);
    if (!old)
        return;
    switch (type) {
    case kKvParamString:
        std::free(old);
        break;
    case kKvParamFragment:
        DeleteFragment(static_cast<FRAGMENT>(old));
        break;
    case kKvParamWorkArea:
        static_cast<KvWA2000::WA *>(old)->Release();
        break;
    case kKvParamTool:
        VXDeleteTool(site, static_cast<KV_TOOL *>(old));
        break;
    case kKvParamDocument:
        if (site->document)
            site->document->table->ReleaseObj(site->document, old);
        break;
    case kKvParamPane:
        panes::ReleasePaneDialog(static_cast<KV_PANEDLG *>(old));
        break;
    default:
        break;
    }
}

// The new value for the destination; null with *error 16 when it cannot be made.
void *Acquire(KV_SITE *site, void *value, int32_t type, bool share, int &error) {
    // The share flag matters only for fragments and work areas. Strings are always duplicated,
    // while tools, panes and documents keep the same pointer.
    switch (type) {
    case kKvParamString:
        if (auto *copy = VXAllocString(site, static_cast<const char *>(value)))
            return copy;
        break;
    case kKvParamFragment:
        if (share) {
            ShareFragment(static_cast<FRAGMENT>(value));
            return value;
        }
        if (FRAGMENT copy = CreateFragmentIndirect(value))
            return copy;
        break;
    case kKvParamWorkArea: {
        auto *source = static_cast<KvWA2000::WA *>(value);
        if (share) {
            source->AddRef();
            return source;
        }
        // An exception from the copy must not leave this function; it ends as error 16.
        try {
            return new KvWA2000::WA(*source, true); // pages shared, one reference
        } catch (...) {
        }
        break;
    }
    case kKvParamTool:
        return VXAddToolRef(site, static_cast<KV_TOOL *>(value));
    case kKvParamPane:
        return panes::AddPaneDialogRef(static_cast<KV_PANEDLG *>(value));
    case kKvParamDocument:
        if (site->document)
            site->document->table->AddRefObj(site->document, value);
        return value;
    default:
        return value;
    }
    error = 16;
    return nullptr;
}

} // namespace

int CopyParamValue(KV_SITE *site, void *destination, const void *source, int32_t type, bool share) {
    const uint32_t size = ParamElementSize(type);
    if (!size)
        return kKvErrParamType;
    // These types hold their value in place and own nothing. The two places may overlap, hence
    // memmove.
    if (type != kKvParamString && type < kKvParamFragment) {
        std::memmove(destination, source, size);
        return 0;
    }
    void *value = Load<void>(source);
    // Acquire before releasing: the source may be the destination's own value.
    int error = 0;
    // Copying a pane dialog with count 1 onto itself goes to 2 here and back to 1 in ReleaseOld;
    // the other order would drop it to 0 first.
    void *acquired = value ? Acquire(site, value, type, share, error) : nullptr;
    ReleaseOld(site, destination, type);
    Store(destination, acquired);
    return error;
}

} // namespace kvapi
