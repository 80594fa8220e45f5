// Start-up and shut-down of the application object: aborted starts, command-line files, the
// start dialog, brand files, the register switches and the end by a termination signal.
#include "startup_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/files/registry_picture_input.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/plugindesc/plugin_descriptor.h>
#include <lacewyn/startup/program_help.h>
#include <lacewyn/startup/service_fills.h>

#include <platform/atomicfile/file_ops.h>

#include <QApplication>
#include <QCursor>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QImage>
#include <QMessageBox>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTextBrowser>
#include <QThread>
#include <QTimer>

#include <sys/stat.h>

#include <cerrno>
#include <csignal>
#include <utility>

namespace lacewyn::test {
namespace {

// Drives the application object through Start, ExitCommand and ExitInstance, and checks what each
// run leaves in the profile, the folders, the document and the frame. A test writes its profile
// and adjusts env_ before Start, because the start reads both. Many tests keep the fixture's
// frame, which records the commands sent to it; others put the program's own frame factory into
// env_ to test the real window. After an accepted exit the event loop is run until it returns, and
// ExitInstance then writes the settings. One test runs the built program as a child process
// instead.
const QByteArray kStandardProfile = "; kept as written\n[INTERFACE]\nWININTERFACE = 1\n[PRINT]\nFIT=0\n";
// The same for the real frame, whose start dialog would wait for an answer at start-up.
const QByteArray kStandardProfileNoStartDialog = kStandardProfile + "[WIZARD]\nSHOWONSTART=1\n";

// A null frame counts as not having received the command.
bool Sent(const TestFrame *frame, int command) {
    return frame &&
           std::find(frame->commands.begin(), frame->commands.end(), command) != frame->commands.end();
}

// One start that must fail. A look of -1 stands for a cancelled look dialog and a host of 0 for a
// host that cannot be set up; frameMade tells whether the start got as far as making a frame
// before it gave up.
struct AbortCase {
    const char *name;
    QByteArray profile; // empty: no profile file
    QStringList arguments;
    int look;
    int host;
    bool frameMade;
};

TEST_F(StartupTest, AnAbortedStartLeavesTheProfileAsItWas) {
    const QString bad = root_.filePath("bad.cse");
    WriteAll(bad, "LACEWYN40 but not a project");
    const AbortCase cases[] = {
        {"register switch", kStandardProfile, {"--REGISTER"}, kStandardLook, 1, false},
        {"unregister switch", kStandardProfile, {"-unregserver"}, kStandardLook, 1, false},
        {"look dialog cancelled", "[PRINT]\nFIT=3\n", {}, -1, 1, false},
        {"look dialog cancelled, no profile", {}, {}, -1, 1, false},
        {"host site failure", kStandardProfile, {}, kStandardLook, 0, true},
        {"unreadable project", kStandardProfile, {bad}, kStandardLook, 1, false},
        {"missing project", kStandardProfile, {root_.filePath("none.CSE")}, kStandardLook, 1, false},
    };
    for (const AbortCase &c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder and one fixture, so the profile, the two answers and the
        // frame count are set afresh each time; otherwise a case would see what the one before it
        // left.
        QFile::remove(ProfilePath());
        if (!c.profile.isEmpty())
            WriteProfile(c.profile);
        lookAnswer_ = c.look;
        hostAnswer_ = c.host;
        framesMade_ = 0;
        EXPECT_FALSE(Start(c.arguments));
        app_->ExitInstance();
        EXPECT_EQ(framesMade_ > 0, c.frameMade);
        EXPECT_EQ(QFile::exists(ProfilePath()), !c.profile.isEmpty());
        // The bytes must match exactly, including the comment line and the spaces around the
        // equals sign in kStandardProfile. With no profile file both sides are empty.
        EXPECT_EQ(Profile(), c.profile);
    }
    // The list is not cleared between cases, so this is the total of all seven: one failure for
    // the unreadable project and one for the missing one.
    EXPECT_EQ(openFailures_.size(), 2u);
}

TEST_F(StartupTest, ACompleteStartShowsTheFrameAndOffersTheStartDialog) {
    WriteProfile(kStandardProfile);
    ASSERT_TRUE(Start());
    EXPECT_TRUE(app_->StartupFinished());
    ASSERT_NE(frame_, nullptr);
    EXPECT_TRUE(frame_->visibleAtTaskBar);
    EXPECT_TRUE(frame_->isMaximized());
    EXPECT_GE(frame_->interfaceUpdates, 1);
    EXPECT_TRUE(Sent(frame_, kWizard));
    EXPECT_TRUE(QDir(context_->Folders().brand).exists());
    // The profile says FIT=0, yet the option is 1 after the start, so the loaded option is not
    // simply the stored number.
    EXPECT_EQ(context_->Options().printFit, 1);
}

TEST_F(StartupTest, TheStartDialogSwitchedOffIsNotShown) {
    // The value 1 switches the start dialog off. kStandardProfile has no such key, and a start
    // with it does send kWizard.
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    ASSERT_TRUE(Start());
    EXPECT_FALSE(Sent(frame_, kWizard));
}

// Records whether the frame was up whenever the document asked its views to update.
class FrameWatchingUi : public QuietDocumentUi {
public:
    // An update that comes before the frame pointer is set is recorded as not visible.
    void UpdateAllViews() override { frameVisible.push_back(frame && frame->isVisible()); }
    QWidget *frame = nullptr;
    std::vector<bool> frameVisible;
};

TEST_F(StartupTest, APictureArgumentIsImportedIntoANewProjectOnceTheFrameShows) {
    WriteProfile(kStandardProfile);
    // The upper-case extension also checks that a picture argument is recognised whatever its
    // case.
    const QString picture = root_.filePath("x.JPG");
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture, "JPG"));
    FrameWatchingUi ui;
    // The program's frame brings the picture services; this one borrows them.
    ServiceRegistry services;
    FillPictureFileServices(services);
    RegistryPictureInput input(services, nullptr);
    // The fixture's factory is copied before env_.makeFrame is replaced. The replacement calls
    // this copy; calling env_.makeFrame from inside it would call itself without end.
    const auto makeFrame = env_.makeFrame;
    env_.makeFrame = [&](CLacewyn40App &app, CLacewyn40Doc &doc) {
        auto frame = makeFrame(app, doc);
        ui.frame = &frame->Window();
        doc.SetUi(&ui);
        doc.m_pInput = &input;
        return frame;
    };
    ASSERT_TRUE(Start({picture}));
    CLacewyn40Doc &doc = *app_->Document();
    // An imported picture makes a new project without a path of its own; the picture's path is
    // kept separately in m_strPicturePath.
    EXPECT_TRUE(doc.GetPathName().isEmpty());
    ASSERT_TRUE(doc.m_pPicture);
    EXPECT_EQ(doc.m_strPicturePath, picture);
    EXPECT_FALSE(Sent(frame_, kWizard));
    ASSERT_FALSE(ui.frameVisible.empty());
    // Just the last update has to find the frame visible, since earlier ones may come while the
    // start is still building it.
    EXPECT_TRUE(ui.frameVisible.back());
}

