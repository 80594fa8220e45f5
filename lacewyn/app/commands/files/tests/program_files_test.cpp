// The project-file and picture-input commands in the running program: the registry start-up
// fills, the transfer event, and a picture's way from the clipboard into a saved and reopened
// project.
#include "fake_services.h"
#include "picture_test_fixture.h"
#include "startup_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/document/document_command_ids.h>
#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/picture_file_service.h>
#include <lacewyn/commands/picture/picture_command_ids.h>
#include <lacewyn/commands/picture/picture_operation_service.h>
#include <lacewyn/document/doc/dib_import.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/document/project/recent_projects.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/frame/twain_picture_event.h>
#include <lacewyn/startup/main_frame_shell.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QFile>
#include <QImage>
#include <QMenuBar>
#include <QTimer>

namespace lacewyn::test {
namespace {

using namespace file_commands;

// Red rises from left to right and green from top to bottom. Scaling by the size keeps them below
// 255 at any size: at width 64 the last column gives 63 * 255 / 64 = 251. The third channel is
// wrapped by the remainder instead.
QImage Picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, (x * y) % 256));
    return image;
}

// Runs the whole program with its own services and replaces just the file dialog, which would
// otherwise wait for a user. Each test calls StartProgram first and Finish last.
class ProgramFilesTest : public StartupTest {
protected:
    // The profile and the floss file have to be in place before Start, which reads its settings
    // while starting up. The look is the one setting that a test chooses.
    CMainFrame &StartProgram(int look = kStandardLook) {
        WriteProfile(QByteArray("[INTERFACE]\nGRAPH=1\nWININTERFACE=") + QByteArray::number(look) +
                     "\n[WIZARD]\nSHOWONSTART=1\n");
        // Conversion chooses its flosses from the shipped brand.
        QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/DMC.dat"), programFolder_ + QStringLiteral("DMC.dat"));
        // Start calls this to build the frame. The services begin as the program's own set and one
        // entry is exchanged, so the commands still run their real code.
        env_.makeFrame = [this](CLacewyn40App &app, CLacewyn40Doc &doc) -> std::unique_ptr<ShellFrame> {
            AppCommandServices services = AppCommandServices::Program();
            services.fileDialog = [this](QWidget *, const QString &, const QString &, const QString &name,
                                         const QStringList &, bool open, unsigned) -> std::optional<QString> {
                proposedNames << name;
                opens.push_back(open);
                // Read when the dialog is asked for, so a test may set the answer long after
                // start-up. An empty answer is a cancel.
                if (fileAnswer.isEmpty())
                    return std::nullopt;
                return fileAnswer;
            };
            return std::make_unique<MainFrameShell>(app, doc, std::move(services));
        };
        EXPECT_TRUE(Start());
        // Two ways into the running program: frame leads to the command table and the view, shell
        // to the service registry.
        frame = qobject_cast<CMainFrame *>(app_->MainWindow());
        shell = dynamic_cast<MainFrameShell *>(app_->Frame());
        EXPECT_NE(frame, nullptr);
        return *frame;
    }
    CLacewyn40Doc &Doc() { return *app_->Document(); }
    // As a menu item would: after an update pass, through the command's action.
    void Trigger(int id) {
        // The action's enabled state is as old as the last pass, so a change made just before
        // would not show in it yet. A disabled action ignores trigger(), which is why the state is
        // checked first: otherwise the failure would appear later and far from its cause.
        frame->Commands().UpdateAll();
        QAction *action = frame->Commands().Action(id);
        ASSERT_TRUE(action->isEnabled()) << id;
        action->trigger();
    }
    // The exit has to be accepted before the event loop is entered, because a refused one would
    // leave exec() with nothing to end it. ExitInstance comes after the loop has returned.
    void Finish() {
        ASSERT_TRUE(app_->ExitCommand(false));
        QApplication::exec();
        app_->ExitInstance();
    }

    CMainFrame *frame = nullptr;
    MainFrameShell *shell = nullptr;
    QString fileAnswer;
    QStringList proposedNames;
    std::vector<bool> opens;
};

