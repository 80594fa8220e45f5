// The application's own commands: look toggles and their rules, graphic mode with restart, new
// and open project, the projects folder prompts and the sample disc.
#include "startup_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>

namespace lacewyn::test {
namespace {

// Runs the commands against a started application whose dialogs are replaced by lambdas. These
// read the fixture's members when called, so a test can change the answers after SetUp() and look
// up what was asked.
class ApplicationCommandsTest : public StartupTest {
protected:
    void SetUp() override {
        // Written before Start() so that the application reads it; look 0 is one in which the
        // menu, animation and graphics options are enabled.
        WriteProfile("[INTERFACE]\nWININTERFACE=0\n");
        ASSERT_TRUE(Start());
        services_.graphicMode = [this](QWidget *, int) { return chosenMode_; };
        services_.newGridWizard = [this](CLacewyn40Doc &) { ++wizards_; };
        services_.fileDialog = [this](QWidget *, const QString &title, const QString &folder, const QString &,
                                      const QStringList &filters, bool, unsigned) -> std::optional<QString> {
            dialogTitles_ << title;
            dialogFolders_ << folder;
            lastFilters_ = filters;
            return chosenFile_;
        };
        services_.opticalVolumes = [this] { return volumes_; };
        // Made last, from services that are already filled in.
        commands_ = std::make_unique<ApplicationCommands>(*app_, services_);
    }
    AppOptions &Options() { return context_->Options(); }
    // Reads the stored profile instead of the options in memory, so tests can tell a changed mode
    // from a saved one. A missing key gives an empty string.
    static QString StoredGraphicMode() {
        return QSettings(ProfilePath(), QSettings::IniFormat).value("INTERFACE/GraphicMode").toString();
    }

