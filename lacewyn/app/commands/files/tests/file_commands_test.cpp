// The picture-input commands and their gates, with fake services and the offscreen clipboard.
#include "fake_services.h"
#include "view_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/files/file_command_ids.h>
#include <lacewyn/commands/files/file_commands.h>
#include <lacewyn/commands/service_registry.h>

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>

namespace lacewyn {
namespace {

using namespace testing_support;
using namespace file_commands;

// WidgetApp comes first among the bases so that it is constructed before DocTest and before the
// window member, since a QWidget needs a running application object.
class FileCommandsTest : private WidgetApp, public DocTest {
protected:
    FileCommandsTest() {
        doc = std::make_unique<CLacewyn40Doc>();
        doc->SetUi(&ui);
        MakeCommands();
    }
    // The commands are bound to the document that doc holds at this moment, so a test that
    // replaces doc has to call this again before it runs a command. The reset destroys the old
    // commands before the new ones are built, where plain assignment would do it afterwards.
    void MakeCommands() {
        commands.reset();
        commands = std::make_unique<FileCommands>(*doc, services,
                                                  FileCommandHost{.saveModified =
                                                                      [this] {
                                                                          // Counts the question and gives the preset answer:
                                                                          // true lets the command go on, false stands for the
                                                                          // user's cancel and stops it.
                                                                          ++saveQuestions;
                                                                          return saveAnswer;
                                                                      },
                                                                  .mainWindow = &window});
    }
    // Registers the same shared objects that the fixture keeps, each under its interface type, so
    // a field changed later in the test is what the commands see. Tests about missing services
    // leave this call out.
    void ProvideAll() {
        services.Provide<PictureFileService>(files);
        services.Provide<TwainAcquisitionService>(twain);
        services.Provide<CameraCardService>(cards);
        services.Provide<TwainSettingsService>(settings);
    }
    // The scanner as the settings dialog leaves it (in the options); other sources in the profile.
    void SetTwainProfile(const QString &key, const QString &source) {
        if (key == QStringLiteral("SCANNER"))
            t.app.Options().twainScanner = source;
        else
            t.app.Settings().WriteProfileString(QStringLiteral("TWAIN"), key, source);
    }

    // Members are destroyed in reverse order, so the commands go first, then the document, the
    // registry and the window they were given. Keep commands declared after those.
    QWidget window;
    ServiceRegistry services;
    std::shared_ptr<FakePictureFiles> files = std::make_shared<FakePictureFiles>();
    std::shared_ptr<FakeTwain> twain = std::make_shared<FakeTwain>();
    std::shared_ptr<FakeCameraCards> cards = std::make_shared<FakeCameraCards>();
    std::shared_ptr<FakeTwainSettings> settings = std::make_shared<FakeTwainSettings>();
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<FileCommands> commands;
    bool saveAnswer = true;
    int saveQuestions = 0;
};

// The commands that need a registered service. Saving and pasting are left out, because they are
// present without one.
constexpr int kGated[] = {kPictureFromDisk, kPictureFromScanner, kPictureFromOtherTwain, kPictureFromCamera,
                          kTwainSettings};

TEST_F(FileCommandsTest, GatedCommandsArePresentAndDisabledUntilTheirServiceComes) {
    CommandTable table;
    RegisterCommands(table, commands->Registrations());
    // An empty document, one with a picture and one with a chart. What the document holds must not
    // open a gate while no service is registered.
    const std::function<void()> states[] = {
        [] {},
        [this] {
            doc->m_pPicture = WAPtr(MakePicture(4, 3, [](int, int) { return std::array{1, 2, 3}; }));
        },
        [this] {
            doc = NewChart(5, 5);
            MakeCommands();
        },
    };
    for (const auto &state : states) {
        state();
        for (int id : kGated) {
            EXPECT_TRUE(table.State(id).present) << id;
            EXPECT_FALSE(table.State(id).enabled) << id;
            // Run has to refuse by itself and return false, so a caller that never looks at the
            // state still cannot start a gated command.
            EXPECT_FALSE(table.Run(id)) << id;
        }
        for (int id : {kSaveProject, kSaveProjectAs, kPastePicture})
            EXPECT_TRUE(table.State(id).present) << id;
    }
    // Each service with the commands it opens. The acquisition service opens two of them; the
    // others open one each.
    const std::pair<std::function<void()>, std::vector<int>> arrivals[] = {
        {[this] { services.Provide<PictureFileService>(files); }, {kPictureFromDisk}},
        {[this] { services.Provide<TwainAcquisitionService>(twain); },
         {kPictureFromScanner, kPictureFromOtherTwain}},
        {[this] { services.Provide<CameraCardService>(cards); }, {kPictureFromCamera}},
        {[this] { services.Provide<TwainSettingsService>(settings); }, {kTwainSettings}},
    };
    // Grows with the arrivals, and every gated command is compared with it after each one. After
    // the second arrival it holds the disk, scanner and other-source commands, so the camera and
    // settings commands must still be disabled.
    std::set<int> enabled;
    for (const auto &[arrive, ids] : arrivals) {
        arrive();
        enabled.insert(ids.begin(), ids.end());
        for (int id : kGated)
            EXPECT_EQ(table.State(id).enabled, enabled.count(id) == 1) << id;
    }
    // The gate has to close again as well. The state is read straight after the withdrawal, with
    // no update pass in between.
    services.Withdraw<CameraCardService>();
    EXPECT_FALSE(table.State(kPictureFromCamera).enabled);
}

// Follows one picture from the saved folder through the dialog and the reader into the document,
// then checks the folder that is remembered for the next time.
TEST_F(FileCommandsTest, DiskOpensTheFileDialogInTheSavedFolderWithEveryFormat) {
    ProvideAll();
    t.app.Settings().WriteProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER"),
                                        QStringLiteral("/photos/"));
    files->picture = WAPtr(MakePicture(4, 3, [](int x, int y) { return std::array{x, y, 9}; }));
    files->openAnswer = QStringLiteral("/photos/new/tulip.jpg");

