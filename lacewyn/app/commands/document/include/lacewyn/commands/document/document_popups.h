#pragma once
// The document's pop-up menus (211 "Context Menu", 223 "Pen size", 224 "Pen shape", and the task
// bar's 256 "Clear", 151 "Draw", 254 "Fill", 125 and 203 "What view") and the
// standard colour dialog, as the program's document UI shows them. A pop-up answers the command
// chosen; the caller runs it, so it runs once.
#include <QPoint>

#include <cstdint>
#include <memory>
#include <vector>

class QMenu;
class QWidget;

namespace lacewyn {

class CommandTable;

struct PopupItem {
    int id = 0; // 0: a separator
    const char *text = nullptr;
    int submenu = 0; // a pop-up menu shown as this item's sub-menu
};

// The items of a pop-up menu; empty for an unknown id.
const std::vector<PopupItem> &DocumentPopupItems(int menuId);
// The menu with one action per item (its data the command id), enabled and checked as the
// table's rules say now; null for an unknown id.
std::unique_ptr<QMenu> BuildDocumentPopup(int menuId, const CommandTable *table);
// Shows the menu at a global point until it closes; answers the chosen command or 0.
int ExecDocumentPopup(int menuId, QPoint globalPos, const CommandTable *table);
// The standard colour dialog, colours as 0xRRGGBB; false when cancelled.
bool ChooseColorWithDialog(uint32_t initial, uint32_t *chosen, QWidget *parent);

} // namespace lacewyn
