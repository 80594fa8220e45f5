#pragma once
// The library's state per site, hung off KV_SITE::priv.
#include "error_handler.h"
#include "hook_list.h"
#include "tool_database.h"

#include <kvapi.h>

#include <memory>

namespace kvapi {

namespace panes {
struct PaneDlgList;
}
namespace winmenu {
class WinMenu;
std::shared_ptr<WinMenu> MakeWinMenu(intptr_t menu, uint16_t firstId, intptr_t firstPosition);
} // namespace winmenu

// The three values the host's window-menu callbacks gave at start.
struct WindowMenu {
    intptr_t first = 0;
    uint16_t second = 0;
    intptr_t third = 0;
};

} // namespace kvapi

struct KV_SITEPRIVATE {
    std::unique_ptr<kvapi::HookList> hooks;
    std::unique_ptr<kvapi::WindowMenu> windowMenu;
    std::unique_ptr<kvapi::ToolDatabase> tools;
    std::shared_ptr<kvapi::panes::PaneDlgList> panes;
    std::shared_ptr<kvapi::winmenu::WinMenu> winMenuList;
    std::unique_ptr<kvapi::ErrorHandler> errors;
};

namespace kvapi {

inline ErrorHandler *ErrorsOf(const KV_SITE *site) {
    if (ErrorHandler *own = ThreadErrorScope::Current(site))
        return own;
    return site->priv ? site->priv->errors.get() : nullptr;
}
inline HookList *HooksOf(const KV_SITE *site) {
    return site->priv ? site->priv->hooks.get() : nullptr;
}
inline ToolDatabase *ToolsOf(const KV_SITE *site) {
    return site->priv ? site->priv->tools.get() : nullptr;
}

// The route of every tool entry point's answer: recorded as the tool's, a tool's own error shown
// at once; a site without an error handler stands as 768.
int ReportToolAnswer(KV_SITE *site, KV_TOOL *tool, int code);

// Records an error with a string argument 0, for the library's own failures.
void RecordError(KV_SITE *site, int code, const char *source, int line, const char *argument = nullptr);

} // namespace kvapi
