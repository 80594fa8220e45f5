/*
 * Drives the picture adjustment dialogs through their child widgets, found by template id with
 * Control, and reads the outcome from the dialogs' getters and tables. No modal loop is started:
 * the tests set values and call accept() or reject() directly. The posterize and smart-tune
 * dialogs, once shown, place their correction in the slot behind App().ColorCorrection(), and
 * ending the dialog must empty that slot again.
 */
#include <gtest/gtest.h>

#include <memory>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>

#include <lacewyn/picture/dialogs/adjust_dialogs.h>

#include "dialog_test_support.h"

namespace lacewyn {
namespace {

// Either side drives the other at the 4:3 ratio: width 200 gives 200 × 300 / 400 = 150, then
// height 600 gives 600 × 400 / 300 = 800.
TEST(ResizeDialog, KeepAspectFollowsTheEditedWidth) {
    CResizeDlg dialog(400, 300, false);
    Control<QSpinBox>(dialog, 1018)->setValue(200);
    EXPECT_EQ(dialog.NewHeight(), 150);
    Control<QSpinBox>(dialog, 1021)->setValue(600);
    EXPECT_EQ(dialog.NewWidth(), 800);
}

// Scaling the height needs 99999 × 100000, about 10^10, which overflows 32 bits. The true quotient
// of about 3.3 × 10^9 does not fit an int either, so the height must stop at 100000.
TEST(ResizeDialog, LargeProductsStayInRange) {
    CResizeDlg dialog(3, 100000, false);
    Control<QSpinBox>(dialog, 1018)->setValue(99999);
    EXPECT_EQ(dialog.NewHeight(), 100000);
}

TEST(ResizeDialog, WithoutKeepAspectTheSidesAreIndependent) {
    CResizeDlg dialog(400, 300, false);
    Control<QCheckBox>(dialog, 1053)->setChecked(false);
    Control<QSpinBox>(dialog, 1018)->setValue(200);
    EXPECT_EQ(dialog.NewHeight(), 300);
}

TEST(RotateDialog, LeftThirtyTurnsByThreeThirtyToTheRight) {
    CRotateDlg dialog(false);
    Control<QSpinBox>(dialog, 1112)->setValue(30);
    Control<QRadioButton>(dialog, 1003)->setChecked(true);
    // Checking one direction has to release the other, or the dialog could report the wrong one.
    EXPECT_FALSE(Control<QRadioButton>(dialog, 1001)->isChecked());
    dialog.accept();
    EXPECT_EQ(dialog.GetDirection(), CRotateDlg::Left);
    // The angle is always expressed as a right turn, so 30 to the left becomes 360 - 30 = 330.
    EXPECT_EQ(dialog.ClockwiseAngle(), 330);
}

TEST(RotateDialog, LayerModeTakesTheLayerCaption) {
    CRotateDlg dialog(true);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Rotate layer"));
}

TEST(ReduceColoursDialog, CountIsClampedBeforeItIsShown) {
    EXPECT_EQ(CReduceColDlg(1).Colours(), 2);
    EXPECT_EQ(CReduceColDlg(999).Colours(), 256);
    EXPECT_EQ(CReduceColDlg(64).Colours(), 64);
}

TEST(PosterizeDialog, TypedValuesOutsideTheRangeAreRefused) {
    CPosterizeDlg dialog(nullptr);
    dialog.show();
    const ChannelTables before = dialog.Tables();
    QSpinBox *red = Control<QSpinBox>(dialog, 1150);
    for (const char *typed : {"0", "300"}) {
        red->findChild<QLineEdit *>()->selectAll();
        // Keystrokes go through the spin box's input validation, whereas setValue would simply
        // clamp. Selecting the old text first makes the typed digits replace it.
        QTest::keyClicks(red->findChild<QLineEdit *>(), typed);
        EXPECT_GE(red->value(), 1) << typed;
        EXPECT_LE(red->value(), 256) << typed;
        red->setValue(4);
    }
    EXPECT_EQ(dialog.Tables().red, before.red);
    red->setValue(1);
    EXPECT_EQ(dialog.Tables().red[100], 0);
    // Only red was set to one level, so green still maps 100 to 64.
    EXPECT_EQ(dialog.Tables().green[100], 64);
    dialog.reject();
}

TEST(SmartTuneDialog, MethodTablesReachThePreview) {
    CSmTune dialog(nullptr, nullptr);
    dialog.show();
    Control<QComboBox>(dialog, 1211)->setCurrentIndex(SMARTTUNE_HEAVY_SHADOW);
    ASSERT_EQ(App().ColorCorrection(), &dialog.Correction());
    EXPECT_EQ(dialog.Correction().Tables().blue[0], 21);
    EXPECT_EQ(dialog.Correction().Tables().red[255], 255);
    dialog.accept();
}

enum class Ending { Ok, Cancel, Destroyed };

class PreviewSlot : public ::testing::TestWithParam<Ending> {};

TEST_P(PreviewSlot, IsClearedWhenTheDialogEnds) {
    QWidget view;
    auto dialog = std::make_unique<CPosterizeDlg>(&view);
    dialog->show();
    // Without this check the final null test would also pass for a dialog that never filled the
    // slot.
    ASSERT_EQ(App().ColorCorrection(), &dialog->Correction());
    switch (GetParam()) {
    case Ending::Ok:
        dialog->accept();
        break;
    case Ending::Cancel:
        dialog->reject();
        break;
    case Ending::Destroyed:
        // Destruction without accept() or reject() must clear the slot too, or it would point at a
        // freed correction.
        dialog.reset();
        break;
    }
    EXPECT_EQ(App().ColorCorrection(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Endings, PreviewSlot,
                         ::testing::Values(Ending::Ok, Ending::Cancel, Ending::Destroyed));

} // namespace
} // namespace lacewyn
