#include <lacewyn/commands/document/document_popups.h>

#include <lacewyn/commands/command_table.h>

#include <QColorDialog>
#include <QMenu>

#include <map>

namespace lacewyn {

const std::vector<PopupItem> &DocumentPopupItems(int menuId) {
    static const std::map<int, std::vector<PopupItem>> menus = {
        {211,
         {{57643, "&Undo"},
          {57644, "&Redo"},
          {},
          {57635, "Cu&t"},
          {57634, "&Copy"},
          {57637, "&Paste"},
          {},
          {32840, "&Pen"},
          {32841, "&Line"},
          {32842, "&Rectangle"},
          {32843, "&Ellipse"},
          {32886, "&Backstitch"},
          {},
          {32892, "&Eraser"},
          {32893, "Backstitch Er&aser"}}},
        {223,
         {{32870, "&1 Stitch"},
          {32871, "&2 Stitches"},
          {32872, "&3 Stitches"},
          {32873, "&4 Stitches"},
          {32874, "&5 Stitches"},
          {32875, "&6 Stitches"},
          {32876, "&7 Stitches"},
          {32877, "&8 Stitches"},
          {32878, "&9 Stitches"},
          {32879, "1&0 Stitches"}}},
        {224, {{32880, "&Round"}, {32881, "&Square"}}},
        {256,
         {{32891, "Selection"},
          {32892, "Eraser"},
          {32893, "Back Stitch "},
          {33119, "&French Knot"},
          {32897, "Thread"}}},
        {151,
         {{32840, "Pen"},
          {32841, "Line"},
          {32842, "Rectangle"},
          {33112, "Filled Re&ctangle"},
          {32843, "Ellipse"},
          {33113, "Filled Ell&ipse"},
          {33133, "&Motif Brush..."},
          {},
          {33118, "&French Knot "},
          {},
          {32886, "Backstitch"},
          {33114, "&Double Backstitch"},
          {33115, "&Short Backstitch"},
          {33116, "Short Do&uble Backstitch"},
          {},
          {0, "Pen Width", 223},
          {0, "Pen Shape", 224}}},
        {254, {{32887, "Selection"}, {32888, "Change thread"}, {33132, "Selection by &Blackwork"}}},
        {125,
         {{32834, "Initial picture"},
          {32835, "Stitch pattern"},
          {32836, "Symbol chart"},
          {32869, "Color blocks"},
          {33056, "Colors block + symbols"}}},
        {203,
         {{32835, "Stitch pattern"},
          {32836, "Symbol chart"},
          {32869, "Color blocks"},
          {33056, "Colors blocks + symbols"}}},
    };
    static const std::vector<PopupItem> none;
    const auto found = menus.find(menuId);
    return found == menus.end() ? none : found->second;
}

std::unique_ptr<QMenu> BuildDocumentPopup(int menuId, const CommandTable *table) {
    const std::vector<PopupItem> &items = DocumentPopupItems(menuId);
    if (items.empty())
        return nullptr;
    auto menu = std::make_unique<QMenu>();
    for (const PopupItem &item : items) {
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
    return chosen ? chosen->data().toInt() : 0;
}

bool ChooseColorWithDialog(uint32_t initial, uint32_t *chosen, QWidget *parent) {
    const QColor colour = QColorDialog::getColor(QColor::fromRgb(initial & 0xFFFFFF), parent);
    if (!colour.isValid())
        return false;
    *chosen = colour.rgb() & 0xFFFFFF;
    return true;
}

} // namespace lacewyn
