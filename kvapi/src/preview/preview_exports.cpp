/*
 * Forwards the C preview calls to the one object that ThePreview answers, so all callers share its
 * state. Only VXPreview_Init uses its site argument; the other calls ignore theirs.
 */
#include "preview_state.h"
#include "suspend.h"

#include <kvapi_preview.h>

using kvapi::preview::ThePreview;

namespace kvapi::preview {

void ResumePreviewAfterDrag() {
    ThePreview().ResumeAfterDrag();
}

} // namespace kvapi::preview

extern "C" {

// A null site answers 0 and leaves the preview untouched.
KVAPI_API int VXPreview_Init(KV_SITE *site) {
    return site ? ThePreview().Init(site) : 0;
}

KVAPI_API void VXPreview_Destroy() {
    ThePreview().Destroy();
}

KVAPI_API void VXPreview_SetActiveTool(KV_SITE *, QWidget *window, KV_TOOL *tool, int show) {
    ThePreview().SetActiveTool(window, tool, show != 0);
}

KVAPI_API int VXPreview_Show(KV_SITE *, int on) {
    return ThePreview().Show(on != 0);
}

// Answers the disable count after the change: 0 means enabled, the same test VXPreview_IsEnabled
// makes.
KVAPI_API int VXPreview_Enable(KV_SITE *, int enable, int notify) {
    ThePreview().Enable(enable != 0, notify != 0);
    return kvapi::preview::DisableCount();
}

KVAPI_API int VXPreview_IsEnabled() {
    return kvapi::preview::DisableCount() == 0;
}

KVAPI_API int VXPreview_IsValid() {
    return ThePreview().Initialised();
}

KVAPI_API void VXPreview_InvalidateImageData() {
    ThePreview().InvalidateImageData();
}

KVAPI_API int VXPreview_Refresh(KV_SITE *, KV_TOOL *tool) {
    return ThePreview().Refresh(tool);
}

KVAPI_API int VXPreview_ApplyTool() {
    return ThePreview().Apply();
}
}