    EXPECT_TRUE(commands->Run(kPictureFromDisk));

    EXPECT_EQ(files->folders, QStringList{QStringLiteral("/photos/")});
    ASSERT_EQ(files->filters.size(), 1);
    // Just the start is compared here; the next test pins the whole filter text.
    EXPECT_TRUE(files->filters[0].startsWith(
        QStringLiteral("All supported files (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG)")))
        << files->filters[0].toStdString();
    EXPECT_EQ(files->reads, QStringList{files->openAnswer});
    // Compares addresses, not pixels: the document must hold the very object the service returned.
    EXPECT_EQ(doc->m_pPicture.get(), files->picture.get());
    EXPECT_EQ(doc->m_nPictureOrigin, PICTURE_FROM_FILE);
    // The folder of the chosen file replaces the saved one and keeps its closing slash:
    // /photos/new/tulip.jpg leaves /photos/new/.
    EXPECT_EQ(t.app.Settings().GetProfileString(QStringLiteral("MAIN"), QStringLiteral("SAVEFOLDER")),
              QStringLiteral("/photos/new/"));
}

// The service separates patterns with a semicolon and the filter with a space, because Qt keeps
// the double semicolon for parting whole filters. Each pattern appears in lower and upper case, so
// *.jpg;*.jpeg becomes four patterns, and the first entry joins those of both formats in the
// service's order.
TEST_F(FileCommandsTest, ThePictureFilterListsEveryFormatAfterAllSupportedFilesInBothCases) {
    EXPECT_EQ(PictureOpenFilter(*files),
              QStringLiteral("All supported files (*.jpg *.JPG *.jpeg *.JPEG *.png *.PNG);;"
                             "JPEG (*.jpg *.JPG *.jpeg *.JPEG);;PNG (*.png *.PNG)"));
}

// One run of an acquisition command. The fields up to chosenInDialog set the scene and the last
// three are the expected results.
struct TwainCase {
    const char *name;
    int command;
    QString installed; // the one installed source
    QString inProfile; // the name the profile holds before
    // With false here chosenInDialog plays no part, because the fake dialog then never calls onOk.
    bool dialogOk;
    QString chosenInDialog; // the name OK writes
    // Empty when the command must start without opening the dialog.
    std::vector<int> dialogModes;
    std::vector<std::string> acquired;
    // Stays at the seeded text "before" when the command must leave the document's source alone.
    QString recordedSource;
};

// GoogleTest finds this through the namespace of TwainCase and prints the name when a case fails.
// Without it the message would show the raw bytes of the struct.
void PrintTo(const TwainCase &c, std::ostream *os) {
    *os << c.name;
}

class TwainAcquisition : public FileCommandsTest, public ::testing::WithParamInterface<TwainCase> {};

// The command looks for the profile's source among the installed ones. If it is there, acquisition
// starts at once; otherwise the settings dialog opens, and after OK the newly stored name has to
// pass the same check.
TEST_P(TwainAcquisition, AcquiresFromTheProfilesSourceOrAsksForOne) {
    const TwainCase &c = GetParam();
    ProvideAll();
    // The two commands keep their sources under different keys, so the name must be stored under
    // the key of the command being run.
    const QString key =
        c.command == kPictureFromScanner ? QStringLiteral("SCANNER") : QStringLiteral("OTHER");
    twain->sources = {c.installed.toStdString()};
    SetTwainProfile(key, c.inProfile);
    settings->accept = c.dialogOk;
    // Plays the user's choice: the name is stored while the dialog is still open, and the command
    // has to read it again afterwards. The references stay valid because the command runs within
    // this test body.
    settings->onOk = [&] { SetTwainProfile(key, c.chosenInDialog); };
    // Starts at 1 so that the clearing can be seen, which is expected even in the cases where
    // nothing is acquired.
    doc->m_bContinueWizard = 1;
    doc->m_strTwainSource = QStringLiteral("before");

    EXPECT_TRUE(commands->Run(c.command));

    EXPECT_EQ(doc->m_bContinueWizard, 0);
    EXPECT_EQ(settings->modes, c.dialogModes);
    // Passes without a check when no dialog was opened; the modes compared above cover that case.
    for (QWidget *parent : settings->parents)
        EXPECT_EQ(parent, &window);
    EXPECT_EQ(twain->acquired, c.acquired);
    // A source taken straight from the profile is not recorded, while one chosen in the dialog is.
    // The first and third cases both acquire from "Acme Flatbed", yet expect "before" and "Acme
    // Flatbed" here.
    EXPECT_EQ(doc->m_strTwainSource, c.recordedSource);
}

// In the second case "Gone" is not installed, so the dialog opens in mode 0 and its cancel ends
// the command. In the last one OK stores "Other", which is not installed either, so the dialog was
// accepted and still nothing starts. The scanner command asks in mode 0 and the other-source
// command in mode 2.
INSTANTIATE_TEST_SUITE_P(Cases, TwainAcquisition,
                         ::testing::Values(TwainCase{"InstalledScannerStartsAtOnce",
                                                     kPictureFromScanner,
                                                     "Acme Flatbed",
                                                     "Acme Flatbed",
                                                     false,
                                                     "",
                                                     {},
                                                     {"Acme Flatbed"},
                                                     "before"},
                                           TwainCase{"UnknownScannerAsksAndCancelStops",
                                                     kPictureFromScanner,
                                                     "Acme Flatbed",
                                                     "Gone",
                                                     false,
                                                     "",
                                                     {0},
                                                     {},
                                                     "before"},
                                           TwainCase{"ChosenScannerStartsAndIsRecorded",
                                                     kPictureFromScanner,
                                                     "Acme Flatbed",
                                                     "",
                                                     true,
                                                     "Acme Flatbed",
                                                     {0},
                                                     {"Acme Flatbed"},
                                                     "Acme Flatbed"},
                                           TwainCase{"OtherSourceAsksInItsOwnMode",
                                                     kPictureFromOtherTwain,
                                                     "Acme Cam",
                                                     "Gone",
                                                     true,
                                                     "Acme Cam",
                                                     {2},
                                                     {"Acme Cam"},
                                                     "Acme Cam"},
                                           TwainCase{"AChoiceThatIsNotInstalledStartsNothing",
                                                     kPictureFromOtherTwain,
                                                     "Acme Cam",
                                                     "",
                                                     true,
                                                     "Other",
                                                     {2},
                                                     {},
                                                     "before"}),
                         [](const ::testing::TestParamInfo<TwainCase> &info) {
                             // GoogleTest builds the test's name from this, so the case names must
                             // be unique and hold no spaces or punctuation.
                             return std::string(info.param.name);
                         });

TEST_F(FileCommandsTest, CameraOpensTheCardsFolderOnlyWhenOneIsFound) {
    ProvideAll();
    doc->m_bContinueWizard = 1;
    // The card folder is still empty here, which means that no card was found: the search runs
    // once, no file dialog opens, and the wizard flag is cleared all the same.
    commands->Run(kPictureFromCamera);
    EXPECT_EQ(cards->searches, 1);
    EXPECT_TRUE(files->folders.isEmpty());
    EXPECT_EQ(doc->m_bContinueWizard, 0);

    // The found folder becomes the dialog's starting folder, in place of the saved one that the
    // disk command uses.
    cards->folder = QStringLiteral("/media/card/DCIM");
    commands->Run(kPictureFromCamera);
    EXPECT_EQ(files->folders, QStringList{cards->folder});
    EXPECT_FALSE(doc->m_pPicture); // the dialog was cancelled
}

TEST_F(FileCommandsTest, TwainSettingsOpenWithoutParentInTheOptionsMode) {
    ProvideAll();
    commands->Run(kTwainSettings);
    // One call with mode -1, unlike the 0 and 2 that the acquisition commands pass, and with a
    // null parent where those pass the main window.
    EXPECT_EQ(settings->modes, std::vector<int>{-1});
    EXPECT_EQ(settings->parents, std::vector<QWidget *>{nullptr});
}

// Follows an image from the clipboard into an otherwise empty document and on to the start of
// editing.
TEST_F(FileCommandsTest, PastePictureTakesTheClipboardsPictureForEditing) {
    QImage image(64, 48, QImage::Format_RGB32);
    // Each colour tells its own position. The largest values are 63 * 4 = 252 and 47 * 5 = 235, so
    // nothing wraps in eight bits and a shifted or flipped picture is noticed.
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x)
            image.setPixel(x, y, qRgb(x * 4, y * 5, 77));
    QGuiApplication::clipboard()->setImage(image);
    // Set so that its removal shows: a pasted picture must not be saved over the project that was
    // open before.
    doc->SetPathName(QStringLiteral("/projects/empty.cse"));

