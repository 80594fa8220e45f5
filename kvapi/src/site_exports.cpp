// Building and freeing the library's state of a site.
#include "panes/pane_records.h"
#include "site_private.h"

#include <platform/kvctl/kvctl.h>
#include <platform/module/module.h>

#include <QGuiApplication>
#include <QScreen>
#include <mutex>

namespace kvapi {
namespace {

// The resolution stays at 96 when there is no GUI application or no primary screen.
struct LoadState {
    bool loaded = false;
    int dpiX = 96;
    int dpiY = 96;
};

// A shared library cannot refuse to load, so its load steps run at the first initialisation.
const LoadState &LibraryLoad() {
    static LoadState state;
    static std::once_flag once;
    // Concurrent first callers wait here until the one run is over, so none of them sees a
    // half-filled state. The address of an exported function identifies this library's own module.
    std::call_once(once, [] {
        state.loaded = platform::InitCustomClasses(platform::ModuleOfAddress(
                           reinterpret_cast<const void *>(&VXInitSitePrivateData))) != 0;
        if (auto *gui = qobject_cast<QGuiApplication *>(QCoreApplication::instance());
            gui && gui->primaryScreen()) {
            state.dpiX = qRound(gui->primaryScreen()->logicalDotsPerInchX());
            state.dpiY = qRound(gui->primaryScreen()->logicalDotsPerInchY());
        }
    });
    return state;
}

// A missing host menu or callback leaves its value at 0. The middle value is cut to 16 bits.
std::unique_ptr<WindowMenu> ReadWindowMenu(KV_SITE *site) {
    auto menu = std::make_unique<WindowMenu>();
    if (KV_HOSTWINMENU *host = site->winMenu) {
        menu->third = host->table->Value2 ? host->table->Value2(host) : 0;
        menu->second = static_cast<uint16_t>(host->table->Value1 ? host->table->Value1(host) : 0);
        menu->first = host->table->Value0 ? host->table->Value0(host) : 0;
    }
    return menu;
}

} // namespace

// Without an error handler the error is dropped. The argument is stored first so that it is in
// place when the error is recorded.
void RecordError(KV_SITE *site, int code, const char *source, int line, const char *argument) {
    ErrorHandler *errors = ErrorsOf(site);
    if (!errors)
        return;
    if (argument)
        errors->SetString(0, argument, false);
    errors->Record(code, source, line, false);
}

} // namespace kvapi

using namespace kvapi;

extern "C" {

KVAPI_API int VXInitSitePrivateData(KV_SITE *site) {
    if (!site || !LibraryLoad().loaded)
        return 0;
    site->priv = new (std::nothrow) KV_SITEPRIVATE;
    if (!site->priv)
        return 0;
    // The members are made in order of need: Start reports through ErrorsOf, which finds the
    // handler by way of site->priv, and the menu list takes the values just read.
    KV_SITEPRIVATE &priv = *site->priv;
    priv.hooks = std::make_unique<HookList>(site);
    priv.errors = std::make_unique<ErrorHandler>(site);
    priv.windowMenu = ReadWindowMenu(site);
    priv.winMenuList =
        winmenu::MakeWinMenu(priv.windowMenu->first, priv.windowMenu->second, priv.windowMenu->third);
    priv.panes = panes::MakePaneDlgList(site);
    priv.tools = std::make_unique<ToolDatabase>(site);
    // On failure only the tool database goes; the rest stays on the site until
    // VXFreeSitePrivateData, which copes with missing tools.
    if (!priv.tools->Start()) {
        priv.tools.reset();
        return 0;
    }
    return 1;
}

KVAPI_API void VXFreeSitePrivateData(KV_SITE *site) {
    if (!site || !site->priv)
        return;
    // Teardown runs in reverse order of creation. The explicit resets matter: left to the
    // destructor, the error handler would go first, being declared last. site->priv stays set
    // until the end so that the remaining parts can still be reached through the site.
    KV_SITEPRIVATE *priv = site->priv;
    panes::DestroyAllPaneDialogs(site);
    if (priv->tools) {
        priv->tools->Finish();
        priv->tools.reset();
    }
    priv->panes.reset();
    priv->winMenuList.reset();
    priv->windowMenu.reset();
    priv->errors.reset();
    priv->hooks.reset();
    delete priv;
    site->priv = nullptr;
}
}