TEST_F(StartupTest, AProjectArgumentInUpperCaseIsOpened) {
    WriteProfile(kStandardProfile);
    const QString project = root_.filePath("p.CSE");
    SaveEmptyProject(project);
    ASSERT_TRUE(Start({project}));
    EXPECT_EQ(app_->Document()->GetPathName(), project);
    EXPECT_EQ(app_->Document()->GetTitle(), "p.CSE");
    EXPECT_FALSE(app_->Document()->IsModified());
    EXPECT_FALSE(Sent(frame_, kWizard));
    // The argument was taken as a project, so nothing is left waiting to be imported as a picture.
    EXPECT_TRUE(app_->PictureToImport().isEmpty());
}

// Temporary files cannot be made.
class NoTemporaries : public platform::FileOps {
public:
    // Fails in the manner of mkstemp, with -1 as the result and the cause in errno.
    int CreateTemporary(std::string &) override {
        errno = EIO;
        return -1;
    }
};

TEST_F(StartupTest, BrandFilesAreCopiedOnceAndNeverOverwritten) {
    WriteProfile(kStandardProfile);
    WriteAll(programFolder_ + "DMC.dat", "dmc v1");
    NoTemporaries failing;
    // env_ now points to a local object, and the pointer is set back to null before the second
    // start. A brand file that cannot be copied does not stop the start.
    env_.brandFileOps = &failing;
    ASSERT_TRUE(Start());
    const QString brand = context_->Folders().brand + "DMC.dat";
    EXPECT_FALSE(QFile::exists(brand));
    // Hidden files are listed too, so a half-written temporary file under a dotted name would be
    // noticed.
    EXPECT_TRUE(QDir(context_->Folders().brand).entryList(QDir::Files | QDir::Hidden).isEmpty());
    app_->ExitInstance();

    env_.brandFileOps = nullptr;
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadAll(brand), "dmc v1");
    app_->ExitInstance();

    // The program's file now differs from the user's copy in both content and length, and still
    // the copy from the earlier start must stay.
    WriteAll(programFolder_ + "DMC.dat", "dmc v2, newer");
    ASSERT_TRUE(Start());
    EXPECT_EQ(ReadAll(brand), "dmc v1");
}

