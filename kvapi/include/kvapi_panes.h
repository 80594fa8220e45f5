#pragma once
// Tool panes: plug-in dialog templates stacked in a pane-dialog frame, each driven by a procedure
// of the plug-in. Every export takes the site first.
#include <kvapi.h>

struct KV_PANEDLG;
struct KV_PANE;

// Answers non-zero when it handled the message.
using KV_PANEPROC = intptr_t (*)(KV_SITE *site, QWidget *window, intptr_t userData, uint32_t message,
                                 uintptr_t wParam, intptr_t lParam);

// Pane and pane-dialog messages.
enum : uint32_t {
    kKvPaneShown = 1234,  // wParam 1: added to an open dialog, 0: the dialog opens
    kKvPaneHidden = 1235, // wParam 1: removed, 0: the dialog closes
    kKvPaneDlgActivate = 1239,
    kKvPreviewBusy = 1246,
    kKvPreviewProgress = 1247,
    kKvPreviewApplied = 1240,
    kKvPreviewEnableState = 1241,
    kKvPaneDlgNotice = 1254,
    kKvPaneDlgSetCaption = 1255,
    kKvPaneDlgOuterNotice = 1567,
};

inline constexpr char kKvPaneDlgClass[] = "KV_PANEDLGCLASS32";

// The keep record every pane-dialog window carries as "__VELX_KEEP__".
struct KV_KEEPREC {
    QWidget *keeper;
    int32_t mark;
    int32_t keep;
};

extern "C" {
KVAPI_API KV_PANEDLG *VXGetActivePaneDialog(KV_SITE *site);
KVAPI_API QWidget *VXGetF1Dlg(KV_SITE *site);
KVAPI_API KV_PANE *VXGetNextPane(KV_SITE *site, KV_PANEDLG *dialog, KV_PANE *pane);
KVAPI_API intptr_t VXGetPaneData(KV_SITE *site, KV_PANE *pane);
KVAPI_API KV_PANEDLG *VXGetPaneDialog(KV_SITE *site, KV_PANE *pane);
KVAPI_API QWidget *VXGetPaneDialogWindow(KV_SITE *site, KV_PANEDLG *dialog);
KVAPI_API int VXGetPaneIDShift(KV_SITE *site, KV_PANE *pane);
KVAPI_API KV_PANEDLG *VXHWNDToPaneDialog(KV_SITE *site, QWidget *window);
KVAPI_API int VXIsPaneDlgWindow(KV_SITE *site, QWidget *window);
KVAPI_API int VXIsDlgIconic(KV_SITE *site, QWidget *window);
KVAPI_API KV_KEEPREC *VXKeepToolDialogWnd(KV_SITE *site, QWidget *window, int keep);
KVAPI_API intptr_t VXPaneDlgProcInternal(KV_SITE *site, QWidget *window, uint32_t message, uintptr_t wParam,
                                         intptr_t lParam);
// Off the main thread the message is queued there and 0 answered.
KVAPI_API intptr_t VXSendMessageToPane(KV_SITE *site, KV_PANE *pane, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam);

// A tool placed in a tool pane: the tool, its container "##vx_Area_Type" and the pane window.
KVAPI_API KV_TOOL *VXCreateToolInstance(KV_SITE *site, const char *idName, intptr_t creationData);
KVAPI_API KV_TOOL *VXCreateToolInstanceByIDNumber(KV_SITE *site, int idNumber, intptr_t creationData);
}
