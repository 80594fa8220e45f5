/*
 * Runs the settings commands through the command table and checks what reaches the document, the
 * options and the fake user interface. The menu test covers both ways a choice can go: handled by
 * this group, or sent on to the main window. One test needs no chart at all and looks only at the
 * contents of the pop-up menus.
 */
#include "settings_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/document/document_popups.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <QMenu>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace settings_commands;

TEST_F(SettingsCommandsTest, EveryCommandHasOneRowAndOthersAreNotOurs) {
    Open();
    for (int id : RegisteredIds(commands->Registrations()))
        EXPECT_TRUE(table->State(id).present) << id;
    // kPen belongs to another group. Run has to refuse it rather than ignore it, because the
    // pop-up menus send a choice on only after that refusal.
    EXPECT_FALSE(commands->Run(kPen));
    EXPECT_FALSE(table->Has(kPen));
}

TEST_F(SettingsCommandsTest, TaskBarButtonsPopUpTheirMenusAndRunTheChoice) {
    Open();
    // The order matters: the fake notes the menu ids as they open, and the expected list below
    // follows this order.
    const std::pair<int, int> buttons[] = {{kClearPopup, IDR_CLEAR_MENU},
                                           {kDrawPopup, IDR_DRAW_MENU},
                                           {kFillPopup, IDR_FILL_MENU},
                                           {kDisplayPopup, IDR_DISPLAY_MENU},
                                           {kViewPopup, IDR_VIEW_MENU}};
    for (const auto &[button, menu] : buttons)
        Trigger(button);
    EXPECT_EQ(answering.menus, (std::vector<int>{256, 151, 254, 125, 203}));
    // The fake has answered 0 so far, meaning no choice, so five opened menus must not have sent a
    // command.
    EXPECT_TRUE(answering.commands.empty());
    // A command of this group runs here; any other goes to the main window.
    answering.menuAnswer = 33150;
    Trigger(kDrawPopup);
    // The command's offset from kStitchBarFirst is the kind, here 9, and it is handled without
    // going through the main window.
    EXPECT_EQ(doc->m_params.drawStitch, 9);
    answering.menuAnswer = kPen;
    Trigger(kDrawPopup);
    EXPECT_EQ(answering.commands, std::vector<int>{kPen});
}

TEST(SettingsPopups, MenusHoldTheirItemsAndTheDrawMenuItsSubMenus) {
    // Building a QMenu needs a widget application, and this test has no fixture to provide one.
    testing_support::WidgetApp app;
    const std::pair<int, std::vector<int>> menus[] = {
        {256, {kClearSelection, kEraser, kBackstitchEraser, kFrenchKnotEraser, kThread}},
        {254, {kFillSelection, kChangeThread, kSelectionByBlackwork}},
        {125, {kInitialPicture, kStitchPattern, kSymbolChart, kColorBlocks, kColorBlocksSymbols}},
        {203, {kStitchPattern, kSymbolChart, kColorBlocks, kColorBlocksSymbols}},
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
        // A separator counts as 1 and an ordinary action as 0, so the sum is the number of
        // separators.
        separators += action->isSeparator();
        if (QMenu *sub = action->menu()) {
            subMenus.push_back(sub->title());
            EXPECT_EQ(sub->actions().size(), sub->title() == "Pen Width" ? 10 : 2);
        }
    }
    EXPECT_EQ(subMenus, (std::vector<QString>{"Pen Width", "Pen Shape"}));
    EXPECT_EQ(separators, 3);
    EXPECT_EQ(draw->actions().front()->data().toInt(), kPen);
}

// Choosing a tool that is already active sets it back to 0, so each command is triggered twice.
// The second command therefore starts with no tool chosen.
TEST_F(SettingsCommandsTest, StitchInfoAndTextChooseTheirToolAndChosenTwiceReturnToNone) {
    Open();
    for (const auto &[command, tool] :
         {std::pair{kStitchInfo, TOOL_STITCH_INFO}, std::pair{kAddText, TOOL_TEXT}}) {
        Trigger(command);
        EXPECT_EQ(doc->m_nTool, tool);
        Trigger(command);
        EXPECT_EQ(doc->m_nTool, 0);
    }
}

TEST_F(SettingsCommandsTest, FlossColorsTakesTheListViewOnlyOnOk) {
    Open();
    prompts.chosenListView = 0;
    Trigger(kFlossColors);
    // The fake wrote 0 into the value it was given but answered false, so the option must still be
    // 1. This fails if the command passes the option itself instead of a copy.
    EXPECT_EQ(App().Options().colorsSelectionListView, 1);
    prompts.flossColorsOk = true;
    Trigger(kFlossColors);
    EXPECT_EQ(App().Options().colorsSelectionListView, 0);
    Trigger(kConvertingOptions);
    EXPECT_EQ(prompts.convertingOptions, 1);
}

} // namespace
} // namespace lacewyn
