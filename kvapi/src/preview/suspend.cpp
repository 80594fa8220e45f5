/*
 * Holds the two process-wide values that keep the preview from running; ResumeSuspended clears the
 * mark first, because a preview still marked as suspended would not restart.
 */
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
    ResumePreviewAfterDrag();
}

int DisableCount() {
    return gPreviewDisableCount;
}

void SetDisableCount(int count) {
    gPreviewDisableCount = count;
}

} // namespace kvapi::preview
