// Help as the user meets it: Help Topics, F1 in a dialog, the context-help button and the pages
// the build made from the program; and the canvas and converting dialogs' own controls.
#include "program_fixture.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/settings/settings_command_ids.h>
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogs/canvas_dlg.h>
#include <lacewyn/dialogs/convert_opt_dlg.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_menu.h>
#include <lacewyn/help/help_requests.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/startup/program_help.h>

#include <kvapi.h>

#include <QFile>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <QToolBar>
#include <QToolButton>

#include <set>

namespace lacewyn::e2e {
namespace {

// Asks the running program for help in several ways and checks which page its window shows, then
// looks at the controls of the canvas and converting dialogs. Pages are files in the help folder
// beside the program, named by command or control id. HelpTest reads the window's title and text.
// Checks on a modal dialog run inside a NextModal handler, which must exist before the command
// that opens the dialog.
QString HelpFolder() {
    return QFileInfo(ProgramPath()).absolutePath() + QStringLiteral("/help/");
}

class HelpTest : public ProgramTest {
protected:
    // Records a failure if the window is missing or hidden, so each reading of its text or title
    // also checks that the user could see it.
    QTextBrowser &HelpWindow() const {
        QTextBrowser *window = Program().Help()->Window();
        EXPECT_NE(window, nullptr);
        EXPECT_TRUE(window && window->isVisible());
        return *window;
    }
    // Gives an empty title while there is no help window, so a comparison fails as a plain
    // mismatch.
    QString HelpTitle() const { return Program().Help()->Window() ? HelpWindow().windowTitle() : QString(); }
};

TEST_F(HelpTest, HelpTopicsOpensTheContentsMadeFromTheMenus) {
    ASSERT_TRUE(StartProgram());
    ASSERT_TRUE(Frame().Commands().State(kHelpTopics).enabled) << "the build installs the help pages";
    ASSERT_TRUE(RunCommand(kHelpTopics));
    EXPECT_EQ(HelpTitle(), QStringLiteral("Help Topics"));
    const QString contents = HelpWindow().toPlainText();
    for (const char *text : {"New Project", "Ctrl+N", "Converting Options...", "Help Topics"})
        EXPECT_TRUE(contents.contains(QString::fromLatin1(text))) << text;
}

TEST_F(HelpTest, F1InADialogShowsThatDialogsPage) {
    ASSERT_TRUE(StartProgram());
    NextModal press(
        [this](QWidget &modal) {
            // The key goes to the focused control, as a user's would, or to the dialog itself if
            // nothing in it has the focus.
            QWidget *focus = modal.focusWidget();
            QTest::keyClick(focus ? focus : &modal, Qt::Key_F1);
            EXPECT_EQ(HelpTitle(), QStringLiteral("Canvas Settings"));
            EXPECT_TRUE(HelpWindow().toPlainText().contains(QStringLiteral("Square stitch")));
            // The dialog's modal run must not block its page.
            EXPECT_EQ(HelpWindow().parentWidget(), &modal);
            QMetaObject::invokeMethod(&modal, "reject");
        },
        "lacewyn::CCanvasDlg");
    ASSERT_TRUE(RunCommand(kCanvasSettings));
    Settle();
    // The checks above sit in the handler and would be passed over silently if the dialog had not
    // opened.
    EXPECT_TRUE(press.Answered());
}

TEST_F(HelpTest, TheContextHelpButtonShowsThePageOfWhatIsClickedNext) {
    ASSERT_TRUE(StartProgram());
    QToolButton *create = nullptr;
    // A tool bar action carries its command id as data. Hidden bars are skipped because the button
    // found here must be one a user can click.
    for (QToolBar *bar : Frame().findChildren<QToolBar *>())
        if (bar->isVisible())
            for (QAction *action : bar->actions())
                if (action->data().toInt() == kNewProject)
                    create = qobject_cast<QToolButton *>(bar->widgetForAction(action));
    ASSERT_NE(create, nullptr) << "the standard look's main tool bar offers New";
    ASSERT_TRUE(RunCommand(kContextHelpButton));
    // The spy starts after the context-help command has run, so that command is not counted and
    // the expected count is 0.
    QSignalSpy ran(&Frame().Commands(), &CommandTable::commandRan);
    QTest::mouseClick(create, Qt::LeftButton);
    Settle();
    EXPECT_EQ(HelpTitle(), QStringLiteral("New Project"));
    EXPECT_EQ(ran.count(), 0) << "the click asked for help and ran nothing";
    // F1 in the main window: the contents.
    QTest::keyClick(&View(), Qt::Key_F1);
    EXPECT_EQ(HelpTitle(), QStringLiteral("Help Topics"));
}

// Every command a menu, tool bar or skinned bar offers, in both looks and every step, and every
// dialog's help id, lands on a page of its own.
TEST_F(HelpTest, EveryHelpIdTheProgramCallsHasAPage) {
    // The same command appears on several bars and in both looks; the set keeps each id once.
    std::set<int> ids;
    for (const int look : {kStandardLook, kSkinnedLook}) {
        ASSERT_TRUE(StartProgram({QStringLiteral("-nologo")}, look));
        for (int step : kStepCommands) {
            // The result is left unchecked: the step is run just to bring up its bars, whose
            // buttons are collected next.
            RunCommand(step);
            Settle();
            for (const CMyDialogBar *bar : Frame().findChildren<CMyDialogBar *>())
                for (const QWidget *button : bar->findChildren<QWidget *>())
                    if (ControlId(button) > 0)
                        ids.insert(ControlId(button));
        }
        if (QMenuBar *menu = Frame().menuBar())
            for (int id : CommandsOf(*menu))
                ids.insert(id);
        for (const QToolBar *bar : Frame().findChildren<QToolBar *>())
            for (const QAction *action : bar->actions())
                if (action->data().toInt() > 0)
                    ids.insert(action->data().toInt());
        // Ends this look's program before the next pass starts the other one. The ids are plain
        // numbers and outlive it.
        EndProgram();
    }
    // Guards the check below, which an empty or nearly empty set would pass without proving
    // anything.
    ASSERT_GT(ids.size(), 100u);
    QStringList missing;
    // Id 123 needs the file 123.html. The missing ids are gathered first, so one run reports them
    // all.
    for (int id : ids)
        if (!QFile::exists(HelpFolder() + QStringLiteral("%1.html").arg(id)))
            missing << QString::number(id);
    EXPECT_TRUE(missing.isEmpty()) << missing.join(u' ').toStdString();
}

TEST_F(HelpTest, TheCanvasDialogShowsTheKitsCanvasCombos) {
    ASSERT_TRUE(StartProgram());
    NextModal look(
        [](QWidget &modal) {
            auto &dialog = static_cast<CCanvasDlg &>(modal);
            EXPECT_EQ(dialog.findChildren<CCanvasCmb *>().size(), 1);
            EXPECT_EQ(dialog.findChildren<CCanvColoCmb *>().size(), 1);
            // The colour value is packed with red in the low byte, then green, then blue: 0x80C0FF
            // is red 255, green 192, blue 128. The canvas kinds must be tinted with that same
            // colour.
            const long chosen = dialog.ColorList().GetColorValue(dialog.ColorList().currentIndex());
            const CCanvasCmb &kinds = dialog.KindList();
            EXPECT_EQ(QColor(kinds.TintRed(), kinds.TintGreen(), kinds.TintBlue()),
                      QColor(int(chosen & 0xFF), int(chosen >> 8 & 0xFF), int(chosen >> 16 & 0xFF)));
            EXPECT_TRUE(kinds.ItemPicture(0).has_value());
            QMetaObject::invokeMethod(&modal, "reject");
        },
        "lacewyn::CCanvasDlg");
    ASSERT_TRUE(RunCommand(kCanvasSettings));
    Settle();
    EXPECT_TRUE(look.Answered());
}

// Hand drawing can be chosen exactly when its tool is registered (linflt beside the program).
TEST_F(HelpTest, HandDrawingCanBeChosenOnlyWithItsFilter) {
    ASSERT_TRUE(StartProgram());
    // An id above 0 means the tool is registered. The test compares the dialog with this state, so
    // it holds with or without the plug-in.
    const bool registered = VXGetRegToolIDNumber(App().ToolSite(), kHandDrawingTool) > 0;
    QImage picture(24, 16, QImage::Format_RGB32);
    picture.fill(Qt::darkYellow);
    OpenPicture(WritePicture(QStringLiteral("plain.png"), picture));
    NextModal look(
        [registered](QWidget &modal) {
            auto &dialog = static_cast<CConvertOptDlg &>(modal);
            EXPECT_EQ(dialog.HandDraw().isEnabled(), registered);
            // The box starts unchecked in either case, even when it can be chosen.
            EXPECT_FALSE(dialog.HandDraw().GetCheck());
            QMetaObject::invokeMethod(&modal, "reject");
        },
        "lacewyn::CConvertOptDlg");
    ASSERT_TRUE(RunCommand(kConvertingOptions));
    Settle();
    // Confirms that the dialog opened and the handler's checks were made.
    EXPECT_TRUE(look.Answered());
}

} // namespace
} // namespace lacewyn::e2e
