#pragma once
// Owners of what the library takes by handle: a fragment reference, a work-area reference, a host
// document object and a pixel accessor.
#include <kvapi.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/wa_wrappers.h>
#include <kvwa/work_area.h>

#include <memory>

namespace kvapi::selection {

struct FragmentDeleter {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
// A reference the library deletes when done with it.
using FragmentRef = std::unique_ptr<FrgRecord, FragmentDeleter>;

struct WaReleaser {
    void operator()(KvWA2000::WA *wa) const;
};
using WaHeld = std::unique_ptr<KvWA2000::WA, WaReleaser>;

// A host document object, released through the site.
struct DocumentReleaser {
    KV_SITE *site;
    void operator()(void *object) const { VXReleaseObj(site, object); }
};
using DocumentRef = std::unique_ptr<void, DocumentReleaser>;

struct PixDeleter {
    void operator()(WAPIX *pix) const;
};
using PixHeld = std::unique_ptr<WAPIX, PixDeleter>;

} // namespace kvapi::selection