// A brand the user deleted in the brand manager stays deleted across starts.
TEST_F(StartupTest, BrandFilesTheUserDeletedAreNotCopiedBack) {
    // The deleted name is written as dmc.DAT while the file is DMC.dat, so the match must ignore
    // case. Anchor.dat is not listed and is copied as usual.
    WriteProfile(kStandardProfile + "[BRANDS]\nDELETED=dmc.DAT\n");
    WriteAll(programFolder_ + "DMC.dat", "dmc");
    WriteAll(programFolder_ + "Anchor.dat", "anchor");
    ASSERT_TRUE(Start());
    EXPECT_EQ(QDir(context_->Folders().brand).entryList(QDir::Files | QDir::Hidden),
              QStringList{"Anchor.dat"});
}

// The symbol font beside the program is loaded before the frame exists; a missing one is
// reported with its path and the start goes on.
TEST_F(StartupTest, TheSymbolFontIsLoadedBeforeTheFrameOrReported) {
    WriteProfile(kStandardProfile);
    std::vector<std::pair<QString, int>> reports; // path, frames made by then
    env_.reportSymbolFontFailure = [&](const QString &path) { reports.emplace_back(path, framesMade_); };
    // The program folder has no font file yet, so this start must report it once and still
    // succeed.
    ASSERT_TRUE(Start());
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].first, programFolder_ + "VXStitch.ttf");
    // No frame had been made when the report came, which shows that the font is handled first.
    EXPECT_EQ(reports[0].second, 0);
    app_->ExitInstance();

    ASSERT_TRUE(
        QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/VXStitch.ttf"), programFolder_ + "VXStitch.ttf"));
    ASSERT_TRUE(Start());
    // The count is still the one from the first start, so the second start found its font and
    // reported nothing.
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_TRUE(app_->StartupFinished());
    // QRawFont gives the font actually chosen. QFont by itself would return the requested family
    // name even if another font had been substituted.
    EXPECT_EQ(QRawFont::fromFont(QFont(QStringLiteral("VXStitch"))).familyName(), QStringLiteral("VXStitch"));
}

TEST_F(StartupTest, RegisterWritesTheDescriptorAndUnregisterRemovesIt) {
    WriteProfile(kStandardProfile);
    // A register switch does its work and ends the start, so Start returns false although the
    // descriptor was written. ExitInstance still gives 0, the code of a successful run.
    EXPECT_FALSE(Start({"--Register"}));
    const QDir folder(PluginDescriptorFolder());
    const QStringList written = folder.entryList({"*.kvplugin"}, QDir::Files);
    ASSERT_EQ(written.size(), 1);
    const QString path = folder.filePath(written.first());
    if (!QStandardPaths::findExecutable("xmllint").isEmpty()) {
        EXPECT_EQ(QProcess::execute("xmllint", {"--noout", path}), 0);
    }
    EXPECT_EQ(app_->ExitInstance(), 0);
    EXPECT_EQ(framesMade_, 0);

    // Two spellings of the switch in one command line have the same effect as one: the descriptor
    // goes and no frame is made.
    EXPECT_FALSE(Start({"/unregister", "-UNREGISTER"}));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_EQ(framesMade_, 0);
}

