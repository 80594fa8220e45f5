#pragma once
// The program's menus as data: the main menu (102) the frame shows and the bar menu (199)
// whose pop-ups fill the skinned bars.
#include <lacewyn/appcontext.h>

#include <QString>

#include <vector>

class QMenu;
class QMenuBar;

namespace lacewyn {

class CommandTable;

// One menu entry: a command (id > 0), a separator (id 0, no text) or a pop-up (id 0 with items).
struct MenuEntry {
    int id = 0;
    const char *text = nullptr;
    std::vector<MenuEntry> items{};
};

const std::vector<MenuEntry> &MainMenu();

// Creates the action of every menu command with its menu text, so bars and keys that use an
// action first show the same text.
void CreateMenuActions(CommandTable &table);

// Fills bar with the main menu's pop-ups, each command as its table action; selectionItem
// (kSelectorBarItem or kSelect) is the look's selection item, placed where that look puts it. Every pop-up
// is watched by the table.
void BuildMainMenu(QMenuBar &bar, CommandTable &table, int selectionItem);

// Menu text without its key hint ("Select All\tCtrl+A" shows as "Select All"; the action's
// shortcut gives the hint).
QString MenuText(const char *text);

// The bar menu as the skinned bars read it.
BarMenu MakeBarMenu();

// Every command id of the main menu, pop-ups included, in menu order.
std::vector<int> MainMenuCommands();
// Every command of the menu bar now, in menu order.
std::vector<int> CommandsOf(const QMenuBar &bar);

} // namespace lacewyn