    EXPECT_TRUE(commands->Run(kPastePicture));

    ASSERT_TRUE(doc->m_pPicture);
    EXPECT_EQ(doc->m_pPicture->GetW(), 64);
    EXPECT_EQ(doc->m_pPicture->GetH(), 48);
    // Row 0 is the bottom row.
    const uint8_t *bottom = doc->m_pPicture->GetAccess()->GetReadRow(0);
    // The bottom row is y = 47 of the image and the pixel is x = 10. Its bytes run blue, green,
    // red: 77, then 47 * 5 = 235, then 10 * 4 = 40.
    EXPECT_EQ((std::array{bottom[3 * 10], bottom[3 * 10 + 1], bottom[3 * 10 + 2]}),
              (std::array<uint8_t, 3>{77, 47 * 5, 40}));
    EXPECT_EQ(doc->m_nPictureOrigin, PICTURE_FROM_CLIPBOARD);
    EXPECT_EQ(doc->m_nDisplayMode, DISPLAY_PICTURE);
    EXPECT_TRUE(doc->GetPathName().isEmpty());
    EXPECT_EQ(saveQuestions, 0); // nothing to lose
    // Editing is started through the user interface, by exactly one command.
    EXPECT_EQ(ui.commands, std::vector<int>{kStartEditing});
}

TEST_F(FileCommandsTest, PastePictureAsksFirstAndCancelKeepsTheProject) {
    doc = NewChart(5, 5);
    // The unsaved change is what brings up the question; the unmodified document of the test
    // before was not asked about.
    doc->SetModifiedFlag(true);
    MakeCommands();
    QGuiApplication::clipboard()->setImage(QImage(8, 8, QImage::Format_RGB32));
    // After this answer the chart, the missing picture and the modified flag must all be as they
    // were, so the question has to come before the document is touched.
    saveAnswer = false;
    commands->Run(kPastePicture);
    EXPECT_EQ(saveQuestions, 1);
    EXPECT_TRUE(doc->m_pStitchImage);
    EXPECT_FALSE(doc->m_pPicture);
    EXPECT_TRUE(doc->IsModified());

    // Text alone is no picture: nothing is asked.
    QGuiApplication::clipboard()->setText(QStringLiteral("rose"));
    commands->Run(kPastePicture);
    // The count is still 1 although the document is still modified, so the clipboard has to be
    // looked at before the user is asked.
    EXPECT_EQ(saveQuestions, 1);
}

} // namespace
} // namespace lacewyn
