#include "settings_fixture.h"

#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <QMenu>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

TEST_F(SettingsCommandsTest, EveryCommandHasOneRowAndOthersAreNotOurs) {
    Open();
    for (int id : SettingsCommands::CommandIds())
        EXPECT_TRUE(table->State(id).present) << id;
    EXPECT_FALSE(commands->Run(32840));
    EXPECT_FALSE(table->Has(32840));
}

TEST_F(SettingsCommandsTest, TaskBarButtonsPopUpTheirMenusAndRunTheChoice) {
    Open();
    const std::pair<int, int> buttons[] = {{ID_POPUP_CLEAR, IDR_CLEAR_MENU},
                                           {ID_POPUP_DRAW, IDR_DRAW_MENU},
                                           {ID_POPUP_FILL, IDR_FILL_MENU},
                                           {ID_POPUP_DISPLAY, IDR_DISPLAY_MENU},
                                           {ID_POPUP_VIEW, IDR_VIEW_MENU}};
    for (const auto &[button, menu] : buttons)
        Trigger(button);
    EXPECT_EQ(answering.menus, (std::vector<int>{256, 151, 254, 125, 203}));
    EXPECT_TRUE(answering.commands.empty());
    // A command of this group runs here; any other goes to the main window.
    answering.menuAnswer = 33150;
    Trigger(ID_POPUP_DRAW);
    EXPECT_EQ(doc->m_params.drawStitch, 9);
    answering.menuAnswer = 32840;
    Trigger(ID_POPUP_DRAW);
    EXPECT_EQ(answering.commands, std::vector<int>{32840});
}

TEST(SettingsPopups, MenusHoldTheirItemsAndTheDrawMenuItsSubMenus) {
    testing_support::WidgetApp app;
    const std::pair<int, std::vector<int>> menus[] = {
        {256, {32891, 32892, 32893, 33119, 32897}},
        {254, {32887, 32888, 33132}},
        {125, {32834, 32835, 32836, 32869, 33056}},
        {203, {32835, 32836, 32869, 33056}},
    };
    for (const auto &[id, commands] : menus) {
        std::vector<int> ids;
        for (const PopupItem &item : DocumentPopupItems(id))
            ids.push_back(item.id);
        EXPECT_EQ(ids, commands) << id;
    }
    const std::unique_ptr<QMenu> draw = BuildDocumentPopup(151, nullptr);
    ASSERT_NE(draw, nullptr);
    std::vector<QString> subMenus;
    int separators = 0;
    for (QAction *action : draw->actions()) {
        separators += action->isSeparator();
        if (QMenu *sub = action->menu()) {
            subMenus.push_back(sub->title());
            EXPECT_EQ(sub->actions().size(), sub->title() == "Pen Width" ? 10 : 2);
        }
    }
    EXPECT_EQ(subMenus, (std::vector<QString>{"Pen Width", "Pen Shape"}));
    EXPECT_EQ(separators, 3);
    EXPECT_EQ(draw->actions().front()->data().toInt(), 32840);
}

TEST_F(SettingsCommandsTest, StitchInfoAndTextChooseTheirToolAndChosenTwiceReturnToNone) {
    Open();
    for (const auto &[command, tool] :
         {std::pair{ID_STITCH_INFO, TOOL_STITCH_INFO}, std::pair{ID_TEXT, TOOL_TEXT}}) {
        Trigger(command);
        EXPECT_EQ(doc->m_nTool, tool);
        Trigger(command);
        EXPECT_EQ(doc->m_nTool, 0);
    }
}

TEST_F(SettingsCommandsTest, FlossColorsTakesTheListViewOnlyOnOk) {
    Open();
    prompts.chosenListView = 0;
    Trigger(ID_FLOSS_COLORS);
    EXPECT_EQ(App().Options().colorsSelectionListView, 1);
    prompts.flossColorsOk = true;
    Trigger(ID_FLOSS_COLORS);
    EXPECT_EQ(App().Options().colorsSelectionListView, 0);
    Trigger(ID_CONVERTING_OPTIONS);
    EXPECT_EQ(prompts.convertingOptions, 1);
}

} // namespace
} // namespace lacewyn
