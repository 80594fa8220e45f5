/*
 * Describes the three picture submenus as static data and shows one of them as a modal menu made
 * of the command table's own actions.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/picture/picture_popups.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/picture/picture_command_ids.h>

#include <QMenu>

namespace lacewyn {

using namespace picture_commands;

// The index into the outer array is the submenu number, and an empty item becomes a separator. An
// ampersand marks the letter Qt uses as the shortcut.
const std::vector<PictureMenuItem> &PicturePopupItems(int submenu) {
    static const std::vector<PictureMenuItem> menus[] = {
        {{kRotateLeft90, "&Left 90"},
         {kRotateRight90, "&Right 90"},
         {kRotateByDegree, "By &Degree..."},
         {},
         {kFlipHorizontal, "Flip &Horizontal"},
         {kFlipVertical, "Flip &Vertical"},
         {kFlipBoth, "Flip &Both"}},
        {{kLighter, "&Lighter"},
         {kDarker, "&Darker"},
         {kMoreContrast, "More &Contrast"},
         {kLessContrast, "Less C&ontrast"},
         {kSharpen, "Sha&rpen"},
         {kSmooth, "Smoot&h"},
         {},
         {kSmartTune, "&Smart Tune..."},
         {kPosterize, "&Posterize..."},
         {kReduceColors, "Red&uce Colors..."}},
        {{kCrop, "&Crop to Selection"}, {kResizePicture, "Re&size..."}},
    };
    static const std::vector<PictureMenuItem> none;
    // The range is checked before indexing; the static empty list lets a bad number still return a
    // valid reference.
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
    // The width is known only once the items are in. With the cursor at x 400 and a menu 120 wide,
    // the menu opens at 280 and ends at the cursor.
    if (rightAligned)
        globalPos.rx() -= menu.sizeHint().width();
    menu.exec(globalPos);
}

} // namespace lacewyn
