/*
 * Follows mouse input through the hooked window into the selection handlers. A press starts a
 * shape, and the test then ends it through the fake host with a rectangle of its own instead of
 * dragging one out. Handler 1 makes the first selection, while handler 0 tracks shapes combined
 * with one that already exists. The pen and wand tests need no such help: their events alone
 * produce the selection, which is checked point by point.
 */
#include "selection_fixture.h"

#include <QImage>
#include <QPixmap>

namespace kvapi::testing {
namespace {

class SelectionMouse : public SelectionFixture {
protected:
    // A selection of the work-area rectangle, held by the window.
    void HoldRect(const VXRect &rect) {
        FRAGMENT fragment = CreateRectFrg(&rect, 0);
        selection_->SetSelection(fragment);
        DeleteFragment(fragment);
        // Called after the selection is replaced, so a test continues with the global selection
        // brought up to date.
        VXUpdateGSelection(Site());
    }
    // The tracking handler's shape ends with this rectangle (work-area coordinates).
    void EndTrackedShape(const VXRect &rect) {
        FRAGMENT shape = CreateRectFrg(&rect, 0);
        selection_->EndShape(0, shape);
        DeleteFragment(shape);
    }
    QImage CursorImage() { return Window().cursor().pixmap().toImage(); }
};

TEST_F(SelectionMouse, CtrlAltRectangleDragKeepsOnlyTheNewShapeOutsideTheOld) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Rect"), 1);
    HoldRect({0, 0, 50, 50});
    Mouse(QEvent::MouseButtonPress, {80, 80}, Qt::LeftButton, Qt::ControlModifier | Qt::AltModifier);
    // The press must have started tracking, or the shape ended below would have nothing to finish.
    ASSERT_TRUE(selection_->Handler(0)->selecting);
    EXPECT_EQ(selection_->Handler(0)->window, &Window());
    // Old and new shape overlap from 40 to 49. (55, 55) is only in the new one and stays, (45, 45)
    // is in both and (5, 5) only in the old one, so both go.
    EndTrackedShape({40, 40, 20, 20});
    // Code 4: the new shape and not the old one.
    EXPECT_TRUE(Selected(55, 55));
    EXPECT_FALSE(Selected(45, 45));
    EXPECT_FALSE(Selected(5, 5));
    EXPECT_EQ(selection_->processed, 1);
}

TEST_F(SelectionMouse, CtrlAltShowsTheReverseSubtractCursor) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Rect"), 1);
    HoldRect({0, 0, 50, 50});
    Move({150, 150});
    // The cursor without keys is the baseline that the key combination has to differ from.
    const QImage plain = CursorImage();
    Move({150, 150}, Qt::ControlModifier | Qt::AltModifier);
    const QImage keys = CursorImage();
    // Mode 5 fixes the same combination as Ctrl+Alt.
    VXSetSelectionMode(Site(), 5);
    Move({150, 150});
    const QImage mode = CursorImage();
    // A cursor without a pixmap gives a null image, and null images would compare equal.
    ASSERT_FALSE(plain.isNull());
    EXPECT_NE(plain, keys);
    EXPECT_EQ(keys, mode);
}

TEST_F(SelectionMouse, ModeThreeSubtractsLaterShapesAndTheFirstMakesANewOne) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Rect"), 1);
    VXSetSelectionMode(Site(), 3);
    // No selection: the click goes to the host's handler, whose shape becomes the selection.
    Mouse(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton, Qt::ShiftModifier);
    // The window leaves this press to the host's handler, which is why the shape ends on handler 1
    // here and on handler 0 later.
    EXPECT_FALSE(Window().lastTaken);
    const VXRect first{10, 10, 40, 40};
    FRAGMENT shape = CreateRectFrg(&first, 0);
    selection_->EndShape(1, shape);
    DeleteFragment(shape);
    ASSERT_TRUE(Selected(20, 20));
    // Later shapes subtract, whatever the keys.
    Mouse(QEvent::MouseButtonPress, {60, 60}, Qt::LeftButton, Qt::ShiftModifier);
    ASSERT_TRUE(selection_->Handler(0)->selecting);
    // Takes 30 to 69 away from 10 to 49. (15, 15) survives, (35, 35) is removed, and (60, 60) was
    // never selected and isn't added.
    EndTrackedShape({30, 30, 40, 40});
    EXPECT_TRUE(Selected(15, 15));
    EXPECT_FALSE(Selected(35, 35));
    EXPECT_FALSE(Selected(60, 60));
}

