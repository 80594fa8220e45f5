#pragma once
// The list of a host's document windows at the end of its Window menu: up to six sections, items
// numbered with a mnemonic and an Alt (Alt+Shift above ten) digit, a check at each section's
// active window and a "More " item opening a chooser when a section has too many.
#include <kvapi.h>

extern "C" {
// flags bit 0: an MDI child. Ignored for a section above 5, no menu, no window or one listed.
KVAPI_API void VXWinMenu_AddWnd(KV_SITE *site, QWidget *window, uint32_t flags, int section);
// Negative when the window is not listed.
KVAPI_API int VXWinMenu_DeleteWnd(KV_SITE *site, QWidget *window);
KVAPI_API int VXWinMenu_SetActiveWnd(KV_SITE *site, QWidget *window);
KVAPI_API int VXWinMenu_CorrectName(KV_SITE *site, QWidget *window);
KVAPI_API void VXWinMenu_SetSectionName(KV_SITE *site, int section, const char *name);
KVAPI_API int VXWinMenu_GetMenuIDSection(KV_SITE *site, int commandId);
// 1 when the command was the library's and was carried out.
KVAPI_API int VXWinMenu_Command(KV_SITE *site, QWidget *owner, int commandId);
// 1 when the message was a window accelerator and the command was sent to the window.
KVAPI_API int VXWinMenu_TranslateAccelerator(KV_SITE *site, QWidget *window, const KV_MSG *message);
}
