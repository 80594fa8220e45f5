// The pane exports: queries over pane dialogs and panes, and messages to a pane.
#include "pane_records.h"

#include <platform/kvctl/kvctl.h>
#include <platform/module/module.h>

#include <QCoreApplication>
#include <QThread>

#include <unordered_set>

namespace kvapi::panes {
namespace exports_internal {

// Main thread only: panes come and go there.
std::unordered_set<const KV_PANE *> &LivePanes() {
    // Built on the first call, so NotePane can run at any point of start-up.
    static std::unordered_set<const KV_PANE *> panes;
    return panes;
}

// Without an application object there is no thread to compare with, so the caller counts as being
// on the main thread and VXSendMessageToPane calls directly instead of queueing.
bool OnMainThread() {
    const QCoreApplication *app = QCoreApplication::instance();
    return !app || QThread::currentThread() == app->thread();
}

// Reads the pane's fields at once, so callers check IsLivePane first. An answer of 0 may come from
// the pane's procedure or mean that it was not called.
intptr_t DeliverToPane(KV_PANE *pane, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!pane->dialog || pane->removed || !pane->proc || !pane->active)
        return 0;
    return CallPane(pane, message, wParam, lParam);
}

} // namespace exports_internal

using namespace exports_internal;

void NotePane(KV_PANE *pane) {
    LivePanes().insert(pane);
}

void ForgetPane(KV_PANE *pane) {
    LivePanes().erase(pane);
}

// Looks up the address only and never reads through it, so a pointer to a pane already freed may
// be passed.
bool IsLivePane(const KV_PANE *pane) {
    return LivePanes().contains(pane);
}

std::optional<platform::win32::DialogTemplate> ReadModuleTemplate(void *module, const char *name) {
    const std::span<const uint8_t> bytes = platform::FindModuleDialog(module, name);
    if (bytes.empty())
        return std::nullopt;
    return platform::win32::ParseDialogTemplate(bytes);
}

} // namespace kvapi::panes

using namespace kvapi::panes;

extern "C" {

KVAPI_API KV_PANEDLG *VXGetActivePaneDialog(KV_SITE *site) {
    PaneDlgList *list = ListOf(site);
    return list ? list->active : nullptr;
}

KVAPI_API QWidget *VXGetF1Dlg(KV_SITE *site) {
    PaneDlgList *list = ListOf(site);
    return list ? list->f1Window.data() : nullptr;
}

// A null pane starts at the top and each further call goes one down: with A lowest, then B and C,
// the answers are C, B, A, null. Removed panes can stay linked while they are busy, so they are
// stepped over.
KVAPI_API KV_PANE *VXGetNextPane(KV_SITE * /*site*/, KV_PANEDLG *dialog, KV_PANE *pane) {
    if (!dialog)
        return nullptr;
    KV_PANE *candidate = pane ? pane->previous : LastPane(dialog);
    while (candidate && candidate->removed)
        candidate = candidate->previous;
    return candidate;
}

KVAPI_API intptr_t VXGetPaneData(KV_SITE * /*site*/, KV_PANE *pane) {
    return pane ? pane->userData : 0;
}

KVAPI_API KV_PANEDLG *VXGetPaneDialog(KV_SITE * /*site*/, KV_PANE *pane) {
    return pane ? pane->dialog : nullptr;
}

KVAPI_API QWidget *VXGetPaneDialogWindow(KV_SITE * /*site*/, KV_PANEDLG *dialog) {
    return dialog ? dialog->window.data() : nullptr;
}

KVAPI_API int VXGetPaneIDShift(KV_SITE * /*site*/, KV_PANE *pane) {
    return pane ? pane->idShift : -1;
}

// Compares the first 31 characters of the class name, so a longer name passes when its start
// matches; VXIsPaneDlgWindow compares the whole name.
KVAPI_API KV_PANEDLG *VXHWNDToPaneDialog(KV_SITE * /*site*/, QWidget *window) {
    return platform::WindowClassName(window).left(31) == kKvPaneDlgClass ? PaneDialogOfWindow(window)
                                                                         : nullptr;
}

KVAPI_API int VXIsPaneDlgWindow(KV_SITE * /*site*/, QWidget *window) {
    return window && platform::WindowClassName(window) == kKvPaneDlgClass;
}

KVAPI_API int VXIsDlgIconic(KV_SITE * /*site*/, QWidget *window) {
    return CNC_IsIconic(window);
}

// On the main thread the call is direct and answers the procedure's result. From another thread it
// is queued and answers 0 at once, so the result is lost, and whatever wParam and lParam point to
// must stay valid until the queued call runs.
KVAPI_API intptr_t VXSendMessageToPane(KV_SITE * /*site*/, KV_PANE *pane, uint32_t message, uintptr_t wParam,
                                       intptr_t lParam) {
    if (!pane)
        return 0;
    if (!OnMainThread()) {
        // A plug-in refreshing its pane mid-run: the pane may be gone by the time this runs.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [pane, message, wParam, lParam] {
                if (IsLivePane(pane))
                    DeliverToPane(pane, message, wParam, lParam);
            },
            Qt::QueuedConnection);
        return 0;
    }
    return IsLivePane(pane) ? DeliverToPane(pane, message, wParam, lParam) : 0;
}
}
