#pragma once
// Tuners: the dialogs a tool declares, opened as hooks or as panes of the tool's pane dialog.
#include <kvapi_panes.h>

// A hook tuner's procedure and a pane tuner's procedure, each given the tuner block.
using KV_TUNERHOOKPROC = int (*)(KV_SITE *site, const KV_MSG *event, void *block, uint32_t *answer);
using KV_TUNERPANEPROC = intptr_t (*)(KV_SITE *site, QWidget *window, void *block, uint32_t message,
                                      uintptr_t wParam, intptr_t lParam);

// The user data of a tuner's hook or pane.
struct KV_TUNERBLOCK {
    KV_TOOL *tool;
    int32_t key;
};

enum : int {
    kKvErrNoTuner = 121,
    kKvErrTunerKind = 122,
    kKvErrNoPaneDialog = 123,
};

extern "C" {
KVAPI_API int VXOpenTuner(KV_SITE *site, KV_TOOL *tool, int key, int position);
KVAPI_API int VXOpenAllToolTuners(KV_SITE *site, KV_TOOL *tool, int markedOnly, int position);
KVAPI_API void VXCloseTuner(KV_SITE *site, KV_TOOL *tool, int key);
KVAPI_API void VXCloseAllToolTuners(KV_SITE *site, KV_TOOL *tool);
KVAPI_API int VXIsTunerOpen(KV_SITE *site, KV_TOOL *tool, int key);
KVAPI_API int VXF1TunersHelp(KV_SITE *site, QWidget *paneDialogWindow, QWidget *focus);
}