// First the registry and command states as start-up leaves them, then the same commands with an
// acquisition service whose state the test controls.
TEST_F(ProgramFilesTest, StartUpProvidesWhatTheProgramHasAndGatesTheRest) {
    CMainFrame &window = StartProgram();
    ServiceRegistry &services = shell->Services();
    EXPECT_TRUE(services.Has<PictureFileService>());
    EXPECT_TRUE(services.Has<TwainSettingsService>());
    EXPECT_TRUE(services.Has<TwainAcquisitionService>());
    EXPECT_TRUE(services.Has<CameraCardService>());

    CommandTable &table = window.Commands();
    table.UpdateAll();
    for (int id : {kPictureFromDisk, kTwainSettings, kSaveProject, kSaveProjectAs, kPictureFromScanner,
                   kPictureFromCamera, kPictureFromOtherTwain})
        EXPECT_TRUE(table.State(id).enabled) << id;

    // The acquisition commands follow their row: off while a source is enabled.
    auto twain = std::make_shared<testing_support::FakeTwain>();
    // Takes the place of the service that start-up registered. The scanner command is checked once
    // before the flag is raised, so the later change comes from the flag and not from the
    // exchange.
    services.Provide<TwainAcquisitionService>(twain);
    EXPECT_TRUE(table.State(kPictureFromScanner).enabled);
    twain->enabled = true;
    // The settings command is shut as well while a source is enabled, although its own service is
    // still there.
    for (int id : {kPictureFromScanner, kPictureFromOtherTwain, kTwainSettings})
        EXPECT_FALSE(table.State(id).enabled) << id;
    EXPECT_EQ(Doc().m_pInput != nullptr, true);
    Finish();
}

TEST_F(ProgramFilesTest, ThePostedTransferEventBringsThePictureAndRemovesItsFile) {
    StartProgram();
    // The file stays empty, since the picture travels in the event itself. It exists only so that
    // its removal can be seen.
    const QString temporary = root_.filePath(QStringLiteral("scan.bmp"));
    QFile(temporary).open(QIODevice::WriteOnly);
    const std::vector<uint8_t> dib = PackedDibFromImage(Picture(3, 2));
    // The event must come from new, as Qt's queue owns a posted event and deletes it after
    // delivery. The byte array makes its own copy, so the event does not depend on the local
    // vector.
    QCoreApplication::postEvent(
        frame, new TwainPictureEvent(
                   QByteArray(reinterpret_cast<const char *>(dib.data()), qsizetype(dib.size())), temporary));
    // Delivers the waiting events of this one type to the frame before returning, so the document
    // can be checked on the next line without running the event loop.
    QCoreApplication::sendPostedEvents(frame, kTwainPictureEvent);
    ASSERT_TRUE(Doc().m_pPicture);
    EXPECT_EQ(Doc().m_nPictureOrigin, PICTURE_FROM_TWAIN);
    EXPECT_EQ(Doc().m_pPicture->GetW(), 3);
    EXPECT_FALSE(QFile::exists(temporary));
    Finish();
}

// A copy of the picture with every sample raised by 40.
WAPtr Brighter(const KvWA2000::WA &picture) {
    const std::vector<uint8_t> pixels = testing_support::PixelsOf(picture);
    const int width = picture.GetW();
    KvWA2000::WA *made = testing_support::MakePicture(width, picture.GetH(), [&](int x, int y) {
        // Rows follow each other without padding, three bytes to a pixel. At width 64 the pixel x
        // = 2, y = 1 starts at (64 + 2) * 3 = 198.
        const uint8_t *pixel = &pixels[(size_t(y) * width + x) * 3];
        // Stops at the top of the range: 230 becomes 255, where plain eight-bit addition would
        // wrap 270 round to 14.
        auto up = [](uint8_t v) { return static_cast<uint8_t>(std::min(255, v + 40)); };
        // The callback takes the channels in the reverse of their order in memory.
        return std::array<uint8_t, 3>{up(pixel[2]), up(pixel[1]), up(pixel[0])};
    });
    WAPtr held(made);
    // The pointer above holds its own reference, so the one from creation is given back here.
    // Doing this before held exists would destroy the picture.
    made->Release();
    return held;
}