TEST_F(SelectionMouse, APenWithoutPressureChangesNothing) {
    // Fifteen 32-bit integers fill the 60 bytes of a kind 0 record.
    int32_t pen[15] = {};
    pen[3] = 10; // size in work-area pixels
    SetStyle(0, pen);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Pen"), 1);
    // A stroke at zero pressure must neither select anything nor reach the host as a set mode.
    selection_->pressure = 0;
    selection_->pressureRange = 1024;
    Click({100, 100});
    EXPECT_EQ(selection_->Selection(), nullptr);
    EXPECT_TRUE(selection_->setModes.empty());
    // Pressure equal to its range is full pressure.
    selection_->pressure = 1024;
    Mouse(QEvent::MouseButtonPress, {100, 100}, Qt::LeftButton);
    // The stroke runs from 50 to 60 in work-area pixels. With a size of 10 it covers both ends but
    // doesn't reach 80.
    Mouse(QEvent::MouseMove, {120, 100}, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, {120, 100}, Qt::LeftButton);
    EXPECT_TRUE(Selected(50, 50));
    EXPECT_TRUE(Selected(60, 50));
    EXPECT_FALSE(Selected(80, 50));
}

TEST_F(SelectionMouse, AShapeOfZeroWidthEndsWithoutASelection) {
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Ellipse"), 1);
    Mouse(QEvent::MouseButtonPress, {20, 20}, Qt::LeftButton);
    // Zero width encloses no area, so no selection may come out of it, though the handler still
    // has the ellipse as its type.
    const VXRect flat{10, 10, 0, 30};
    FRAGMENT shape = CreateEllipticFrg(&flat, 0);
    selection_->EndShape(1, shape);
    DeleteFragment(shape);
    EXPECT_EQ(selection_->Selection(), nullptr);
    EXPECT_EQ(selection_->Handler(1)->defaultType, FRG_ELLIPSE);
}

TEST_F(SelectionMouse, TheWandSelectsTheClickedSquare) {
    const int32_t wand[4] = {1, 10, 0, 7};
    SetStyle(3, wand);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Wand"), 1);
    // Lands on (30, 30), inside the red square. The bound must then match the square exactly, with
    // no white pixel taken in.
    Click({60, 60});
    ASSERT_NE(selection_->Selection(), nullptr);
    VXRect bound{};
    GetFragmentBoundRect(selection_->Selection(), &bound);
    EXPECT_EQ(bound.x, 20);
    EXPECT_EQ(bound.y, 20);
    EXPECT_EQ(bound.width, 20);
    EXPECT_EQ(bound.height, 20);
    EXPECT_EQ(run_->progressOpened, 1);
    // The progress display was opened once and must be closed again by the time the click returns.
    EXPECT_FALSE(run_->progressOpen);
    EXPECT_EQ(selection_->paint[0], 3);
}

TEST_F(SelectionMouse, AnAbortedWandLeavesNoSelection) {
    const int32_t wand[4] = {1, 10, 0, 7};
    SetStyle(3, wand);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Wand"), 1);
    // Aborts at the first progress call; the progress display still has to be closed afterwards.
    run_->abortAtCall = 1;
    Click({60, 60});
    EXPECT_EQ(selection_->Selection(), nullptr);
    EXPECT_FALSE(run_->progressOpen);
}

TEST_F(SelectionMouse, AWandClickOutsideThePictureSelectsTheUncoveredArea) {
    const int32_t wand[4] = {1, 10, 0, 7};
    SetStyle(3, wand);
    ASSERT_EQ(VXSetActiveSelection(Site(), "Area_Wand"), 1);
    // The picture covers the document's left half only.
    selection_->imageOrigin = {0, 0};
    // The document grows to 150 wide while its picture stays at 100, leaving columns 100 to 149
    // uncovered. The window is resized to show them at twice their size.
    run_->document.size = {150, 100};
    selection_->Window().resize(300, 200);
    // Becomes point (125, 50), to the right of the picture. The uncovered strip is selected and
    // the picture is not.
    Click({250, 100});
    ASSERT_NE(selection_->Selection(), nullptr);
    EXPECT_TRUE(Selected(120, 50));
    EXPECT_FALSE(Selected(50, 50));
}

} // namespace
} // namespace kvapi::testing