TEST_F(StartupTest, ATerminationSignalEndsTheProgramOrderlyEvenInADialog) {
    WriteProfile(kStandardProfile);
    env_.watchSessionEnd = true;
    ASSERT_TRUE(Start());
    bool dialogEnded = false;
    // The zero timer fires once the event loop below runs, so the dialog opens a nested loop
    // inside it. The signal is raised 20 ms later, while that nested loop is running, and the exit
    // has to end both loops.
    QTimer::singleShot(0, [&] {
        QDialog dialog(frame_);
        QTimer::singleShot(20, [] { std::raise(SIGTERM); });
        dialog.exec();
        dialogEnded = true;
    });
    QTimer guard;
    guard.setSingleShot(true);
    // If the signal does not end the program within eight seconds, the loop is left with code 7,
    // which fails the comparison with 0 below.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(8000);
    EXPECT_EQ(QApplication::exec(), 0);
    EXPECT_TRUE(dialogEnded);
    EXPECT_TRUE(app_->ExitRequested());
    app_->ExitInstance();
    // The starting profile has no such key, so its presence shows that the settings were written
    // on the way out.
    EXPECT_TRUE(Profile().contains("SYMTABLE255=35"));
}

TEST_F(StartupTest, TheProgramFrameCarriesTheApplicationCommands) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    // Takes just the frame factory from the program's real environment; the rest of env_ stays as
    // the fixture set it up.
    env_.makeFrame = StartupEnvironment::Program().makeFrame;
    ASSERT_TRUE(Start());
    auto *frame = qobject_cast<CMainFrame *>(app_->MainWindow());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->isMaximized());
    CommandTable &table = frame->Commands();
    // A second command set, built here merely to list its ids, which are then looked up in the
    // table of the real frame.
    ApplicationCommands listed(*app_, {});
    for (int id : RegisteredIds(listed.Registrations()))
        EXPECT_TRUE(table.State(id).present) << id;
    EXPECT_FALSE(table.State(kShowMenu).enabled);
    EXPECT_TRUE(table.State(kStandardWindows).checked);
    EXPECT_FALSE(table.State(kAutoSave).checked);
    // Running the command has to change the option, the command's checked state and, after the
    // exit, the AUTOSAVE key in the profile.
    EXPECT_TRUE(table.Run(kAutoSave));
    EXPECT_EQ(context_->Options().autosave, 1);
    EXPECT_TRUE(table.State(kAutoSave).checked);
    // The close button runs the orderly exit; nothing is modified, so nothing is asked.
    EXPECT_FALSE(frame->close());
    EXPECT_TRUE(app_->ExitRequested());
    // The test makes no quit call of its own, so exec returns because of the exit that the close
    // button requested.
    QApplication::exec();
    app_->ExitInstance();
    EXPECT_TRUE(Profile().contains("AUTOSAVE=1"));
}

// The file's identity and time: a rewrite replaces the file, even with the same bytes.
std::pair<ino_t, QDateTime> FileIdentity(const QString &path) {
    struct stat info {};
    ::stat(QFile::encodeName(path).constData(), &info);
    // Replacing the file by renaming another over it changes the inode, and writing into it
    // changes the time, so together they reveal either kind of rewrite.
    return {info.st_ino, QFileInfo(path).lastModified()};
}

