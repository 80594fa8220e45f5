/*
 * Checks the push, check and radio buttons in both of their ways of drawing, from skin bitmaps or
 * as standard controls, and what a click does to their state. Drawing tests switch owner drawing
 * on themselves and compare pixels with the source bitmap. State tests read GetCheck and count the
 * command signals. One test goes through a dialog, which chooses the way of drawing when it is
 * shown.
 */
#include "kit_test_support.h"

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/dialogkit/skin.h>

#include <QSignalSpy>

#include <algorithm>

namespace lacewyn::test {
namespace {

using DialogButtonsTest = LookTest;
LACEWYN_BOTH_LOOKS(DialogButtonsTest);

// The bitmap is 128 wide and the button 40. The caps are 13 columns each: x 0 to 12 come from the
// same columns, and x 27 to 39 from 115 to 127, the bitmap's last 13. The 14 columns between them
// come from the start of the middle part.
TEST_P(DialogButtonsTest, NarrowButtonTakesCapsAndMiddleFromTheRightColumns) {
    const QPixmap pattern = PatternBitmap(128, 24);
    context_.SetBitmap(kSkinPushNormal, pattern);
    const QImage bitmap = pattern.toImage();
    CDlgButton button;
    button.SetOwnerDraw(true);
    button.resize(40, 24);
    const QImage image = Grab(button);
    ASSERT_EQ(image.size(), QSize(40, 24));
    for (int x = 0; x < 40; ++x) {
        const int source = x < 13 ? x : x < 27 ? x : 115 + (x - 27);
        EXPECT_EQ(image.pixel(x, 3), bitmap.pixel(source, 3)) << x;
    }
}

// Showing the dialog applies the look. In the graphical one the button is forced to the bitmap's
// 24 rows, in the standard one it keeps the 14 units it was given.
TEST_P(DialogButtonsTest, TemplateButtonTakesTheBitmapHeightInTheGraphicalLook) {
    CTmHelpDlg dialog;
    const DialogUnits units;
    auto *button = new CDlgButton(QStringLiteral("OK"), &dialog);
    button->setGeometry(units.Rect(7, 7, 50, 14));
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_EQ(button->height(), Graphical() ? 24 : units.Y(14));
    // Back to standard drawing, the height is free again.
    button->SetOwnerDraw(false);
    button->resize(button->width(), 30);
    EXPECT_EQ(button->height(), 30);
}

TEST_P(DialogButtonsTest, PlainButtonDrawsExactlyAsAStandardPushButton) {
    CDlgButton kit(QStringLiteral("Apply"));
    QPushButton plain(QStringLiteral("Apply"));
    // Equal geometry is needed because whole images are compared.
    for (QPushButton *button : {static_cast<QPushButton *>(&kit), &plain})
        button->setGeometry(100, 100, 90, 26);
    EXPECT_EQ(Grab(kit), Grab(plain));
}

// The width of the dark text drawn in the upper half of a button (above any underline).
int TextInkWidth(const QImage &image) {
    // These start values make a blank image give a negative width: for 90 columns, -1 - 90 + 1 =
    // -90.
    int left = image.width(), right = -1;
    for (int y = 0; y < image.height() / 2; ++y)
        for (int x = 4; x < image.width() - 4; ++x)
            if (qGray(image.pixel(x, y)) < 60) {
                left = std::min(left, x);
                right = std::max(right, x);
            }
    return right - left + 1;
}

// "&Add" draws "Add" with its mnemonic underlined, never the ampersand.
TEST_P(DialogButtonsTest, OwnerDrawnTextsShowTheirMnemonicNotTheAmpersand) {
    CDlgButton marked(QStringLiteral("&Add")), plain(QStringLiteral("Add"));
    CDlgCheckBtn markedCheck(QStringLiteral("&Add")), plainCheck(QStringLiteral("Add"));
    for (CDlgButton *button : {&marked, &plain}) {
        button->SetOwnerDraw(true);
        button->resize(90, 24);
    }
    for (CDlgCheckBtn *button : {&markedCheck, &plainCheck}) {
        button->SetOwnerDraw(true);
        button->resize(90, 24);
    }
    const int plainWidth = TextInkWidth(Grab(plain));
    // Two blank buttons would also have equal widths, so the reference must be seen to contain
    // text first.
    ASSERT_GT(plainWidth, 10);
    EXPECT_NEAR(TextInkWidth(Grab(marked)), plainWidth, 1);
    // Whatever the check mark adds is the same in both images, so the comparison still holds.
    EXPECT_NEAR(TextInkWidth(Grab(markedCheck)), TextInkWidth(Grab(plainCheck)), 1);
}

TEST_P(DialogButtonsTest, PushedButtonDrawsThePushedBitmap) {
    CDlgButton button;
    button.SetOwnerDraw(true);
    // At the bitmap's full width, button columns and bitmap columns coincide.
    button.resize(128, 24);
    button.setDown(true);
    EXPECT_EQ(Grab(button).pixel(64, 12), Skin(kSkinPushPushed).pixel(64, 12));
}

TEST_P(DialogButtonsTest, CheckStateIsStoredAsGivenAndReadAsOneOrZero) {
    CDlgCheckBtn check(QStringLiteral("Grid"));
    SetControlId(&check, 1201);
    QSignalSpy commands(&check, &CDlgCheckBtn::command);
    // A value above 1 still reads as 1, and the next click clears it instead of counting on.
    // Setting the state from code emits no command, so the count below is just the two clicks.
    check.SetCheck(2);
    EXPECT_EQ(check.GetCheck(), 1);
    check.click();
    EXPECT_EQ(check.GetCheck(), 0);
    check.click();
    EXPECT_EQ(check.GetCheck(), 1);
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(0).at(0).toInt(), 1201);
}

// A radio button reports the click but does not mark itself, since choosing one of a group is the
// parent's work. The mark changes only through SetCheck.
TEST_P(DialogButtonsTest, RadioClickLeavesTheMarkToTheParent) {
    CDlgRadioBtn radio(QStringLiteral("Inches"));
    SetControlId(&radio, 1205);
    QSignalSpy commands(&radio, &CDlgRadioBtn::command);
    radio.click();
    EXPECT_EQ(radio.GetCheck(), 0);
    radio.SetCheck(5);
    radio.click();
    EXPECT_EQ(radio.GetCheck(), 1);
    EXPECT_EQ(commands.count(), 2);
}

TEST_P(DialogButtonsTest, RadioDrawsItsSkinMarks) {
    CDlgRadioBtn radio(QStringLiteral("Inches"));
    radio.SetOwnerDraw(true);
    radio.resize(80, 17);
    for (int state : {0, 1}) {
        radio.SetCheck(state);
        const QImage image = Grab(radio);
        // The mark begins at row 2 of the 17, so its pixel (6, 6) is found at row 8.
        EXPECT_EQ(image.pixel(6, 2 + 6), Skin(state ? kSkinRadioOn : kSkinRadioOff).pixel(6, 6)) << state;
    }
}

} // namespace
} // namespace lacewyn::test
