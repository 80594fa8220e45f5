#pragma once
// The step bar's picture pop-ups: the "Rotate", "Filters" and "Size" submenus of the picture
// context menu 111, shown at the cursor with the command table's actions, so a chosen item runs
// once, through its rules.
#include <QPoint>

#include <vector>

namespace lacewyn {

class CommandTable;

inline constexpr int IDR_PICTURE_MENU = 111;

struct PictureMenuItem {
    int id = 0; // 0: a separator
    const char *text = nullptr;
};

// The items of submenu 0 (Rotate), 1 (Filters) or 2 (Size) of menu 111; empty for others.
const std::vector<PictureMenuItem> &PicturePopupItems(int submenu);
// Shows the submenu until it closes, its top-left corner at the point, or its top-right corner
// there when right-aligned; the chosen item's action runs its command.
void ShowPicturePopup(CommandTable &table, int submenu, QPoint globalPos, bool rightAligned);

} // namespace lacewyn