// Each stage works on what the one before left behind: paste, edit, chart, save, clear, reopen.
// The order of the blocks therefore matters, and a failure early on spoils the later checks.
TEST_F(ProgramFilesTest, APastedPictureIsEditedChartedSavedAndOpenedAgainUnchanged) {
    CMainFrame &window = StartProgram();
    CommandTable &table = window.Commands();
    QApplication::clipboard()->clear();
    table.UpdateAll();
    EXPECT_FALSE(table.State(kPastePicture).enabled);
    QApplication::clipboard()->setImage(Picture(64, 48));
    EXPECT_TRUE(table.State(kPastePicture).enabled);

    Trigger(kPastePicture);
    ASSERT_TRUE(Doc().m_pPicture);
    // Holds the pasted picture while the edits below give the document other ones; the comparison
    // chart is made from it.
    const WAPtr original = Doc().m_pPicture;
    EXPECT_EQ(Doc().m_nPictureOrigin, PICTURE_FROM_CLIPBOARD);
    EXPECT_TRUE(Doc().m_bPictureEditing);
    EXPECT_EQ(Doc().m_nDisplayMode, DISPLAY_PICTURE);
    int numerator = 0, denominator = 0;
    window.View()->GetZoom(&numerator, &denominator);
    // The 64 by 48 picture is shown at half size. Comparing the ratio accepts any pair of numbers
    // that means one half.
    EXPECT_EQ(numerator * 2, denominator);

    // The name ties the fake to the lighter command, which from here on brightens by the known
    // amount of Brighter.
    auto operation = std::make_shared<testing_support::FakeOperation>(Brighter);
    shell->Services().Provide<PictureOperationService>(operation, "lighter");
    Trigger(kLighter);
    Trigger(kLighter);
    // Two steps forward and one back leave the picture 40 brighter, not 80. The operation still
    // counts two inputs, because undo restores a picture without calling it.
    Trigger(kUndo);
    Trigger(kFinishEditing);
    EXPECT_EQ(operation->inputs.size(), 2u);
    EXPECT_FALSE(Doc().m_bPictureEditing);
    ASSERT_TRUE(Doc().m_pStitchImage);
    // A second document charts the picture brightened once, without going through any command.
    // Equal cells show that undo gave back the exact samples and that finishing the edit charted
    // that picture.
    CLacewyn40Doc direct;
    direct.m_pPicture = Brighter(*original);
    ASSERT_EQ(direct.ConvertPicture(1), 1);
    EXPECT_EQ(testing_support::ChartCells(Doc()), testing_support::ChartCells(direct));

    // Serves twice: as the name to save under here and as the file to open further down.
    fileAnswer = root_.filePath(QStringLiteral("pasted.cse"));
    Trigger(kSaveProjectAs);
    // One dialog so far, and it asked for a name to save under.
    EXPECT_EQ(opens, std::vector<bool>{false});
    EXPECT_EQ(Doc().GetPathName(), fileAnswer);
    lacewyn::Profile &profile = app_->Context().Settings();
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LASTPROJECT")), fileAnswer);
    EXPECT_EQ(profile.GetProfileString(QStringLiteral("WIZARD"), QStringLiteral("LAST0")), fileAnswer);

    // Copies, not references, because New Project empties the document before these are compared.
    const std::vector<uint8_t> picture = testing_support::PixelsOf(*Doc().m_pPicture),
                               cells = testing_support::ChartCells(Doc());
    const FlossArray flosses = Doc().m_params.flosses;
    const int layers = Doc().GetLayerCount();

    {
        // New Project runs the new-grid wizard, here closed at once.
        QTimer closeWizard;
        // The command below blocks in the wizard's own event loop, so the closing has to be
        // arranged beforehand. The timer keeps firing every 10 ms and does nothing until a modal
        // dialog is there. The enclosing block ends its life, so it cannot close a later dialog.
        QObject::connect(&closeWizard, &QTimer::timeout, [] {
            if (auto *wizard = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                wizard->reject();
        });
        closeWizard.start(10);
        Trigger(kNewProject);
    }
    // The document has to be empty here, or the checks after reopening could pass on what was left
    // over.
    EXPECT_FALSE(Doc().m_pPicture);
    EXPECT_FALSE(Doc().m_pStitchImage);
    Trigger(kOpenProject);
    ASSERT_TRUE(Doc().m_pPicture);
    EXPECT_EQ(testing_support::PixelsOf(*Doc().m_pPicture), picture);
    EXPECT_EQ(testing_support::ChartCells(Doc()), cells);
    EXPECT_EQ(Doc().GetLayerCount(), layers);
    EXPECT_EQ(Doc().m_params.flosses, flosses);
    Finish();
}

TEST_F(ProgramFilesTest, OpeningAChartedProjectInTheGraphicalLookGoesToTheStitchStep) {
    CMainFrame &window = StartProgram(kSkinnedLook);
    const QString path = root_.filePath(QStringLiteral("charted.cse"));
    {
        // The project is made in a separate document, without the running program, and that
        // document is gone before the file is opened.
        CLacewyn40Doc charted;
        charted.m_pPicture = CreateWAFromGlobalDib(PackedDibFromImage(Picture(16, 12)), 1);
        ASSERT_EQ(charted.ConvertPicture(1), 1);
        charted.m_nDisplayMode = DISPLAY_STITCHES;
        SaveProjectFile(charted, path);
    }
    std::vector<int> ran;
    // Connected before the command is triggered, so that commands started by the opening itself
    // are caught too.
    QObject::connect(&window.Commands(), &CommandTable::commandRan, [&ran](int id) { ran.push_back(id); });
    fileAnswer = path;

    Trigger(kOpenProject);

    EXPECT_EQ(Doc().GetPathName(), path);
    // Searches the list instead of comparing it whole, because the open command and others may be
    // reported as well.
    EXPECT_NE(std::find(ran.begin(), ran.end(), kStepStitch), ran.end());
    Finish();
}

} // namespace
} // namespace lacewyn::test
