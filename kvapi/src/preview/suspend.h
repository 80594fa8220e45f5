#pragma once
// The preview's suspension while a selection is being dragged, and its disable count.
#include <kvapi_preview.h>

namespace kvapi::preview {

bool Suspended();
void Suspend();
// Clears the mark without refreshing the preview.
void ClearSuspension();
// Clears the mark and lets a suspended preview run again.
void ResumeSuspended(KV_SITE *site);
int DisableCount();
void SetDisableCount(int count);
// Restores and restarts a running preview once a selection drag ends.
void ResumePreviewAfterDrag();

} // namespace kvapi::preview
