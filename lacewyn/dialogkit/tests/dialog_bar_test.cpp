/*
 * Exercises the dialog bar and its button classes: which class a bitmap gets, where buttons are
 * placed, how the bar slides, how its background repeats and where clicks go. Most cases add
 * buttons by command id to a bar and then read positions or pixels back. Tests that need final
 * positions at once turn animation off before adding buttons. The filler bitmap is static state
 * shared by the bars, so a test that sets it puts it back to 0 at the end.
 */
#include "kit_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/skin.h>

#include <QAction>
#include <QApplication>
#include <QMainWindow>
#include <QPainter>
#include <QSignalSpy>

namespace lacewyn::test {
namespace {

using DialogBarTest = LookTest;
LACEWYN_BOTH_LOOKS(DialogBarTest);

// A horizontal bar of the tool bar's height with the tool-bar background.
struct HorizontalBar {
    // The default of 600 columns is wider than the 548 of the background, and far wider than high,
    // which makes the bar horizontal.
    explicit HorizontalBar(int width = 600) {
        bar.resize(width, 65);
        bar.LoadBackground(334);
    }
    CMyDialogBar bar;
};

// The frame size and the number of frames decide: 60 x 420 holds seven frames of 60 rows and
// becomes an animated button, 60 x 240 holds four and becomes a tool button, and 20 x 80 holds
// four small ones. An id without a bitmap gives null.
TEST_P(DialogBarTest, BitmapShapeChoosesTheButtonClass) {
    context_.SetBitmap(9001, PatternBitmap(60, 420));
    context_.SetBitmap(9002, PatternBitmap(20, 80));
    context_.SetBitmap(9003, PatternBitmap(60, 240));
    CMyDialogBar bar;
    // The caller owns what CreateButton returns here, and the pointers are destroyed before the
    // bar because they are declared after it.
    std::unique_ptr<QPushButton> anim(bar.CreateButton(9001, false));
    std::unique_ptr<QPushButton> small(bar.CreateButton(9002, false));
    std::unique_ptr<QPushButton> tool(bar.CreateButton(9003, false));
    EXPECT_TRUE(qobject_cast<CMyAnimButton *>(anim.get()));
    EXPECT_TRUE(qobject_cast<CMyButton *>(small.get()));
    EXPECT_TRUE(qobject_cast<CMyToolButton *>(tool.get()));
    EXPECT_EQ(bar.CreateButton(9999, false), nullptr);
}

TEST_P(DialogBarTest, FirstButtonSlidesInToItsRestingPlace) {
    HorizontalBar h;
    h.bar.AddButton(kNewProject);
    ASSERT_EQ(h.bar.Buttons().size(), 1u);
    QPushButton &button = *h.bar.Buttons().front();
    // With animation on, a new button waits 80 rows above its resting row, at y = -78, until
    // Animate(1) brings it in.
    EXPECT_EQ(button.y(), 2 - 80);
    EXPECT_EQ(button.size(), QSize(60, 60));
    h.bar.Animate(1);
    EXPECT_EQ(button.y(), 2);
    EXPECT_EQ(h.bar.BackgroundOffset(), QPoint(0, 0));
    // Out and in again returns everything to rest.
    h.bar.Animate(0);
    // Sliding out moves the background by the same 80 rows, so buttons and background travel
    // together.
    EXPECT_EQ(h.bar.BackgroundOffset(), QPoint(0, -80));
    h.bar.Animate(1);
    EXPECT_EQ(button.y(), 2);
    EXPECT_EQ(h.bar.BackgroundOffset(), QPoint(0, 0));
}

TEST_P(DialogBarTest, WithoutAnimationButtonsAppearAtOnce) {
    context_.Options().animation = 0;
    HorizontalBar h;
    h.bar.AddButton(kNewProject);
    // A 65 x 65 place at (14, 2), then the 60 x 60 picture centred on it.
    QPushButton &button = *h.bar.Buttons().front();
    // The 5 spare columns halve to 2, which gives x = 14 + 2 = 16; the top stays at 2.
    EXPECT_EQ(button.geometry(), QRect(16, 2, 60, 60));
    // With animation off, sliding out must leave the button where it is.
    h.bar.Animate(0);
    EXPECT_EQ(button.pos(), QPoint(16, 2));
}

TEST_P(DialogBarTest, VerticalBarStacksButtonsDownwards) {
    context_.Options().animation = 0;
    CMyDialogBar bar;
    bar.resize(60, 500);
    bar.SetFirstButtonOffset(60);
    bar.LoadBackground(208);
    bar.AddButton(kStepStart);
    bar.AddButton(kStepPicture);
    ASSERT_EQ(bar.Buttons().size(), 2u);
    // The first button starts 4 rows below the offset of 60; the next one follows after 60 rows of
    // picture and a gap of 4, at 128.
    EXPECT_EQ(bar.Buttons()[0]->pos(), QPoint(0, 64));
    EXPECT_EQ(bar.Buttons()[1]->pos(), QPoint(0, 64 + 60 + 4));
    EXPECT_EQ(bar.Background().size(), QSize(60, 512));
    // The tile piece is half of the background's 512 rows.
    EXPECT_EQ(bar.TilePiece().size(), QSize(60, 256));
}

// The unknown id must leave no gap: the third call places its button directly after the first one,
// at 16 + 60 + 4 = 80.
TEST_P(DialogBarTest, MissingCommandAddsNoButtonAndTheNextFollowsTheLast) {
    context_.Options().animation = 0;
    HorizontalBar h;
    h.bar.AddButton(kNewProject);
    h.bar.AddButton(4242);
    h.bar.AddButton(kOpenProject);
    ASSERT_EQ(h.bar.Buttons().size(), 2u);
    EXPECT_EQ(h.bar.Buttons()[1]->x(), 16 + 60 + 4);
    h.bar.RemoveAllButtons();
    EXPECT_TRUE(h.bar.Buttons().empty());
}

TEST_P(DialogBarTest, MenuButtonsFollowThePopupInOrder) {
    context_.Options().animation = 0;
    HorizontalBar h;
    h.bar.AddMenuButtons(3);
    ASSERT_EQ(h.bar.Buttons().size(), 3u);
    EXPECT_EQ(ControlId(h.bar.Buttons()[2]), kPictureFromScanner);
    // A popup that does not exist adds nothing and keeps the buttons already there.
    h.bar.AddMenuButtons(42);
    EXPECT_EQ(h.bar.Buttons().size(), 3u);
}

// A tile piece is half the background, and half of 1 is 0 in whole numbers; a loop stepping by
// that would never advance. The three sizes cover a wide, a tall and a square bar, and the test
// passes simply by finishing.
TEST_P(DialogBarTest, TinyBackgroundsDoNotHang) {
    CMyDialogBar::SetFillerBitmap(302);
    context_.SetBitmap(9010, PatternBitmap(1, 1));
    for (QSize size : {QSize(600, 65), QSize(60, 500), QSize(60, 60)}) {
        CMyDialogBar bar;
        bar.resize(size);
        bar.LoadBackground(9010);
        Grab(bar);
    }
    CMyDialogBar::SetFillerBitmap(0);
}

TEST_P(DialogBarTest, BackgroundContinuesWithItsTilePiece) {
    CMyDialogBar::SetFillerBitmap(302);
    // 800 columns leave 252 beyond the background, enough to see the repeat.
    HorizontalBar h(800);
    const QImage image = Grab(h.bar);
    const QImage background = h.bar.Background().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(image.pixel(10, 20), background.pixel(10, 19)); // drawn one row down
    // Past the 548 columns the second half repeats, from column 273 on.
    EXPECT_EQ(image.pixel(548 + 5, 20), background.pixel(273 + 5, 19));
    CMyDialogBar::SetFillerBitmap(0);
}

TEST_P(DialogBarTest, DrawBackgroundPaintsWhatLiesUnderTheChild) {
    HorizontalBar h;
    QWidget child(&h.bar);
    child.setGeometry(100, 10, 20, 20);
    QImage into(20, 20, QImage::Format_RGB32);
    QPainter painter(&into);
    // The painter's origin is the child's corner, so pixel (3, 4) must come from (103, 14) of the
    // bar. No filler is set, and the background is not shifted down a row here.
    h.bar.DrawBackground(painter, child);
    painter.end();
    const QImage background = h.bar.Background().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(into.pixel(3, 4), background.pixel(103, 14));
}

// One click has two results, each exactly once: the frame's action whose data equals the command
// is triggered, and the bar emits command with the same id.
TEST_P(DialogBarTest, ClicksReachTheFrameActionOnce) {
    context_.Options().animation = 0;
    QMainWindow frame;
    QAction open(&frame);
    open.setData(kOpenProject);
    QSignalSpy triggered(&open, &QAction::triggered);
    // The frame is the bar's parent and deletes it, hence the allocation with new.
    auto *bar = new CMyDialogBar(&frame);
    bar->resize(400, 65);
    QSignalSpy commands(bar, &CMyDialogBar::command);
    bar->AddButton(kOpenProject);
    bar->Buttons().front()->click();
    EXPECT_EQ(triggered.count(), 1);
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kOpenProject);
}

TEST_P(DialogBarTest, SmallButtonCachesFramesUntilItsBitmapChanges) {
    CMyButton button(123, true);
    SetControlId(&button, kUndo);
    button.ShowCaption(false);
    button.resize(1, 1);
    button.FitToBitmap();
    EXPECT_EQ(button.size(), QSize(20, 20));
    // The cache key of a pixmap changes when a new one is built, so an equal key proves that the
    // frame was reused. Setting the same bitmap id must not throw the cache away.
    const qint64 key = button.Frame(1).cacheKey();
    button.SetBitmap(123);
    EXPECT_EQ(button.Frame(1).cacheKey(), key);
    button.SetBitmap(128);
    EXPECT_NE(button.Frame(1).cacheKey(), key);
    // The key colour is transparent.
    EXPECT_FALSE(button.Frame(1).toImage().pixelColor(0, 0).alpha());
    EXPECT_TRUE(button.Frame(1).toImage().pixelColor(10, 10).alpha());
}

// The picture is 20 x 20, so a greater height can come only from the caption.
TEST_P(DialogBarTest, CaptionedButtonGrowsBelowItsPicture) {
    CMyButton button(123, false);
    button.resize(1, 1);
    button.FitToBitmap();
    EXPECT_GT(button.height(), 20);
    EXPECT_GE(button.width(), 20);
}

// The states number the frames of the bitmap: 0 disabled, 1 normal, 2 under the mouse, 3 pressed.
TEST_P(DialogBarTest, ButtonStatesFollowEnableAndPress) {
    CMyToolButton button(281);
    button.resize(60, 60);
    EXPECT_EQ(button.DrawState(), 1);
    button.setDown(true);
    EXPECT_EQ(button.DrawState(), 3);
    button.setDown(false);
    // Enter and leave are sent by hand, so the result does not depend on where the real pointer
    // is.
    QEvent enter(QEvent::Enter), leave(QEvent::Leave);
    QApplication::sendEvent(&button, &enter);
    EXPECT_TRUE(button.Hover());
    EXPECT_EQ(button.DrawState(), 2);
    QApplication::sendEvent(&button, &leave);
    EXPECT_FALSE(button.Hover());
    EXPECT_EQ(button.DrawState(), 1);
    button.setEnabled(false);
    EXPECT_EQ(button.DrawState(), 0);
    EXPECT_EQ(button.focusPolicy(), Qt::NoFocus);
}

TEST_P(DialogBarTest, SmallButtonShowsTheLiveBackgroundThroughItsKeyColour) {
    context_.Options().animation = 0;
    CMyDialogBar::SetFillerBitmap(kFillerBitmapId);
    HorizontalBar h;
    h.bar.AddButton(kUndo); // a 20 x 20 picture
    ASSERT_EQ(h.bar.Buttons().size(), 1u);
    const QRect place = h.bar.Buttons().front()->geometry();
    const QImage before = Grab(h.bar);
    const QImage background = h.bar.Background().toImage().convertToFormat(QImage::Format_RGB32);
    // The corner of the picture has the key colour, so the bar must show there, taken one row
    // higher because the filler shifts the background down by one.
    EXPECT_EQ(before.pixel(place.topLeft()), background.pixel(place.left(), place.top() - 1));
    EXPECT_NE(before.pixel(place.topLeft()), qRgb(255, 0, 255));
    // After the background moves, the corner shows the new background, not a stale copy.
    h.bar.LoadBackground(208);
    const QImage after = Grab(h.bar);
    const QImage moved = h.bar.Background().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(after.pixel(place.topLeft()), moved.pixel(place.left(), place.top() - 1));
    CMyDialogBar::SetFillerBitmap(0);
}

TEST_P(DialogBarTest, AnimatedButtonPlaysItsEnableFramesSynchronously) {
    context_.SetBitmap(9001, PatternBitmap(60, 420));
    CMyAnimButton button(9001, true);
    button.resize(60, 80);
    Grab(button);
    button.setEnabled(false);
    // No events are processed between this call and the grab, so the animation has to be over when
    // setEnabled returns.
    button.setEnabled(true);
    // After the animation the button shows the frame of its state again.
    const QImage image = Grab(button);
    // Frames are 60 rows high: state 1 is read at row 1 * 60 + 30 = 90.
    EXPECT_EQ(image.pixel(30, 30), PatternBitmap(60, 420).toImage().pixel(30, button.DrawState() * 60 + 30));
}

TEST_P(DialogBarTest, StaticSizesToItsBitmapAndKeepsItsText) {
    CMyStatic label;
    label.setGeometry(100, 0, 100, 10);
    label.SetBitmap(339);
    label.SetText(QStringLiteral("Zoom"));
    label.show();
    // The label answers a request for 100 x 11 by going back to its bitmap's 34 x 12.
    label.resize(100, 11);
    EXPECT_EQ(label.size(), QSize(34, 12));
    EXPECT_EQ(label.Text(), QStringLiteral("Zoom"));
}

} // namespace
} // namespace lacewyn::test
