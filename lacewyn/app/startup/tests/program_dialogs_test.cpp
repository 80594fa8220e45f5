// The program's own dialogs behind the look question and the application commands.
#include "startup_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/dialogs/colors_cor_dlg.h>
#include <lacewyn/dialogs/interface_dlg.h>

#include <QComboBox>
#include <QMessageBox>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>

namespace lacewyn::test {
namespace {

TEST_F(StartupTest, TheFirstStartAsksForTheLookInItsDialog) {
    // Puts the program's own question in place of the fixture's prepared answer, so a real dialog
    // opens during Start.
    env_.chooseLook = StartupEnvironment::Program().chooseLook;
    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CInterfaceDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->reject();
    });
    // Cancelling the look question makes the start fail. The exit after it must not write a
    // profile, because a stored look would keep the next start from asking, and the second half of
    // this test relies on being asked again.
    EXPECT_FALSE(Start());
    app_->ExitInstance();
    EXPECT_FALSE(QFile::exists(ProfilePath()));

    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CInterfaceDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        dialog->GraphicalButton().setChecked(true);
        dialog->accept();
    });
    ASSERT_TRUE(Start());
    EXPECT_EQ(context_->Options().winInterface, kSkinnedLook);
}

class ProgramCommandDialogsTest : public StartupTest {
protected:
    // The stored look lets Start run without a question. The commands are built afterwards because
    // they work on the started application, and they use the program's own services, so real
    // dialogs open.
    void SetUp() override {
        WriteProfile("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
        ASSERT_TRUE(Start());
        commands_ = std::make_unique<ApplicationCommands>(*app_, AppCommandServices::Program());
    }
    std::unique_ptr<ApplicationCommands> commands_;
};

TEST_F(ProgramCommandDialogsTest, ColourCorrectionStoresTheDialogsValueOnOk) {
    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CColorsCorDlg *>(&modal);
        ASSERT_NE(dialog, nullptr);
        // The spin box opens with 100, the percentage of a profile that stores none.
        EXPECT_EQ(dialog->FactorSpin().value(), 100);
        dialog->FactorSpin().setValue(80);
        dialog->accept();
    });
    EXPECT_TRUE(commands_->Execute(kColorCorrection));
    EXPECT_EQ(context_->Options().colorCorrectionPercent, 80);
    OnNextModal([](QWidget &modal) { qobject_cast<QDialog *>(&modal)->reject(); });
    // The second run is cancelled. Execute still returns true, which tells that the command was
    // carried out, not that the dialog was accepted, and the 80 from the first run stays.
    EXPECT_TRUE(commands_->Execute(kColorCorrection));
    EXPECT_EQ(context_->Options().colorCorrectionPercent, 80);
}

TEST_F(ProgramCommandDialogsTest, GraphicModeOffersTheTwoSkinsAndAsksToRestart) {
    OnNextModal([](QWidget &modal) {
        auto *dialog = qobject_cast<CGraphicMode *>(&modal);
        ASSERT_NE(dialog, nullptr);
        // The list index is the stored mode: the default 1 is selected at first, and choosing
        // index 0 stores graphicMode 0.
        EXPECT_EQ(dialog->ModeList().currentIndex(), 1);
        dialog->ModeList().setCurrentIndex(0);
        // The restart question comes up while Execute is still running, so its answer has to be
        // prepared before the dialog is accepted.
        AnswerNextMessageBox(QMessageBox::No);
        dialog->accept();
    });
    EXPECT_TRUE(commands_->Execute(kGraphicMode));
    EXPECT_EQ(context_->Options().graphicMode, 0);
    // Answering No keeps the program running, but the new mode is stored all the same.
    EXPECT_FALSE(app_->ExitRequested());
}

TEST_F(ProgramCommandDialogsTest, EveryCommandWithALandedDialogIsEnabled) {
    for (int id : {kAbout, kOptions, kColorCorrection, kBrandsManager, kGraphicMode, kCheckUpdates,
                   kNewProject, kOpenProject})
        EXPECT_TRUE(commands_->State(id).enabled) << id;
}

} // namespace
} // namespace lacewyn::test
