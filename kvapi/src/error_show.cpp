// Showing the pending error: the texts by code, the tool's say, the box or status-bar line.
#include "site_private.h"

#include <QApplication>

#include <cstring>
#include <optional>

namespace kvapi {
namespace {

enum : int { kHelpErrorReported = 6, kHelpInternalError = 10 };

// The cast gives null when there is no application object or only a non-widget one, and then no
// sound is made.
void Beep() {
    if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

constexpr int kToolNameSize = 51; // names in messages keep at most 50 characters

} // namespace

// For a tool registered as "#Insert_Tool" the menu name is looked up under the id read from its
// parameter 2, if that is not 0; otherwise toolId itself is used.
std::string ToolDisplayName(KV_SITE *site, int toolId, KV_TOOL *tool) {
    int id = toolId;
    char name[kToolNameSize] = {};
    if (tool && VXGetRegToolIDName(site, toolId, name, sizeof name) > 0 &&
        std::strcmp(name, "#Insert_Tool") == 0) {
        int32_t inserted = 0;
        if (VXGetParameter(site, tool, 2, 0, &inserted) == 0 && inserted)
            id = inserted;
    }
    // The buffer still holds the registered name. The result of the next call is not checked, so
    // clearing makes a call that writes nothing yield an empty name.
    std::memset(name, 0, sizeof name);
    VXGetRegToolMenuName(site, KvToolKey(id), kKvKeyNumber, name, sizeof name);
    std::string display;
    // Drops the menu's shortcut marks: "&Blur" becomes "Blur".
    for (const char *c = name; *c; ++c)
        if (*c != '&')
            display += *c;
    return display;
}

void ErrorHandler::ShowToolError(int helpCode, int textId, bool withDetail) {
    // A tool that answers its Help call has told the user itself.
    if (toolId_ && tool_ && AskTool(helpCode) != -1)
        return;
    // "UNKNOWN" stands in when there is no tool id or its menu name is missing or empty.
    std::string name = LibraryString(155);
    char menu[kToolNameSize] = {};
    if (toolId_ && VXGetRegToolMenuName(site_, KvToolKey(toolId_), kKvKeyNumber, menu, sizeof menu) > 0 &&
        menu[0])
        name = menu;
    const std::string detail = LocationDetail(code_, source_, line_);
    ShowBox(site_, FormatLibraryString(textId, name), withDetail ? detail.c_str() : nullptr, 0);
}

// Once an error is pending, each path ends in Clear, also when quiet_ or a silent code means
// nothing is displayed.
void ErrorHandler::Show() {
    if (!pending_)
        return;
    if (quiet_) {
        Clear();
        return;
    }
    switch (code_) {
    case 0:
    case kKvErrSilent:
    case kKvErrShown:
        break;
    case kKvErrUserAbort:
        Beep();
        if (KV_HOSTSTATUSBAR *bar = site_->statusBar; bar && statusSource_) {
            if (bar->table->SetSBMessage)
                bar->table->SetSBMessage(bar, statusSource_, LibraryString(158));
            if (bar->table->DeleteSBMessage)
                bar->table->DeleteSBMessage(bar, statusSource_, 1);
        }
        break;
    case kKvErrNotAcceptable:
        Beep();
        ShowToolError(kHelpErrorReported, 157, true);
        break;
    case kKvErrInTool:
        Beep();
        ShowToolError(kHelpInternalError, 156, false);
        break;
    default: {
        Beep();
        std::optional<std::string> name;
        // A tool's error shows its name and just "#code" as detail; without a tool the detail
        // gives the source and line.
        if (toolId_)
            name = ToolDisplayName(site_, toolId_, tool_);
        const std::string detail =
            toolId_ ? FormatLibraryString(154, code_) : LocationDetail(code_, source_, line_);
        ShowBox(site_, ErrorMessageText(code_, name, args_), detail.c_str(), 0);
        break;
    }
    }
    Clear();
}

// Only kKvErrInTool during private processing is shown at once; other answers go back to the
// caller as RecordToolAnswer gave them.
int ErrorHandler::ReportToolAnswer(KV_TOOL *tool, int toolId, int code) {
    const int inForce = RecordToolAnswer(tool, toolId, code);
    if (inForce != kKvErrInTool || !privateProcessing_)
        return inForce;
    StoreCode(inForce);
    Show();
    // Show displays nothing for kKvErrShown, so recording it keeps the same error from being
    // announced a second time.
    Record(kKvErrShown, "Errorhnd.cpp", __LINE__, false);
    return kKvErrShown;
}

} // namespace kvapi
