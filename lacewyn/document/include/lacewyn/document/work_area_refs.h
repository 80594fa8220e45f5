#pragma once
// Reference helpers for the document's work areas.
#include <lacewyn/document/archive/work_area_stream.h>
#include <lacewyn/picture/wa_create.h>

namespace lacewyn {

// A copy sharing the source's pages, or null for none.
inline WAPtr SharedCopy(const WAPtr &source) {
    return source ? WAPtr(new KvWA2000::WA(*source, false)) : WAPtr();
}

// Takes over the caller's single reference of a new work area (null stays null).
inline WAPtr Adopt(KvWA2000::WA *fresh) {
    WAPtr held(fresh);
    if (fresh)
        fresh->Release();
    return held;
}

// The same for a work area held by its owning handle.
inline WAPtr Adopt(const OwnedWorkArea &fresh) {
    return WAPtr(fresh.get());
}

} // namespace lacewyn
