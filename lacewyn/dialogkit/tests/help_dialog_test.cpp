/*
 * Checks how help dialogs, pages and sheets take on the skin: growing to whole tiles, painting the
 * background pieces, switching their buttons and attaching group boxes. The look is read from the
 * options when a dialog is shown or ApplySkin is called, so tests that change it call ApplySkin
 * afterwards. Each expectation is split by Graphical() where the two looks differ. The last parts
 * cover the help key and the controls that must keep their own background.
 */
#include "kit_test_support.h"

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/dialogkit/skin.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace lacewyn::test {
namespace {

using HelpDialogTest = LookTest;
LACEWYN_BOTH_LOOKS(HelpDialogTest);

TEST_P(HelpDialogTest, ClientGrowsToWholeTilesOnlyOnce) {
    CTmHelpDlg dialog(158);
    dialog.resize(100, 61);
    dialog.show();
    // Tiles are 16 x 16, so 100 x 61 is rounded up to 7 and 4 tiles, 112 x 64.
    const QSize expected = Graphical() ? QSize(112, 64) : QSize(100, 61);
    EXPECT_EQ(dialog.size(), expected);
    dialog.hide();
    // A second show must not add to the size again.
    dialog.show();
    EXPECT_EQ(dialog.size(), expected);
    EXPECT_EQ(dialog.Grown(), Graphical());
    EXPECT_EQ(dialog.sizeIncrement(), Graphical() ? QSize(16, 16) : QSize(0, 0));
}

TEST_P(HelpDialogTest, FixedLengthsGrowToWholeTilesAndStayFixed) {
    CTmHelpDlg dialog;
    dialog.setFixedWidth(100);
    dialog.resize(100, 61);
    dialog.setMinimumHeight(40);
    dialog.show();
    EXPECT_EQ(dialog.size(), Graphical() ? QSize(112, 64) : QSize(100, 61));
    // A fixed width is a minimum equal to the maximum, so growing has to move both together or the
    // dialog would not reach 112.
    EXPECT_EQ(dialog.minimumWidth(), dialog.maximumWidth());
    EXPECT_EQ(dialog.width(), dialog.minimumWidth());
    // A minimum that is not fixed is left at 40, not rounded up to 48.
    EXPECT_EQ(dialog.minimumHeight(), 40);

    context_.Options().winInterface = Graphical() ? kStandardLook : kSkinnedLook;
    dialog.ApplySkin();
    // The look has been swapped, so the sizes are too: the original 100 x 61 must come back, which
    // means it was remembered.
    EXPECT_EQ(dialog.size(), Graphical() ? QSize(100, 61) : QSize(112, 64));
    EXPECT_EQ(dialog.width(), dialog.maximumWidth());
}

// Two switches end in the look the test began with, so the size must return to its first value.
TEST_P(HelpDialogTest, SwitchingTheLookShrinksOrGrowsAgain) {
    CTmHelpDlg dialog;
    dialog.resize(100, 61);
    dialog.show();
    context_.Options().winInterface = Graphical() ? kStandardLook : kSkinnedLook;
    dialog.ApplySkin();
    EXPECT_EQ(dialog.size(), Graphical() ? QSize(100, 61) : QSize(112, 64));
    context_.Options().winInterface = GetParam();
    dialog.ApplySkin();
    EXPECT_EQ(dialog.size(), Graphical() ? QSize(112, 64) : QSize(100, 61));
}

TEST_P(HelpDialogTest, BackgroundIsTheSkinOrTheWindowColour) {
    CTmHelpDlg dialog;
    dialog.resize(100, 61);
    const QImage image = Grab(dialog);
    const int w = image.width(), h = image.height();
    ASSERT_EQ(QSize(w, h), Graphical() ? QSize(112, 64) : QSize(100, 61));
    if (!Graphical()) {
        const QRgb window = dialog.palette().color(QPalette::Window).rgb();
        for (QPoint p : {QPoint(0, 0), QPoint(w - 1, h - 1), QPoint(w / 2, h / 2)})
            EXPECT_EQ(image.pixel(p), window);
        return;
    }
    // One expected pixel: its place in the dialog, the skin piece that covers it, and the place
    // within that piece.
    struct Probe {
        QPoint at;
        int piece;
        QPoint inPiece;
    };
    // The places in the pieces are remainders of 16: (21, 23) lies in the second tile each way, at
    // (5, 7). Corners, edges and middle use different pieces, with 328 filling the middle.
    const Probe probes[] = {{{0, 0}, 330, {0, 0}},           {{w - 1, 0}, 322, {15, 0}},
                            {{w - 1, h - 1}, 324, {15, 15}}, {{0, h - 1}, 326, {0, 15}},
                            {{20, 0}, 321, {4, 0}},          {{w - 1, 20}, 323, {15, 4}},
                            {{21, 23}, 328, {5, 7}},         {{50, 33}, 328, {2, 1}}};
    for (const Probe &probe : probes)
        EXPECT_EQ(image.pixel(probe.at), Skin(probe.piece).pixel(probe.inPiece)) << probe.piece;
}

TEST_P(HelpDialogTest, NoBackgroundLeavesTheWindowColour) {
    CTmHelpDlg dialog;
    dialog.SetNoBackground(true);
    // 64 x 64 is already whole tiles, so only the background is in question here.
    dialog.resize(64, 64);
    const QImage image = Grab(dialog);
    EXPECT_EQ(image.pixel(0, 0), dialog.palette().color(QPalette::Window).rgb());
}

TEST_P(HelpDialogTest, MissingTileKeepsTheSizeAndTheStandardBackground) {
    // One null piece is enough to give up the whole skin, so the dialog neither grows nor paints
    // the other pieces.
    context_.SetBitmap(321, QPixmap());
    CTmHelpDlg dialog;
    dialog.resize(100, 61);
    const QImage image = Grab(dialog);
    EXPECT_EQ(dialog.size(), QSize(100, 61));
    EXPECT_FALSE(dialog.Grown());
    EXPECT_EQ(image.pixel(50, 30), dialog.palette().color(QPalette::Window).rgb());
}

TEST_P(HelpDialogTest, PushButtonsFollowTheLookWhileChecksStaySkinned) {
    CTmHelpDlg dialog;
    auto *button = new CDlgButton(QStringLiteral("OK"), &dialog);
    auto *check = new CDlgCheckBtn(QStringLiteral("Grid"), &dialog);
    auto *radio = new CDlgRadioBtn(QStringLiteral("Cm"), &dialog);
    check->setGeometry(10, 40, 80, 20);
    dialog.resize(200, 100);
    dialog.show();
    // Only the push button depends on the look; check and radio buttons are drawn from the skin in
    // both.
    EXPECT_EQ(button->OwnerDraw(), Graphical());
    EXPECT_TRUE(check->OwnerDraw());
    EXPECT_TRUE(radio->OwnerDraw());

    // The check mark is the skin's in both looks: clear, then checked.
    for (int state : {0, 1}) {
        check->SetCheck(state);
        const QImage image = check->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const QImage mark = Skin(state ? 243 : 251);
        // The mark is centred vertically and starts at the left edge, which is why column 0 is
        // compared as well.
        const int top = (check->height() - mark.height()) / 2;
        EXPECT_EQ(image.pixel(7, top + 7), mark.pixel(7, 7)) << state;
        EXPECT_EQ(image.pixel(0, top + 7), mark.pixel(0, 7)) << state;
    }
}

// Centred and checkable boxes are passed over and take none of the ten places, although they are
// created first. Of the eleven plain boxes, the last finds no place left.
TEST_P(HelpDialogTest, PlainGroupBoxesUpToTenAreAttached) {
    CTmHelpDlg dialog;
    std::vector<QGroupBox *> boxes;
    auto *centred = new QGroupBox(QStringLiteral("Centred"), &dialog);
    centred->setAlignment(Qt::AlignHCenter);
    auto *checkable = new QGroupBox(QStringLiteral("Checkable"), &dialog);
    checkable->setCheckable(true);
    for (int i = 0; i < 11; ++i)
        boxes.push_back(new QGroupBox(QStringLiteral("Box %1").arg(i), &dialog));
    dialog.resize(300, 300);
    dialog.show();
    EXPECT_FALSE(dialog.IsGroupBoxAttached(centred));
    EXPECT_FALSE(dialog.IsGroupBoxAttached(checkable));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(dialog.IsGroupBoxAttached(boxes[i]), Graphical()) << i;
    EXPECT_FALSE(dialog.IsGroupBoxAttached(boxes[10]));
    EXPECT_EQ(dialog.GroupBoxCount(), Graphical() ? 10 : 0);

    // A switch to the standard look keeps them attached; back again re-attaches the same boxes.
    context_.Options().winInterface = kStandardLook;
    dialog.ApplySkin();
    // In the run that began with the standard look nothing has been attached yet, so the answer is
    // still no.
    EXPECT_EQ(dialog.IsGroupBoxAttached(boxes[0]), Graphical());
    context_.Options().winInterface = kSkinnedLook;
    dialog.ApplySkin();
    for (int i = 0; i < 10; ++i)
        EXPECT_TRUE(dialog.IsGroupBoxAttached(boxes[i])) << i;
}

TEST_P(HelpDialogTest, AttachedGroupBoxDrawsItsFrameOverTheSkin) {
    CTmHelpDlg dialog;
    auto *box = new QGroupBox(QStringLiteral("Size"), &dialog);
    box->setGeometry(16, 16, 120, 60);
    // 160 x 96 is whole tiles already, so the box keeps its place relative to the tiles.
    dialog.resize(160, 96);
    const QImage image = Grab(dialog);
    if (!Graphical())
        return;
    // Black frame at the bottom and sides, white highlight inside it, skin in the middle.
    EXPECT_EQ(image.pixel(16 + 60, 16 + 59), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(16, 16 + 40), qRgb(0, 0, 0));
    EXPECT_EQ(image.pixel(17, 16 + 40), qRgb(255, 255, 255));
    EXPECT_EQ(image.pixel(16 + 119, 16 + 40), qRgb(0, 0, 0));
    // The point is (76, 56), and the remainders of 16 give (12, 8) in the middle piece.
    EXPECT_EQ(image.pixel(16 + 60, 16 + 40), Skin(328).pixel(12, 8));
}

// The F1 key asks for the dialog's own id, 158, while help at a point asks for the control under
// it, 1318. The order in the list shows that each request reached the hook once.
TEST_P(HelpDialogTest, HelpKeyAndCommandReachTheHelpHook) {
    std::vector<int> shown;
    context_.SetHelpHook([&](int id) { shown.push_back(id); });
    CTmHelpDlg dialog(158);
    auto *edit = new QLineEdit(&dialog);
    SetControlId(edit, 1318);
    edit->setGeometry(10, 10, 80, 20);
    dialog.resize(120, 60);
    // The dialog is shown before mapToGlobal and the lookup, which both work with screen
    // positions.
    dialog.show();
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &f1);
    dialog.SetHelpPoint(edit->mapToGlobal(QPoint(5, 5)));
    dialog.ShowHelpAtPoint();
    EXPECT_EQ(shown, (std::vector<int>{158, 1318}));
}

TEST_P(HelpDialogTest, EditFieldsKeepTheirPalette) {
    CTmHelpDlg dialog;
    auto *edit = new QLineEdit(&dialog);
    edit->setGeometry(20, 20, 60, 20);
    dialog.resize(112, 64);
    const QImage image = Grab(dialog);
    // (50, 30) is the middle of the empty field, so no text or frame disturbs the colour.
    EXPECT_EQ(image.pixel(50, 30), edit->palette().color(QPalette::Base).rgb());
}

// Unlike the dialog, a page and a sheet do not ask for the look: tile size, attached group box and
// background are expected to be the same in both runs.
TEST_P(HelpDialogTest, PageAndSheetPaintTheSkinInEitherLook) {
    CTmHelpSheet sheet(QStringLiteral("Options"));
    auto *page = new CTmHelpPage;
    page->resize(100, 61);
    new QGroupBox(QStringLiteral("General"), page);
    sheet.AddPage(page, QStringLiteral("General"));
    sheet.resize(200, 150);
    const QImage image = Grab(sheet);
    EXPECT_EQ(sheet.TileSize(), QSize(16, 16));
    EXPECT_EQ(page->TileSize(), QSize(16, 16));
    EXPECT_EQ(page->GroupBoxCount(), 1);
    EXPECT_EQ(image.pixel(0, 0), Skin(330).pixel(0, 0));
}

} // namespace
} // namespace lacewyn::test
