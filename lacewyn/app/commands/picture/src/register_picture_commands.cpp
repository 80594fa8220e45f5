/*
 * Points the commands' pop-ups at the table's menus, then registers every row; the pop-up handler
 * keeps a reference to the table, which must therefore outlive it.
 */
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/picture/picture_commands.h>
#include <lacewyn/commands/picture/picture_popups.h>

namespace lacewyn {

void RegisterPictureCommands(CommandTable &table, PictureCommands &commands) {
    commands.SetPopupMenu([&table](int submenu, QPoint at, bool rightAligned) {
        ShowPicturePopup(table, submenu, at, rightAligned);
    });
    RegisterCommands(table, commands.Registrations());
}

} // namespace lacewyn