TEST_F(StartupTest, AStartThatChangedNothingLeavesTheProfileFileAlone) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    env_.makeFrame = StartupEnvironment::Program().makeFrame;
    auto runOnce = [this] {
        ASSERT_TRUE(Start());
        auto *frame = qobject_cast<CMainFrame *>(app_->MainWindow());
        ASSERT_NE(frame, nullptr);
        // Gives the frame up to 200 rounds of event handling to paint itself and stops at the
        // first paint.
        for (int i = 0; i < 200 && !frame->Painted(); ++i)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        EXPECT_TRUE(frame->Painted());
        ASSERT_TRUE(app_->ExitCommand(false));
        QApplication::exec();
        app_->ExitInstance();
        NewApp(); // the old context lets its profile go
    };
    runOnce(); // completes the profile
    const QByteArray complete = Profile();
    // Makes sure the first run wrote a full profile, bar state included. The second run is then
    // compared with a finished file and has nothing left to add.
    ASSERT_TRUE(complete.contains("SYMTABLE255=35"));
    ASSERT_TRUE(complete.contains("[BARSTATE]"));
    const auto before = FileIdentity(ProfilePath());
    runOnce();
    EXPECT_EQ(Profile(), complete);
    EXPECT_EQ(FileIdentity(ProfilePath()), before);
}

// Help ids open their page of the program's help folder, or the contents; without the contents
// page there is no help and Help Topics is disabled.
TEST_F(StartupTest, HelpShowsThePageOfItsIdOrTheContents) {
    WriteProfile(kStandardProfileNoStartDialog);
    env_.makeFrame = StartupEnvironment::Program().makeFrame;
    ASSERT_TRUE(Start({"-nologo"}));
    CommandTable &table = qobject_cast<CMainFrame *>(app_->MainWindow())->Commands();
    EXPECT_FALSE(table.State(kHelpTopics).enabled);
    App().ShowHelp(0);
    EXPECT_EQ(app_->Help()->Window(), nullptr);

    const QString help = programFolder_ + QStringLiteral("help/");
    QDir().mkpath(help);
    WriteAll(help + QStringLiteral("index.html"), "<html><head><title>Contents</title></head></html>");
    WriteAll(help + QStringLiteral("406.html"), "<html><head><title>Navigator</title></head></html>");
    // The command becomes enabled without a restart, so its state must follow the help folder as
    // it is when asked.
    EXPECT_TRUE(table.State(kHelpTopics).enabled);
    const struct {
        int helpId;
        const char *title;
    } cases[] = {{406, "Navigator"}, {0, "Contents"}, {999, "Contents"}};
    // The page's file name is the help id, so 406 opens 406.html. There is no 999.html, so 999
    // falls back to the contents, as 0 does; the window title comes from the page shown.
    for (const auto &c : cases) {
        App().ShowHelp(c.helpId);
        ASSERT_NE(app_->Help()->Window(), nullptr);
        EXPECT_TRUE(app_->Help()->Window()->isVisible());
        EXPECT_EQ(app_->Help()->Window()->windowTitle(), QString::fromLatin1(c.title)) << c.helpId;
    }
    EXPECT_TRUE(table.Run(kHelpTopics));
    EXPECT_EQ(app_->Help()->Window()->windowTitle(), QStringLiteral("Contents"));
}

TEST_F(StartupTest, TheExitAsksToSaveAModifiedProjectAndCancelKeepsItOpen) {
    WriteProfile(kStandardProfileNoStartDialog);
    env_.makeFrame = StartupEnvironment::Program().makeFrame;
    ASSERT_TRUE(Start());
    const QString project = root_.filePath("kept.cse");
    app_->Document()->SetPathName(project);
    app_->Document()->SetModifiedFlag(true);
    // The answer is arranged before the exit command, because the question box holds up
    // ExitCommand until it is answered.
    AnswerNextMessageBox(QMessageBox::Cancel);
    EXPECT_FALSE(app_->ExitCommand(true));
    EXPECT_FALSE(QFile::exists(project));
    AnswerNextMessageBox(QMessageBox::Yes);
    // Yes saves to the path set above and clears the modified flag, and the exit then goes ahead.
    // The earlier Cancel wrote nothing.
    EXPECT_TRUE(app_->ExitCommand(true));
    EXPECT_TRUE(QFile::exists(project));
    EXPECT_FALSE(app_->Document()->IsModified());
    QApplication::exec();
}

