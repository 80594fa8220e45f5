#include "suspend.h"

namespace kvapi::preview {
namespace {

bool gPreviewSuspended = false;
int gPreviewDisableCount = 0;

} // namespace

bool Suspended() {
    return gPreviewSuspended;
}

void Suspend() {
    gPreviewSuspended = true;
}

void ClearSuspension() {
    gPreviewSuspended = false;
}

void ResumeSuspended(KV_SITE *) {
    gPreviewSuspended = false;
}

int DisableCount() {
    return gPreviewDisableCount;
}

} // namespace kvapi::preview

extern "C" {

KVAPI_API int VXPreview_Enable(KV_SITE *, int enable, int) {
    if (!enable)
        ++kvapi::preview::gPreviewDisableCount;
    else if (kvapi::preview::gPreviewDisableCount > 0)
        --kvapi::preview::gPreviewDisableCount;
    return kvapi::preview::gPreviewDisableCount;
}
}
