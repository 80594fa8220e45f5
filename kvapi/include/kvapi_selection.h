#pragma once
// The global selection tools: one process-wide state that reacts to the image windows' events
// through the site's hooks, the tools' names and settings; and the HSV conversions of the wand.
#include "kvapi.h"

extern "C" {
KVAPI_API int VXInitGlobalSelection(KV_SITE *site);
KVAPI_API void VXRemoveGlobalSelection(KV_SITE *site);
// Null re-binds (0), "" switches every tool off (1), a tool's name chooses it (1), others 0.
KVAPI_API int VXSetActiveSelection(KV_SITE *site, const char *name);
KVAPI_API void VXUpdateGSelection(KV_SITE *site);
// The active tool's name cut to size (13 bytes hold any); "" when no tool is active.
KVAPI_API int VXGetActiveSelection(KV_SITE *site, char *buffer, int size);
// index + 1 for index 0..9, else 0.
KVAPI_API int VXGetSelectionToolItem(KV_SITE *site, int index);
KVAPI_API int VXGetSelectionToolInfo(KV_SITE *site, int item, char *name, int nameSize, char *text,
                                     int textSize);
KVAPI_API void VXDeleteGlobalSelection(KV_SITE *site);
KVAPI_API void VXInvertSelection(KV_SITE *site, int inversion);
KVAPI_API void VXHideGSEdges(KV_SITE *site, int hide);
KVAPI_API int VXIsGSEdgesHided();
KVAPI_API int VXEnableEdgeAntialiasing(KV_SITE *site, int on);
KVAPI_API int VXIsEdgeAntialiasingEnabled();
KVAPI_API int VXEnableMovingSelection(KV_SITE *site, int on);
KVAPI_API int VXGetMovingSelectionFlag();
KVAPI_API int VXGetSelectionMode();
KVAPI_API int VXSetSelectionMode(KV_SITE *site, int mode);
KVAPI_API int VXSetGSAspectMode(KV_SITE *site, int mode, int value);
// Style records of kinds 0..5 (60, 16, 44, 16, 4 and 12 bytes); other kinds are refused.
KVAPI_API int VXGetGSStyleData(KV_SITE *site, int kind, void *record);
KVAPI_API int VXSetGSStyleData(KV_SITE *site, int kind, const void *record);
KVAPI_API int VXGetGSSmoothEdge(KV_SITE *site, int *width, int *word);
KVAPI_API int VXOpenGSelectionTunerDlg(KV_SITE *site, const char *name);
KVAPI_API int VXIsGSelectionTunerDlgOpen(KV_SITE *site);

// Hue 0..239 (40 per sixth), saturation 0..255, value the largest component.
KVAPI_API void RGBToHSV8(int red, int green, int blue, int *hue, int *saturation, int *value);
// Hue 0..61439 (10240 per sixth), saturation 0..65535, value the largest component.
KVAPI_API void RGBToHSV16(int red, int green, int blue, int *hue, int *saturation, int *value);
}
