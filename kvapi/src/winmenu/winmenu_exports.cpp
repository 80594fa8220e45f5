/*
 * Exported C functions that find the site's window-menu object and pass each call on to it. A site
 * without one is accepted everywhere: the call does nothing, or returns 0, or -1 where a section
 * is asked for.
 */
#include "site_private.h"
#include "win_menu.h"

#include <kvapi_winmenu.h>

using kvapi::winmenu::WinMenu;

namespace kvapi::winmenu {

// The menu arrives as an integer holding a QMenu pointer. The menu object does not own it.
std::shared_ptr<WinMenu> MakeWinMenu(intptr_t menu, uint16_t firstId, intptr_t firstPosition) {
    return std::make_shared<WinMenu>(reinterpret_cast<QMenu *>(menu), firstId, int(firstPosition));
}

} // namespace kvapi::winmenu

namespace {

WinMenu *MenuOf(KV_SITE *site) {
    // The raw pointer is borrowed; the site keeps the ownership.
    return site && site->priv ? site->priv->winMenuList.get() : nullptr;
}

} // namespace

extern "C" {

KVAPI_API void VXWinMenu_AddWnd(KV_SITE *site, QWidget *window, uint32_t flags, int section) {
    if (WinMenu *menu = MenuOf(site))
        menu->Add(window, flags, section);
}

KVAPI_API int VXWinMenu_DeleteWnd(KV_SITE *site, QWidget *window) {
    WinMenu *menu = MenuOf(site);
    // 0 stands for both a deleted window and a site without a menu object; -1 comes from Delete
    // for an unknown window.
    return menu ? menu->Delete(window) : 0;
}

KVAPI_API int VXWinMenu_SetActiveWnd(KV_SITE *site, QWidget *window) {
    WinMenu *menu = MenuOf(site);
    return menu ? menu->SetActive(window) : 0;
}

KVAPI_API int VXWinMenu_CorrectName(KV_SITE *site, QWidget *) {
    WinMenu *menu = MenuOf(site);
    if (!menu || !menu->HasMenu())
        return 0;
    // The window argument is unused, because a rebuild reads every listed window's title again.
    menu->Rebuild();
    return 1;
}

KVAPI_API void VXWinMenu_SetSectionName(KV_SITE *site, int section, const char *name) {
    if (WinMenu *menu = MenuOf(site))
        menu->SetSectionName(section, name);
}

KVAPI_API int VXWinMenu_GetMenuIDSection(KV_SITE *site, int commandId) {
    WinMenu *menu = MenuOf(site);
    return menu ? menu->SectionOfId(commandId) : -1;
}

KVAPI_API int VXWinMenu_Command(KV_SITE *site, QWidget *owner, int commandId) {
    WinMenu *menu = MenuOf(site);
    return menu ? menu->Command(owner, commandId) : 0;
}

KVAPI_API int VXWinMenu_TranslateAccelerator(KV_SITE *site, QWidget *window, const KV_MSG *message) {
    WinMenu *menu = MenuOf(site);
    // A null message counts as not translated.
    return menu && message ? menu->Accelerator(window, message->message, message->wParam) : 0;
}
}
