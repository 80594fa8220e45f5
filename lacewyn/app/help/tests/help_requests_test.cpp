// Help requests of the main frame: the filter's answers, what a click in context-help mode asks
// about, the keys, and the help commands.
#include "testing/test_appcontext.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/help/help_requests.h>
#include <lacewyn/startup/program_help.h>

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// Each row pairs a request value with the expected answer. An empty optional means the request is
// dropped, while 0 is a real answer that leads to the contents, so the two must stay distinct.
TEST(HelpRequests, TheFrameFilterDropsBarsAndNamesPages) {
    const struct {
        unsigned data;
        std::optional<int> helpId;
    } cases[] = {
        {kHelpControlBase + kTaskBar, std::nullopt},
        {kHelpControlBase + kStepBar, std::nullopt},
        {kHelpControlBase + kStatusBar, std::nullopt},
        {kHelpControlBase + 1102, std::nullopt}, // any other control
        {0x30001, std::nullopt},
        {0x7FFFF, std::nullopt},
        {kHelpResourceBase + 102, 0}, // the main frame: the contents
        {kHelpResourceBase + 129, 129},
        {kHelpCommandBase + kNewProject, kNewProject},
        {0, 0},
    };
    // The value is printed in hex so that a failing row can be told by its base and id.
    for (const auto &c : cases)
        EXPECT_EQ(FilterHelpRequest(c.data), c.helpId) << std::hex << c.data;
}

// The widget tests run in the Fusion application of help_pages_test.cpp.
class HelpClickTest : public testing::Test {
protected:
    // Declared before current_, which is built from it and must be destroyed first.
    TestAppContext app_;
    ScopedApp current_{app_};
};

TEST_F(HelpClickTest, AClickAsksAboutTheCommandDialogOrBarUnderIt) {
    QWidget frame;
    CTmHelpDlg dialog(129);
    auto *inDialog = new QPushButton(QStringLiteral("OK"), &dialog);
    CMyDialogBar bar(&frame);
    SetControlId(&bar, kStepBar);
    auto *help = new QPushButton(&bar);
    SetControlId(help, kContextHelpButton);
    QMenu menu;
    QAction *create = menu.addAction(QStringLiteral("New Project"));
    create->setData(kNewProject);
    // The menu is never shown, so it gets its size by hand before actionGeometry is asked where
    // the entry lies.
    menu.adjustSize();

    // The button carries no control id, so the answer is that of the dialog around it, the same as
    // for the dialog itself.
    EXPECT_EQ(HelpRequestAt(inDialog, {}), kHelpResourceBase + 129);
    EXPECT_EQ(HelpRequestAt(&dialog, {}), kHelpResourceBase + 129);
    // A control with an id inside a bar is asked about as a command, whereas the bar's own id goes
    // on the control base, which the filter drops.
    EXPECT_EQ(HelpRequestAt(help, {}), kHelpCommandBase + kContextHelpButton);
    EXPECT_EQ(HelpRequestAt(&bar, {}), kHelpControlBase + kStepBar);
    EXPECT_EQ(HelpRequestAt(&frame, {}), kHelpResourceBase + kMainFrameResource);
    // A menu is one widget with several entries, so the position has to pick the entry; the calls
    // above pass a default point.
    EXPECT_EQ(HelpRequestAt(&menu, menu.mapToGlobal(menu.actionGeometry(create).center())),
              kHelpCommandBase + kNewProject);
}

TEST_F(HelpClickTest, ContextHelpModeShowsTheHelpOfTheNextClick) {
    QWidget frame;
    auto *step = new CMyDialogBar(&frame);
    SetControlId(step, kStepBar);
    auto *button = new QPushButton(step);
    SetControlId(button, kCanvasSettings);
    auto *view = new QWidget(&frame);
    frame.resize(200, 200);
    step->setGeometry(0, 0, 200, 40);
    button->setGeometry(0, 0, 30, 30);
    view->setGeometry(0, 50, 200, 150);
    frame.show();
    std::vector<int> shown;
    // The callback records each page id instead of showing a page, so dropped requests are visible
    // as missing entries.
    ContextHelp help(frame, [&](int id) { shown.push_back(id); });

    QSignalSpy commands(step, &CMyDialogBar::command);
    help.Enter();
    EXPECT_TRUE(help.Active());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(help.Active());
    EXPECT_EQ(commands.count(), 0) << "the click asked for help and ran nothing";
    help.Enter();
    // x 150 is inside the bar, which is 200 wide, but right of the button, which ends at 30.
    QTest::mouseClick(step, Qt::LeftButton, {}, QPoint(150, 20)); // the bar itself: dropped
    help.Enter();
    QTest::keyClick(view, Qt::Key_Escape);
    EXPECT_FALSE(help.Active());
    QTest::keyClick(view, Qt::Key_F1);
    QTest::keyClick(view, Qt::Key_F1, Qt::ShiftModifier);
    EXPECT_TRUE(help.Active());
    QTest::mouseClick(view, Qt::LeftButton);
    // The entries come from the click on the button, the plain F1 and the click on the view, which
    // counts as the main frame. The click on the bar and the Escape add nothing.
    EXPECT_EQ(shown, (std::vector<int>{kCanvasSettings, 0, 0}));
}

TEST_F(HelpClickTest, HelpCommandsAreEnabledWhilePagesExist) {
    QWidget frame;
    CommandTable table;
    std::vector<int> shown;
    ContextHelp help(frame, [&](int id) { shown.push_back(id); });
    bool installed = false;
    // The lambda captures installed by reference, so setting it later changes the command states
    // without registering again.
    RegisterHelpCommands(table, help, [&] { return installed; });
    for (int id : {kContextHelpButton, kContextHelp, kHelp, kHelpTopics, kDefaultHelp})
        EXPECT_FALSE(table.State(id).enabled) << id;
    installed = true;
    EXPECT_TRUE(table.Run(kHelpTopics));
    EXPECT_TRUE(table.Run(kDefaultHelp));
    EXPECT_TRUE(table.Run(kHelp)); // no dialog is active: the main frame's help, the contents
    EXPECT_EQ(shown, (std::vector<int>{0, 0, 0}));
    EXPECT_TRUE(table.Run(kContextHelpButton));
    EXPECT_TRUE(help.Active());
    // Leaves the mode first; otherwise the last check would pass even if kContextHelp did nothing.
    QTest::keyClick(&frame, Qt::Key_Escape);
    EXPECT_TRUE(table.Run(kContextHelp));
    EXPECT_TRUE(help.Active());
}

} // namespace
} // namespace lacewyn
