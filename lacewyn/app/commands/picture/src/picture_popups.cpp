#include <lacewyn/commands/picture/picture_popups.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/picture/picture_command_ids.h>

#include <QMenu>

namespace lacewyn {

using namespace picture_commands;

const std::vector<PictureMenuItem> &PicturePopupItems(int submenu) {
    static const std::vector<PictureMenuItem> menus[] = {
        {{ID_ROTATE_LEFT_90, "&Left 90"},
         {ID_ROTATE_RIGHT_90, "&Right 90"},
         {ID_ROTATE_BY_DEGREE, "By &Degree..."},
         {},
         {ID_FLIP_HORIZONTAL, "Flip &Horizontal"},
         {ID_FLIP_VERTICAL, "Flip &Vertical"},
         {ID_FLIP_BOTH, "Flip &Both"}},
        {{ID_LIGHTER, "&Lighter"},
         {ID_DARKER, "&Darker"},
         {ID_MORE_CONTRAST, "More &Contrast"},
         {ID_LESS_CONTRAST, "Less C&ontrast"},
         {ID_SHARPEN, "Sha&rpen"},
         {ID_SMOOTH, "Smoot&h"},
         {},
         {ID_SMART_TUNE, "&Smart Tune..."},
         {ID_POSTERIZE, "&Posterize..."},
         {ID_REDUCE_COLORS, "Red&uce Colors..."}},
        {{ID_CROP, "&Crop to Selection"}, {ID_RESIZE, "Re&size..."}},
    };
    static const std::vector<PictureMenuItem> none;
    return submenu >= 0 && submenu < static_cast<int>(std::size(menus)) ? menus[submenu] : none;
}

void ShowPicturePopup(CommandTable &table, int submenu, QPoint globalPos, bool rightAligned) {
    const std::vector<PictureMenuItem> &items = PicturePopupItems(submenu);
    if (items.empty())
        return;
    QMenu menu;
    for (const PictureMenuItem &item : items) {
        if (item.id)
            menu.addAction(table.Action(item.id, QString::fromLatin1(item.text)));
        else
            menu.addSeparator();
    }
    table.UpdateMenu(menu);
    if (rightAligned)
        globalPos.rx() -= menu.sizeHint().width();
    menu.exec(globalPos);
}

} // namespace lacewyn
