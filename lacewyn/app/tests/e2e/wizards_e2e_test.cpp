// The start dialog and the conversion wizard in the running program: at start-up, from File ›
// Wizard..., File › New and the scanner's continue command, and a picture walked to a chart.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/document/view/chart_frame.h>
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/input/start_dialog.h>
#include <lacewyn/input/wizard_picture_pages.h>

#include <QFileDialog>
#include <QLineEdit>

namespace lacewyn::e2e {
namespace {

// Red and green above, blue and near-white below: pixel (25, 20) has y past 15 and x past 20, so
// it is near-white. The unequal sides let a quarter turn show in the width.
QImage Quadrants() {
    QImage image(40, 30, QImage::Format_RGB32);
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y,
                           y < 15 ? (x < 20 ? qRgb(200, 0, 0) : qRgb(0, 160, 0))
                                  : (x < 20 ? qRgb(0, 0, 180) : qRgb(250, 250, 250)));
    return image;
}

// Both answers are set up before the start, because choosing the empty grid in the first dialog
// opens the wizard while StartProgram is still running. Cancelling that wizard must not fail the
// start.
TEST_F(ProgramTest, TheStartDialogOpensAtStartAndLeadsToTheNewGridWizard) {
    startDialogAtStart = true;
    QString startTitle, wizardTitle;
    NextModal start(
        [&](QWidget &modal) {
            startTitle = modal.windowTitle();
            static_cast<CWizzard &>(modal).OnCommand(kEmptyGridId);
        },
        "lacewyn::CWizzard");
    NextModal wizard(
        [&](QWidget &modal) {
            wizardTitle = modal.windowTitle();
            static_cast<QDialog &>(modal).reject();
        },
        "lacewyn::CMyWizard");
    ASSERT_TRUE(StartProgram());
    // A dialog that never came would leave its title empty and fail here.
    EXPECT_EQ(startTitle, QStringLiteral("Stitch Creation Wizard"));
    EXPECT_EQ(wizardTitle, QStringLiteral("Canvas Size"));
}

// Without a chart no palette is reopened, even one the settings keep open: the frame is left as
// at a start without the dialog.
TEST_F(ProgramTest, ClosingTheStartDialogLeavesAnUntitledFrameWithoutPalettes) {
    startDialogAtStart = true;
    bool shown = false;
    NextModal start(
        [&](QWidget &modal) {
            shown = true;
            // The setting is switched on while the dialog is still up, so it already holds when
            // closing the dialog decides about palettes.
            CLacewyn40Doc::PaletteKeptOpen(Palette::Tools) = 1;
            static_cast<CWizzard &>(modal).OnCommand(kCloseWizardId);
        },
        "lacewyn::CWizzard");
    ASSERT_TRUE(StartProgram());
    // Without this, the checks below would also pass for a start that never showed the dialog.
    ASSERT_TRUE(shown);
    Settle();
    EXPECT_FALSE(Program().StartDialogRunning());
    EXPECT_EQ(Document().GetTitle(), QStringLiteral("Untitled"));
    EXPECT_FALSE(Document().m_pPicture);
    EXPECT_FALSE(Document().m_pStitchImage);
    ASSERT_TRUE(Document().m_pFrame);
    EXPECT_FALSE(Document().m_pFrame->IsOpen(Palette::Tools));
    EXPECT_TRUE(Frame().isVisible());
}

// The answers nest as the dialogs do: the start dialog's handler sets up the one for the file
// dialog, then picks the command that opens it. The wizard's answer waits outside, ready before
// the command runs.
TEST_F(ProgramTest, WizardCommandWalksAPictureToItsChart) {
    ASSERT_TRUE(StartProgram());
    const QString path = WritePicture(QStringLiteral("quadrants.png"), Quadrants());
    NextModal start(
        [&](QWidget &modal) {
            NextModal file(
                [&](QWidget &dialog) {
                    auto &files = static_cast<QFileDialog &>(dialog);
                    // The name field is filled only when the dialog has a child of that name;
                    // selectFile names the same file in either case.
                    if (auto *name = files.findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
                        name->setText(path);
                    files.selectFile(path);
                    // Queued, so the dialog accepts only once this handler has returned and events
                    // are handled again.
                    QMetaObject::invokeMethod(&files, "accept", Qt::QueuedConnection);
                },
                "QFileDialog");
            static_cast<CWizzard &>(modal).OnCommand(kOpenPictureId);
        },
        "lacewyn::CWizzard");
    std::vector<QString> titles;
    NextModal wizard(
        [&](QWidget &modal) {
            auto &steps = static_cast<CMyWizard &>(modal);
            // The turn is made on the first page, before walking on, so the 40 by 30 picture
            // becomes 30 by 40 and the width checked at the end is 30.
            steps.AdjustPage()->OnCommand(kLeft90Id);
            for (int page = 0; page < 5; ++page) {
                // The title is taken before moving on, so five rounds record five pages and the
                // fifth OnNext leaves the last one, Floss Colors.
                titles.push_back(steps.windowTitle());
                steps.OnNext();
            }
        },
        "lacewyn::CMyWizard");
    // The handlers run inside this call, so the titles and the document are checked only after it
    // returns.
    EXPECT_TRUE(RunCommand(kWizard));
    EXPECT_EQ(titles, (std::vector<QString>{"Adjust Image", "Filter Image", "Canvas Size", "Canvas",
                                            "Floss Colors"}));
    ASSERT_TRUE(Document().m_pPicture);
    EXPECT_EQ(Document().m_pPicture->GetW(), 30) << "the turned picture";
    EXPECT_TRUE(Document().m_pStitchImage) << "the chart is made";
    EXPECT_EQ(Document().m_nDisplayMode, DISPLAY_BLOCKS);
    EXPECT_FALSE(Program().StartDialogRunning());
}

class WizardCommandTest : public ProgramTest {
protected:
    // The title of the wizard a command opens; the wizard is closed.
    QString WizardTitleAfter(int command) {
        // It stays empty when no wizard opens, which fails the caller's comparison.
        QString title;
        NextModal wizard(
            [&](QWidget &modal) {
                title = modal.windowTitle();
                static_cast<QDialog &>(modal).reject();
            },
            "lacewyn::CMyWizard");
        // EXPECT and not ASSERT, because a failed ASSERT returns without a value, which a function
        // returning a QString cannot do.
        EXPECT_TRUE(RunCommand(command));
        return title;
    }
};

TEST_F(WizardCommandTest, NewProjectRunsTheNewGridWizard) {
    ASSERT_TRUE(StartProgram());
    // The same page title as after choosing the empty grid in the start dialog.
    EXPECT_EQ(WizardTitleAfter(kNewProject), QStringLiteral("Canvas Size"));
}

TEST_F(WizardCommandTest, ContinueWizardRunsThePictureWizard) {
    ASSERT_TRUE(StartProgram());
    // The picture is loaded before the command, and the wizard must then open on Adjust Image, the
    // page where the picture walk above also begins.
    OpenPicture(WritePicture(QStringLiteral("quadrants.png"), Quadrants()));
    EXPECT_EQ(WizardTitleAfter(kContinueWizard), QStringLiteral("Adjust Image"));
}

} // namespace
} // namespace lacewyn::e2e