TEST_F(StartupTest, AnInteractiveExitRefusedBySaveQuestionGoesOn) {
    WriteProfile(kStandardProfile);
    ASSERT_TRUE(Start());
    // The fixture's frame answers the save question with this value, so no message box is
    // involved.
    frame_->saveModifiedAnswer = false;
    EXPECT_FALSE(app_->ExitCommand(true));
    // A refused exit must leave no request behind, so the program goes on and a later exit can
    // still be accepted.
    EXPECT_FALSE(app_->ExitRequested());
    frame_->saveModifiedAnswer = true;
    EXPECT_TRUE(app_->ExitCommand(true));
    QApplication::exec();
    EXPECT_TRUE(app_->ExitRequested());
}

TEST_F(StartupTest, TheProgramEndsOnSigtermWithItsSettingsWritten) {
    WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    QProcess program;
    program.setProgram(QStringLiteral(LACEWYN_BIN_DIR "/lacewyn"));
    program.start();
    ASSERT_TRUE(program.waitForStarted());
    // The handlers are installed right after the folders are made.
    const QString data = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
                         QStringLiteral("/Korvane Lacewyn 4.5/DATA");
    // Polls every 20 ms, for five seconds at most, until the child has made its data folder.
    for (int i = 0; i < 250 && !QDir(data).exists(); ++i)
        QThread::msleep(20);
    // The folder appears shortly before the signal handlers are in place, so the child gets a
    // little more time. A SIGTERM that came too early would kill it by default action.
    QThread::msleep(300);
    // On Unix this sends SIGTERM. A process killed by the signal would be reported as CrashExit,
    // so NormalExit with code 0 shows that the child handled it.
    program.terminate();
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(Profile().contains("SYMTABLE255=35"));
}

} // namespace
} // namespace lacewyn::test

namespace lacewyn::test {
namespace {

TEST_F(StartupTest, HostProgressShowsOnlyABalancedWaitCursor) {
    WriteProfile(kStandardProfile);
    ASSERT_TRUE(Start());
    ASSERT_EQ(QApplication::overrideCursor(), nullptr);
    // A first argument of -1 begins a wait and -2 ends one. Two begins are followed here by three
    // ends: after the first end the cursor still shows, and after the third it is gone, so the
    // surplus end is harmless. The 50 of 100 in between is plain progress and does not affect the
    // balance.
    EXPECT_FALSE(app_->ProgressDisplay(-1, 0, "Filtering"));
    EXPECT_FALSE(app_->ProgressDisplay(-1, 0, "inner"));
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    EXPECT_FALSE(app_->ProgressDisplay(50, 100, {}));
    EXPECT_FALSE(app_->ProgressDisplay(-2, 0, {}));
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(app_->ProgressDisplay(-2, 0, {}));
    EXPECT_FALSE(app_->ProgressDisplay(-2, 0, {}));
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(StartupTest, OptionAccessorsAnswerWithMinusOneAndSetOtherwise) {
    WriteProfile(kStandardProfile);
    ASSERT_TRUE(Start());
    // Pairs each accessor with the option it must reach, as pointers to members, so one loop can
    // test them all.
    const std::pair<int (CLacewyn40App::*)(int), int AppOptions::*> accessors[] = {
        {&CLacewyn40App::AnimationOption, &AppOptions::animation},
        {&CLacewyn40App::GraphicsOption, &AppOptions::graph},
        {&CLacewyn40App::MenuOption, &AppOptions::menu},
        {&CLacewyn40App::WinInterfaceOption, &AppOptions::winInterface},
    };
    for (const auto &[accessor, member] : accessors) {
        EXPECT_EQ((app_.get()->*accessor)(-1), context_->Options().*member);
        // With -1 the accessor returns the current value; with another number it stores that
        // number and returns 0. Here 7 is stored and the next call with -1 gives 7 back.
        EXPECT_EQ((app_.get()->*accessor)(7), 0);
        EXPECT_EQ(context_->Options().*member, 7);
        EXPECT_EQ((app_.get()->*accessor)(-1), 7);
    }
    app_->SetActiveTool(5);
    EXPECT_EQ(app_->Document()->m_nTool, 5);
    app_->ResetActiveTool();
    EXPECT_EQ(app_->Document()->m_nTool, TOOL_NEUTRAL);
    app_->SetStatusText("Ready");
    EXPECT_EQ(frame_->statusTexts.last(), "Ready");
}

} // namespace
} // namespace lacewyn::test
