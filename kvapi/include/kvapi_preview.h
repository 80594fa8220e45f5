#pragma once
// The tool preview: a copy of the active tool runs on a worker over the selected part of the
// active layer while its settings are edited; the result is shown in the layer until it is
// taken back or applied.
#include <kvapi.h>

extern "C" {
// Installs the preview's hook; 0 when that fails.
KVAPI_API int VXPreview_Init(KV_SITE *site);
// Stops the worker and releases everything; the preview must be initialised again to run.
KVAPI_API void VXPreview_Destroy();
KVAPI_API void VXPreview_SetActiveTool(KV_SITE *ignored, QWidget *window, KV_TOOL *tool, int show);
// Answers the previous shown mark.
KVAPI_API int VXPreview_Show(KV_SITE *site, int on);
// Disable (0) raises the disable count, enable (non-zero) lowers it down to 0; answers the count.
KVAPI_API int VXPreview_Enable(KV_SITE *site, int enable, int notify);
KVAPI_API int VXPreview_IsEnabled();
KVAPI_API int VXPreview_IsValid();
KVAPI_API void VXPreview_InvalidateImageData();
KVAPI_API int VXPreview_Refresh(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXPreview_ApplyTool();
}
