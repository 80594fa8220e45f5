/*
 * Turns fixed tables of commands into Qt pop-up menus and reports which command the user picked. A
 * numeric menu id selects a table; the builder walks it, nests submenus by calling itself with
 * their ids, and takes each item's enabled and checked state from an optional command table. The
 * id stored in an action is what comes back once the menu closes, with 0 meaning that nothing was
 * chosen. A separate helper asks for a colour through the Qt dialog.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_popups.h>

#include <lacewyn/commands/command_table.h>

#include <QColorDialog>
#include <QMenu>

#include <map>

namespace lacewyn {

// The tables are built on the first call and never change, so callers may keep the returned
// reference. An entry with neither id nor submenu is a separator; one with a submenu id opens
// another table, as 151 does with 223 and 224. An ampersand marks the keyboard mnemonic: "1&0
// Stitches" uses 0 because "&1 Stitch" already has 1.
const std::vector<PopupItem> &DocumentPopupItems(int menuId) {
    static const std::map<int, std::vector<PopupItem>> menus = {
        {211,
         {{kUndo, "&Undo"},
          {kRedo, "&Redo"},
          {},
          {kCut, "Cu&t"},
          {kCopy, "&Copy"},
          {kPaste, "&Paste"},
          {},
          {kPen, "&Pen"},
          {kLine, "&Line"},
          {kRectangle, "&Rectangle"},
          {kEllipse, "&Ellipse"},
          {kBackstitch, "&Backstitch"},
          {},
          {kEraser, "&Eraser"},
          {kBackstitchEraser, "Backstitch Er&aser"}}},
        {223,
         {{kPenWidth1, "&1 Stitch"},
          {kPenWidth2, "&2 Stitches"},
          {kPenWidth3, "&3 Stitches"},
          {kPenWidth4, "&4 Stitches"},
          {kPenWidth5, "&5 Stitches"},
          {kPenWidth6, "&6 Stitches"},
          {kPenWidth7, "&7 Stitches"},
          {kPenWidth8, "&8 Stitches"},
          {kPenWidth9, "&9 Stitches"},
          {kPenWidth10, "1&0 Stitches"}}},
        {224, {{kPenRound, "&Round"}, {kPenSquare, "&Square"}}},
        {256,
         {{kClearSelection, "Selection"},
          {kEraser, "Eraser"},
          {kBackstitchEraser, "Back Stitch "},
          {kFrenchKnotEraser, "&French Knot"},
          {kThread, "Thread"}}},
        {151,
         {{kPen, "Pen"},
          {kLine, "Line"},
          {kRectangle, "Rectangle"},
          {kFilledRectangle, "Filled Re&ctangle"},
          {kEllipse, "Ellipse"},
          {kFilledEllipse, "Filled Ell&ipse"},
          {kMotifBrush, "&Motif Brush..."},
          {},
          {kFrenchKnot, "&French Knot "},
          {},
          {kBackstitch, "Backstitch"},
          {kDoubleBackstitch, "&Double Backstitch"},
          {kShortBackstitch, "&Short Backstitch"},
          {kShortDoubleBackstitch, "Short Do&uble Backstitch"},
          {},
          {0, "Pen Width", 223},
          {0, "Pen Shape", 224}}},
        {254,
         {{kFillSelection, "Selection"},
          {kChangeThread, "Change thread"},
          {kSelectionByBlackwork, "Selection by &Blackwork"}}},
        {125,
         {{kInitialPicture, "Initial picture"},
          {kStitchPattern, "Stitch pattern"},
          {kSymbolChart, "Symbol chart"},
          {kColorBlocks, "Color blocks"},
          {kColorBlocksSymbols, "Colors block + symbols"}}},
        {203,
         {{kStitchPattern, "Stitch pattern"},
          {kSymbolChart, "Symbol chart"},
          {kColorBlocks, "Color blocks"},
          {kColorBlocksSymbols, "Colors blocks + symbols"}}},
    };
    static const std::vector<PopupItem> none;
    const auto found = menus.find(menuId);
    // Both branches are lvalues of the same const type, so this yields a reference to a stored
    // list, not to a temporary.
    return found == menus.end() ? none : found->second;
}

std::unique_ptr<QMenu> BuildDocumentPopup(int menuId, const CommandTable *table) {
    const std::vector<PopupItem> &items = DocumentPopupItems(menuId);
    if (items.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (const PopupItem &item : items) {
        // Tested before the id, because submenu rows carry id 0 too and would otherwise become
        // separators. The submenu id must name a table with items, since the result is used
        // without a null test.
        if (item.submenu) {
            // Owned by the menu, keeping its pop-up window flags.
            QMenu *sub = BuildDocumentPopup(item.submenu, table).release();
            sub->setTitle(QString::fromLatin1(item.text));
            sub->setParent(menu.get(), sub->windowFlags());
            menu->addMenu(sub);
            continue;
        }
        if (!item.id) {
            menu->addSeparator();
            continue;
        }
        QAction *action = menu->addAction(QString::fromLatin1(item.text));
        action->setData(item.id);
        const CommandState state = table ? table->State(item.id) : CommandState{true, true, false, false};
        action->setEnabled(state.enabled);
        action->setCheckable(state.checkable);
        action->setChecked(state.checked);
    }
    return menu;
}

int ExecDocumentPopup(int menuId, QPoint globalPos, const CommandTable *table) {
    const std::unique_ptr<QMenu> menu = BuildDocumentPopup(menuId, table);
    if (!menu)
        return 0;
    const QAction *chosen = menu->exec(globalPos);
    // exec also returns actions picked inside a submenu, and null when the menu is dismissed. The
    // id is read while the menu still owns the action.
    return chosen ? chosen->data().toInt() : 0;
}

// Colours travel as 0xRRGGBB. QColor::rgb adds an alpha byte, so 0xFF102030 is masked to 0x102030.
// On cancel the dialog gives an invalid colour and *chosen keeps its value.
bool ChooseColorWithDialog(uint32_t initial, uint32_t *chosen, QWidget *parent) {
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFF), parent);
    if (!colour.isValid())
        return false;
    *chosen = colour.rgb() & 0xFFFFFF;
    return true;
}

} // namespace lacewyn
