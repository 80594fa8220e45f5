/*
 * Releases work areas and pixel accessors through the helper library when their owning pointers
 * let go.
 */
#include "wa_holders.h"

#include <wahelpers/wa_helpers.h>

namespace kvapi::selection {

void WaReleaser::operator()(KvWA2000::WA *wa) const {
    WARelease(wa);
}

void PixDeleter::operator()(WAPIX *pix) const {
    WAPixDelete(pix);
}

} // namespace kvapi::selection
