#pragma once
// The preview's suspension while a selection is being dragged, and its disable count. The
// preview itself comes later: until then these only keep the mark and the count.
#include <kvapi.h>

extern "C" {
// Disable (0) raises the disable count, enable (non-zero) lowers it down to 0; answers the count.
KVAPI_API int VXPreview_Enable(KV_SITE *site, int enable, int notify);
}

namespace kvapi::preview {

bool Suspended();
void Suspend();
// Clears the mark without refreshing the preview.
void ClearSuspension();
// Clears the mark and lets a suspended preview run again.
void ResumeSuspended(KV_SITE *site);
int DisableCount();

} // namespace kvapi::preview
