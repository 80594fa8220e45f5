// The running program's colour-dialog services: installed with the main frame, running the
// program's own dialogs, printing brands through its print commands, and the brand manager.
#include "program_frame_test.h"

#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/colourui/colour_ui_services.h>
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogs/floss_prop_dlg.h>
#include <lacewyn/dialogs/gadget_dlg.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/print_job.h>
#include <lacewyn/startup/program_colour_ui.h>

#include <QFileInfo>
#include <QLineEdit>
#include <QPrinter>

namespace lacewyn::test {
namespace {

using ProgramColourUiTest = ProgramFrameTest;

TEST_F(ProgramColourUiTest, TheFrameInstallsTheServicesForItsLifetime) {
    EXPECT_EQ(CurrentColourUiServices(), nullptr);
    StartProgram({"-nologo"});
    // A dynamic_cast of a null pointer is null too, so this checks both that services are
    // installed and that they are the program's own kind.
    EXPECT_NE(dynamic_cast<ProgramColourUi *>(CurrentColourUiServices()), nullptr);
    Finish();
    // The pointer is cleared when the program ends, so nothing can reach services whose frame is
    // gone.
    EXPECT_EQ(CurrentColourUiServices(), nullptr);
}

TEST_F(ProgramColourUiTest, FlossPropertiesAndTheNamedFileChooserAreTheProgramsDialogs) {
    StartProgram({"-nologo"});
    // The handler is set up before the call because a modal dialog holds the caller in its own
    // event loop. RunFlossProperties returns only once the handler has closed the dialog.
    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CFlossPropDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->NameEdit().setText(QStringLiteral("Sky"));
        dialog->accept();
    });
    CFlossColor floss;
    floss.number = 7;
    const std::optional<CFlossColor> edited = ColourUi().RunFlossProperties(nullptr, floss, {floss});
    // Accepting gives a floss with the edited name, while the number 7, which the handler leaves
    // alone, comes through unchanged.
    ASSERT_TRUE(edited);
    EXPECT_EQ(edited->name, QStringLiteral("Sky"));
    EXPECT_EQ(edited->number, 7);

    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CGadgetDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // Rejecting the chooser gives an empty result, so a caller can tell a cancel from a chosen
    // file.
    EXPECT_FALSE(ColourUi().RunNamedFileChooser(nullptr, 11, QStringLiteral("Palettes"),
                                                QStringLiteral("PAL"), kGadgetLoad, {}));
    Finish();
}

TEST_F(ProgramColourUiTest, ABrandPrintsThroughThePrintCommands) {
    StartProgram({"-nologo"});
    const QString brandPath = root_.filePath(QStringLiteral("Tested.dat"));
    CFlossColor white;
    white.name = QStringLiteral("White");
    white.number = 1;
    white.red = white.green = white.blue = 255;
    // PrintBrand takes a path, so the brand must be on disk before the call.
    CFlossBrand({white}, QStringLiteral("Tested")).Write(brandPath);
    const QString pdf = root_.filePath(QStringLiteral("brand.pdf"));
    // A file name ending in .pdf makes QPrinter write a PDF, so no real printer is needed. The
    // printer is shared, so the name is cleared after printing, or later jobs would go to the same
    // file.
    print::SharedPrinter().setOutputFileName(pdf);
    ColourUi().PrintBrand(*app_->Document(), brandPath);
    print::SharedPrinter().setOutputFileName({});
    EXPECT_EQ(app_->Document()->m_print.printedBrand, brandPath);
    EXPECT_GT(QFileInfo(pdf).size(), 0);
    Finish();
}

TEST_F(ProgramColourUiTest, BrandsManagerIsEnabledAndOpensItsDialog) {
    CMainFrame &frame = StartProgram({"-nologo"});
    EXPECT_TRUE(frame.Commands().State(kBrandsManager).enabled);
    // If no dialog came up, the handler and its checks would not run at all, and the flag shows
    // that case. It is set only after the dialog has proved to be the brand manager.
    bool opened = false;
    OnNextModal([&opened](QWidget &modal) {
        ASSERT_NE(qobject_cast<CBrandManagerDlg *>(&modal), nullptr);
        opened = true;
        qobject_cast<QDialog *>(&modal)->reject();
    });
    EXPECT_TRUE(frame.Commands().Run(kBrandsManager));
    EXPECT_TRUE(opened);
    Finish();
}

} // namespace
} // namespace lacewyn::test