    AppCommandServices services_;
    std::unique_ptr<ApplicationCommands> commands_;
    // The mode the dialog stub returns. The options start at 1, as the Cancel test shows, so
    // choosing 0 is a real change.
    std::optional<int> chosenMode_ = 0;
    // Empty stands for a cancelled file dialog.
    std::optional<QString> chosenFile_;
    QStringList volumes_;
    QStringList dialogTitles_;
    QStringList dialogFolders_;
    QStringList lastFilters_;
    int wizards_ = 0;
};

// One toggle: the command, the two options before it and the two expected after it.
struct LookCase {
    int command;
    int menu, graph; // before
    int menuAfter, graphAfter;
};

TEST_F(ApplicationCommandsTest, MenuAndGraphicBarsAreNeverBothOff) {
    // Switching off the only bar that is on brings up the other: menu 1 and graph 0 become 0 and
    // 1. With both on, only the toggled one goes off, and switching one on leaves the other alone.
    const LookCase cases[] = {
        {kShowMenu, 1, 0, 0, 1},     {kShowMenu, 1, 1, 0, 1},     {kShowMenu, 0, 1, 1, 1},
        {kShowGraphics, 0, 1, 1, 0}, {kShowGraphics, 1, 1, 1, 0}, {kShowGraphics, 1, 0, 1, 1},
    };
    for (const LookCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.command << " " << c.menu << c.graph);
        Options().menu = c.menu;
        Options().graph = c.graph;
        // Compared as a difference, since the count runs on through the cases; one command must
        // give one update even when it changes both options.
        const int updates = frame_->interfaceUpdates;
        EXPECT_TRUE(commands_->Execute(c.command));
        EXPECT_EQ(Options().menu, c.menuAfter);
        EXPECT_EQ(Options().graph, c.graphAfter);
        EXPECT_EQ(frame_->interfaceUpdates, updates + 1);
    }
}

TEST_F(ApplicationCommandsTest, TheStandardLookGreysTheSkinnedLookOptions) {
    // Checked before the switch as well, so the later greying is known to come from the look.
    for (int command : {kShowMenu, kUseAnimations, kShowGraphics})
        EXPECT_TRUE(commands_->State(command).enabled) << command;
    EXPECT_TRUE(commands_->Execute(kStandardWindows));
    EXPECT_EQ(Options().winInterface, kStandardLook);
    EXPECT_TRUE(commands_->State(kStandardWindows).checked);
    for (int command : {kShowMenu, kUseAnimations, kShowGraphics}) {
        EXPECT_FALSE(commands_->State(command).enabled) << command;
        // A disabled command must also refuse to run, not merely look grey.
        EXPECT_FALSE(commands_->Execute(command)) << command;
    }
}

TEST_F(ApplicationCommandsTest, TogglesFlipTheirOptionAndCheckMark) {
    const std::pair<int, int AppOptions::*> toggles[] = {
        {kAutoSave, &AppOptions::autosave},
        {kFastMove, &AppOptions::fastMove},
        {kUseAnimations, &AppOptions::animation},
    };
    for (const auto &[command, member] : toggles) {
        const int before = Options().*member;
        EXPECT_TRUE(commands_->Execute(command));
        // Any nonzero value counts as on, and a toggle stores exactly 0 or 1.
        EXPECT_EQ(Options().*member, before ? 0 : 1);
        EXPECT_EQ(commands_->State(command).checked, Options().*member != 0);
    }
}

TEST_F(ApplicationCommandsTest, CommandsWhoseDialogsAreMissingAreDisabled) {
    // An empty set of services: commands that depend on a missing dialog must report that they did
    // not run.
    ApplicationCommands bare(*app_, {});
    for (int command : {kOptions, kColorCorrection, kBrandsManager, kGraphicMode, kCheckUpdates})
        EXPECT_FALSE(bare.Execute(command)) << command;
    EXPECT_TRUE(AppCommandServices::Program().about != nullptr);
}

TEST_F(ApplicationCommandsTest, GraphicModeYesWritesAtOnceAndRestartsOnlyOnceTheExitProceeds) {
    // The answer is arranged before the command, because the message box opens inside Execute().
    AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(commands_->Execute(kGraphicMode));
    EXPECT_EQ(Options().graphicMode, 0);
    // Already stored here, before ExitInstance() has run.
    EXPECT_EQ(StoredGraphicMode(), "0");
    EXPECT_TRUE(app_->ExitRequested());
    // Requesting the exit must not start the new process yet; that happens only after the event
    // loop has ended and ExitInstance() has run.
    EXPECT_TRUE(restarts_.empty());
    QApplication::exec();
    app_->ExitInstance();
    EXPECT_EQ(restarts_.size(), 1u);
}

TEST_F(ApplicationCommandsTest, GraphicModeYesWithTheExitRefusedActsAsNo) {
    // Makes the frame refuse to close, as when the user cancels the save question.
    frame_->saveModifiedAnswer = false;
    AnswerNextMessageBox(QMessageBox::Yes);
    EXPECT_TRUE(commands_->Execute(kGraphicMode));
    // The chosen mode is kept although the exit was refused; only the exit and the restart are
    // dropped.
    EXPECT_EQ(Options().graphicMode, 0);
    EXPECT_FALSE(app_->ExitRequested());
    app_->ExitInstance();
    EXPECT_TRUE(restarts_.empty());
}

TEST_F(ApplicationCommandsTest, GraphicModeNoKeepsTheModeForTheExitAndCancelChangesNothing) {
    // Cancel comes first, while the mode is still 1, so that the change made by No afterwards can
    // be seen.
    AnswerNextMessageBox(QMessageBox::Cancel);
    commands_->Execute(kGraphicMode);
    EXPECT_EQ(Options().graphicMode, 1);
    AnswerNextMessageBox(QMessageBox::No);
    commands_->Execute(kGraphicMode);
    EXPECT_EQ(Options().graphicMode, 0);
    // With No, the choice lives only in the options until ExitInstance() writes it to the profile.
    EXPECT_EQ(StoredGraphicMode(), "");
    EXPECT_FALSE(app_->ExitRequested());
    app_->ExitInstance();
    EXPECT_EQ(StoredGraphicMode(), "0");
    EXPECT_TRUE(restarts_.empty());
}

TEST_F(ApplicationCommandsTest, NewProjectRunsTheGridWizardOnlyOnANewDocument) {
    // A path and a modified mark make it visible whether the old document was kept or replaced.
    app_->Document()->SetPathName(root_.filePath("old.cse"));
    app_->Document()->SetModifiedFlag(true);
    frame_->saveModifiedAnswer = false;
    // True although the frame refuses: the command was handled, and only its effect is missing.
    EXPECT_TRUE(commands_->Execute(kNewProject));
    EXPECT_EQ(wizards_, 0);
    EXPECT_EQ(app_->Document()->GetPathName(), root_.filePath("old.cse"));
    frame_->saveModifiedAnswer = true;
    EXPECT_TRUE(commands_->Execute(kNewProject));
    EXPECT_EQ(wizards_, 1);
    EXPECT_TRUE(app_->Document()->GetPathName().isEmpty());
    EXPECT_FALSE(app_->Document()->IsModified());
}

TEST_F(ApplicationCommandsTest, OpeningAProjectMovesTheProjectsFolderAndCancelKeepsIt) {
    const QString projects = context_->ProjectsFolder();
    chosenFile_.reset();
    EXPECT_TRUE(commands_->Execute(kOpenProject));
    EXPECT_EQ(context_->ProjectsFolder(), projects);
    // Must hold before first() is used, which is not allowed on an empty list.
    ASSERT_EQ(dialogFolders_.size(), 1);
    EXPECT_EQ(dialogFolders_.first(), projects);
    EXPECT_EQ(dialogTitles_.first(), "Open");
    EXPECT_EQ(lastFilters_, (QStringList{"Stitch Projects (*.cse *.CSE)", "All Files (*)"}));

    QDir().mkpath(root_.filePath("elsewhere"));
    const QString project = root_.filePath("elsewhere/rose.cse");
    // A real project file is saved so that the open below has something to load.
    SaveEmptyProject(project);
    chosenFile_ = project;
    EXPECT_TRUE(commands_->PromptOpenProject());
    EXPECT_EQ(app_->Document()->GetPathName(), project);
    EXPECT_EQ(context_->ProjectsFolder(), root_.filePath("elsewhere"));
    QString name;
    // The save prompt must start in the folder of the project just opened, which shows that the
    // move applies to both prompts.
    commands_->DoPromptFileName(name, kSaveProjectTitle, 0, false);
    EXPECT_EQ(dialogFolders_.last(), root_.filePath("elsewhere"));
}

TEST_F(ApplicationCommandsTest, TheSampleDiscIsAskedForUntilCancelAndFoundOnAMountedDisc) {
    // Cancel at the question ends the search, so no file dialog may have appeared.
    AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(commands_->FindSampleProjectsDisc());
    EXPECT_TRUE(dialogTitles_.isEmpty());

    const QString disc = root_.filePath("disc");
    QDir().mkpath(disc + "/Projects/Flowers");
    const QString project = disc + "/Projects/Flowers/tulip.cse";
    SaveEmptyProject(project);
    // The disc is inserted after the first question.
    AnswerNextMessageBox(QMessageBox::Ok, [this, disc] { volumes_ = {disc}; });
    // Until the box is answered volumes_ is empty, so the first look finds no disc and the
    // question is asked; after OK the next look finds it.
    chosenFile_ = project;
    EXPECT_TRUE(commands_->FindSampleProjectsDisc());
    // The prompt opens in the folder below Projects, not in Projects itself.
    EXPECT_EQ(dialogFolders_.last(), disc + "/Projects/Flowers");
    EXPECT_EQ(app_->Document()->GetPathName(), project);
}

} // namespace
} // namespace lacewyn::test
