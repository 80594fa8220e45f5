// A tool placed in a tool pane: the tool, the system container tool that frames it, their
// tuners as panes of one pane dialog, and its window.
#include "pane_records.h"

#include <kvapi_tuners.h>
#include <platform/waitcursor/wait_cursor.h>
#include <platform/win32/dialogs/dialog_template.h>

#include <QWidget>

using namespace kvapi::panes;

namespace kvapi::panes {
namespace instance_internal {

constexpr char kContainerName[] = "##vx_Area_Type";
constexpr char kContainerTitle[] = "System Tool Manager";
constexpr int kContainerToolParam = 1;

// The frame of a tool pane: a captioned pop-up in the small or the large dialog font.
platform::win32::DialogDescription PaneFrameDescription(bool bigFont) {
    platform::win32::DialogDescription d;
    d.style = 0x80C80000u | platform::win32::DS_SETFONT;
    d.pointSize = bigFont ? 10 : 8;
    d.face = u"MS Sans Serif";
    return d;
}

// Releases what was set so far and answers null.
KV_TOOL *Abandon(KV_SITE *site, KV_TOOL *tool, KV_TOOL *container, KV_PANEDLG *dialog) {
    if (container) {
        VXCloseAllToolTuners(site, container);
        VXDeleteTool(site, container);
    }
    if (tool) {
        VXCloseAllToolTuners(site, tool);
        VXDeleteTool(site, tool);
    }
    ReleasePaneDialog(dialog);
    return nullptr;
}

KV_TOOL *PlaceInPane(KV_SITE *site, KV_TOOL *tool, intptr_t creationData) {
    if (!tool)
        return nullptr;
    if (!VXGetRegToolIDNumber(site, kContainerName)) {
        VXSetErrorString(site, 0, kContainerTitle);
        VXErrorCode(site, kKvErrCreateToolNamed, "Toolinst.cpp", __LINE__, 0);
        return Abandon(site, tool, nullptr, nullptr);
    }
    KV_TOOL *container = VXCreateTool(site, kContainerName);
    if (!container)
        return Abandon(site, tool, nullptr, nullptr);
    const bool bigFont = VXGetProfileInt(site, "INTERFACE", "USEBIGFONT", 1) != 0;
    KV_PANEDLG *dialog = CreatePaneDialog(site, PaneFrameDescription(bigFont));
    if (!dialog) {
        VXErrorCode(site, kKvErrOutOfMemory, "Toolinst.cpp", __LINE__, 0);
        return Abandon(site, tool, container, nullptr);
    }
    int code = VXSetParameter(site, tool, kKvPaneParam, 0, &dialog);
    if (!code)
        code = VXSetParameter(site, container, kKvPaneParam, 0, &dialog);
    if (!code)
        code = VXSetParameter(site, container, kContainerToolParam, 0, &tool);
    if (code) {
        VXStoreErrorCode(site, code);
        return Abandon(site, tool, container, dialog);
    }
    VXOpenAllToolTuners(site, tool, 0, -1);
    VXOpenAllToolTuners(site, container, 0, -1);
    auto *keep = reinterpret_cast<QWidget *>(creationData);
    QWidget *window = ShowPaneDialog(dialog, VXGetActiveOLEFrameWnd(site), keep);
    if (!window) {
        VXErrorCode(site, kKvErrOutOfMemory, "Toolinst.cpp", __LINE__, 0);
        return Abandon(site, tool, container, dialog);
    }
    // The window keeps the container; the tool's parameter keeps the dialog.
    dialog->owner = container;
    ReleasePaneDialog(dialog);
    VXUpdateToolBar(site, 2);
    window->raise();
    return tool;
}

} // namespace instance_internal
} // namespace kvapi::panes

using namespace kvapi::panes::instance_internal;

extern "C" {

KVAPI_API KV_TOOL *VXCreateToolInstance(KV_SITE *site, const char *idName, intptr_t creationData) {
    const platform::WaitCursor wait;
    return PlaceInPane(site, VXCreateTool(site, idName), creationData);
}

KVAPI_API KV_TOOL *VXCreateToolInstanceByIDNumber(KV_SITE *site, int idNumber, intptr_t creationData) {
    const platform::WaitCursor wait;
    return PlaceInPane(site, VXCreateToolByIDNumber(site, idNumber), creationData);
}
}
