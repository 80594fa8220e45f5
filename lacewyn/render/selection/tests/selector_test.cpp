/*
 * Drives the selection tool with made-up mouse events on a window-less view and checks two
 * results: the pixels of the document's selection and the figures held in the view's overlay.
 * Events use client coordinates, whose y grows downwards, while the expected boxes count y from
 * the bottom, so client y 30 in a picture 160 high at 1:1 is the edge at 130. Tests change params
 * between gestures, and the selector works with the new values from its next event on. UsePicture
 * or UseChart has to come before the first gesture, because the mouse helpers dereference the view
 * and the document.
 */
#include "selector_fixture.h"

#include <QImage>
#include <QPainter>

namespace lacewyn::testing_support {
namespace {

struct DragCase {
    int numerator, denominator;
    PixelSet expected; // the client rectangle (20, 30)-(80, 70) on a 200 x 160 picture
};

TEST_F(SelectorTest, RectangleIsTheSameWhicheverWayItIsDragged) {
    // At 1:1 the client rows 30 to 70 become 160 - 70 = 90 up to 130, hence Box(20, 90, 60, 40).
    // At 2:1 the client figures are halved first: x 10 to 40 and y 160 - 35 = 125 up to 145. At
    // 1:2 they are doubled: x 40 to 160 and y 160 - 140 = 20 up to 100.
    const DragCase cases[] = {{1000, 1000, Box(20, 90, 60, 40)},
                              {2000, 1000, Box(10, 125, 30, 20)},
                              {1000, 2000, Box(40, 20, 120, 80)}};
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.numerator);
        UsePicture(200, 160, c.numerator, c.denominator);
        const QPoint a(20, 30), b(80, 70);
        // The four pairs run along both diagonals in both directions, so each corner of the
        // rectangle serves once as the press and once as the release.
        for (const auto &[from, to] :
             {std::pair{a, b}, std::pair{b, a}, std::pair{QPoint(a.x(), b.y()), QPoint(b.x(), a.y())},
              std::pair{QPoint(b.x(), a.y()), QPoint(a.x(), b.y())}}) {
            Drag(from, to);
            EXPECT_EQ(Selected(), c.expected);
        }
    }
}

// The vertical distance of the drag is ignored. A width of +40 puts the square on client rows 100
// to 140, which is y 160 to 200; a width of -40 puts it on rows 60 to 100, which is y 200 to 240.
// The second box stands alone because the default mode replaces the earlier selection.
TEST_F(SelectorTest, SquareHeightFollowsTheSignedWidth) {
    UsePicture(300, 300);
    params.square = 1;
    Drag({100, 100}, {140, 110}); // right and down: below and right of the start
    EXPECT_EQ(Selected(), Box(100, 160, 40, 40));
    Drag({100, 100}, {60, 110}); // left and down: above and left of it
    EXPECT_EQ(Selected(), Box(60, 200, 40, 40));
}

// The size is 100 in both halves, but its unit differs. In the chart it is 100 cells whatever the
// cell size; in the picture at 2:1 it is 100 screen pixels, which cover 50 picture pixels.
TEST_F(SelectorTest, FixedSizeIsCellsInTheChartAndScreenPixelsInThePicture) {
    params.fixedSize = 1;
    UseChart(150, 150);
    Drag(view->CellCentre(40, 40), view->CellCentre(10, 120)); // anchored at the release point
    EXPECT_EQ(Selected(), Box(11, 20, 100, 100));
    UsePicture(300, 300, 2000, 1000);
    // The release point (40, 40) is picture x 20 and y 300 - 20 = 280, and the box hangs below it
    // from 230 to 280.
    Drag({0, 0}, {40, 40});
    EXPECT_EQ(Selected(), Box(20, 230, 50, 50));
}

TEST_F(SelectorTest, PolygonNeedsThreeCorners) {
    UsePicture(100, 100);
    params.shape = kShapePolygon;
    Down({10, 10});
    Up({10, 10});
    Down({60, 10});
    Up({60, 10});
    // With two corners the double-click must neither select nor discard them: the next press adds
    // the third corner to the same polygon.
    DoubleClick({60, 10});
    EXPECT_EQ(doc->m_selection, nullptr);
    Down({60, 60});
    Up({60, 60});
    DoubleClick({60, 60});
    const PixelSet selected = Selected();
    // The triangle has client corners (10, 10), (60, 10) and (60, 60), so its inside is where x
    // exceeds y. Two sample pixels well away from the edges are tested, which leaves the exact
    // rounding along the diagonal open.
    EXPECT_TRUE(selected.count({50, 80}));  // inside the triangle (client 50, 20)
    EXPECT_FALSE(selected.count({15, 45})); // client (15, 55): below its diagonal
}

// Subtracting from nothing does not give an empty selection: both modes give the dragged box,
// client rows 10 to 40 or y 60 to 90. UsePicture runs inside the loop so that the second mode also
// starts without a selection.
TEST_F(SelectorTest, AddOrSubtractWithoutSelectionTakesTheShapeItself) {
    for (const int mode : {kModeAdd, kModeSubtract}) {
        UsePicture(100, 100);
        params.mode = mode;
        Drag({10, 10}, {30, 40});
        EXPECT_EQ(Selected(), Box(10, 60, 20, 30));
    }
}

TEST_F(SelectorTest, AddAndSubtractCombineWithTheSelection) {
    UsePicture(100, 100);
    Drag({0, 0}, {40, 40});
    params.mode = kModeAdd;
    Drag({60, 60}, {80, 80});
    EXPECT_EQ(Selected(), Union(Box(0, 60, 40, 40), Box(60, 20, 20, 20)));
    params.mode = kModeSubtract;
    // This strip is 20 wide and the full height of the picture, so it cuts the first box from x
    // 0-40 down to 20-40 and does not touch the second, which starts at x 60.
    Drag({0, 0}, {20, 100});
    EXPECT_EQ(Selected(), Union(Box(20, 60, 20, 40), Box(60, 20, 20, 20)));
}

// The move shape needs something to move; without it the drag must leave neither a selection nor
// an outline behind.
TEST_F(SelectorTest, MovingWithoutSelectionMovesNothing) {
    UsePicture(100, 100);
    params.shape = kShapeMove;
    Drag({10, 10}, {50, 50});
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_TRUE(view->overlay.IsEmpty());
}

TEST_F(SelectorTest, MovingShiftsTheSelectionByTheDrag) {
    UsePicture(100, 100);
    Drag({10, 10}, {30, 30});
    params.shape = kShapeMove;
    // The drag is (+20, +5) in client pixels. The box at (10, 70) therefore goes to x 30 and, as
    // client y runs downwards, to y 65.
    Drag({15, 15}, {35, 20});
    EXPECT_EQ(Selected(), Box(30, 65, 20, 20));
}

TEST_F(SelectorTest, SelectAllAndRemove) {
    UsePicture(120, 90);
    params.mode = kModeAdd;
    params.shape = kShapeEllipse;
    // ApplyCommand has no view or document parameter, so it works on the pair set here; the mouse
    // events are handed theirs with each call.
    selector.SetView(view.get(), doc.get());
    params.command = kCommandSelectAll;
    selector.ApplyCommand();
    EXPECT_EQ(Selected(), Box(0, 0, 120, 90));
    // A command runs once and resets itself, while the mode and shape chosen by the user stay.
    // Select All also ignores them: it gives the full rectangle although the shape is an ellipse
    // and the mode is add.
    EXPECT_EQ(params.command, kCommandNone);
    params.command = kCommandRemove;
    selector.ApplyCommand();
    EXPECT_EQ(doc->m_selection, nullptr);
    EXPECT_EQ(params.mode, kModeAdd);
    EXPECT_EQ(params.shape, kShapeEllipse);
}

TEST_F(SelectorTest, CommandWithoutViewDoesNothing) {
    params.command = kCommandSelectAll;
    selector.ApplyCommand();
    // The command is used up even though there was nothing to apply it to, so it cannot fire later
    // when a view arrives.
    EXPECT_EQ(params.command, kCommandNone);
    EXPECT_EQ(selector.CurrentFragment(), nullptr);
}

// The selector's own fragment is the operand of add and subtract. After DropFragment an add gives
// just the new box; after ReplaceFragment with the full 100 x 100 square, subtracting the left
// half leaves x 50 to 100.
TEST_F(SelectorTest, ReplacedAndDroppedFragmentIsWhatTheNextGestureCombinesWith) {
    UsePicture(100, 100);
    Drag({0, 0}, {40, 40});
    ASSERT_NE(selector.CurrentFragment(), nullptr);
    selector.DropFragment();
    EXPECT_EQ(selector.CurrentFragment(), nullptr);
    params.mode = kModeAdd;
    Drag({60, 60}, {80, 80});
    EXPECT_EQ(Selected(), Box(60, 20, 20, 20)); // nothing from before
    const VXRect everything{0, 0, 100, 100};
    selector.ReplaceFragment(FragmentHandle(CreateRectFrg(&everything, 0)));
    params.mode = kModeSubtract;
    Drag({0, 0}, {50, 100});
    EXPECT_EQ(Selected(), Box(50, 0, 50, 100));
}

TEST_F(SelectorTest, SimilarColoursInThePictureAndTheChart) {
    UsePicture(40, 40);
    params.shape = kShapeSimilar;
    params.tolerance = 1;
    {
        // The left half of the picture is white.
        const auto access = doc->m_pEditedPicture->GetAccess();
        // Each pixel has three bytes, so 20 * 3 bytes whiten 20 pixels. The rows are filled alike,
        // so their vertical order does not affect the expected box.
        for (int y = 0; y < 40; ++y)
            std::fill_n(access->GetWriteRow(y), 20 * 3, uint8_t{255});
    }
    Down({5, 5});
    Up({5, 5});
    EXPECT_EQ(Selected(), Box(0, 0, 20, 40));
    UseChart(6, 6);
    Down(view->CellCentre(2, 2));
    Up(view->CellCentre(2, 2));
    EXPECT_EQ(Selected(), Box(0, 0, 6, 6)); // an empty chart is one region
}

// With no shape chosen both handlers return 0 and the document stays unselected.
TEST_F(SelectorTest, NoShapeTakesNothing) {
    UsePicture(50, 50);
    params.shape = kShapeNone;
    EXPECT_EQ(selector.OnMouseDown(0, {1, 1}, *view, *doc), 0);
    EXPECT_EQ(selector.OnMouseUp(0, {9, 9}, *view, *doc), 0);
    EXPECT_EQ(doc->m_selection, nullptr);
}

TEST_F(SelectorTest, NewViewReloadsTheDocumentsSelection) {
    UsePicture(50, 50);
    const VXRect part{5, 5, 10, 10};
    FRAGMENT fragment = CreateRectFrg(&part, 0);
    doc->SetSelection(fragment);
    // The fragment is deleted before the selector loads the selection, so the document's selection
    // must not depend on it any longer.
    DeleteFragment(fragment);
    selector.SetView(view.get(), doc.get());
    EXPECT_EQ(SelectedPixels(selector.CurrentFragment(), area), Box(5, 5, 10, 10));
}

// Feedback: the figures the overlay holds after each event.
TEST_F(SelectorTest, BandShowsWhileDraggingAndGoesAtRelease) {
    UsePicture(100, 100);
    Down({10, 10});
    // A press alone shows no band; the first move brings it up, in client coordinates.
    EXPECT_TRUE(view->overlay.IsEmpty());
    Move({30, 20});
    EXPECT_EQ(view->overlay.figure, BandFigure::Rectangle);
    EXPECT_EQ(QRect(view->overlay.from, view->overlay.to), QRect(QPoint(10, 10), QPoint(30, 20)));
    Up({30, 20});
    EXPECT_TRUE(view->overlay.IsEmpty());
    EXPECT_GT(view->wholeRepaints, 0);
}

// The path begins at the first move, (20, 10), and not at the press, (10, 10). One point makes no
// line, so a figure appears only with the second move.
TEST_F(SelectorTest, LassoDrawsNoFirstSegment) {
    UsePicture(100, 100);
    params.shape = kShapeLasso;
    Down({10, 10});
    Move({20, 10});
    EXPECT_FALSE(view->overlay.HasSelectionFigures());
    Move({20, 30});
    EXPECT_EQ(view->overlay.path, QPolygon({QPoint(20, 10), QPoint(20, 30)}));
    Move({5, 30});
    EXPECT_EQ(view->overlay.path.size(), 3);
    Up({5, 30});
    EXPECT_TRUE(view->overlay.IsEmpty());
    EXPECT_NE(doc->m_selection, nullptr);
}

// Placed corners collect in sides, while rubber is the one loose line from the latest corner to
// the mouse. It starts at (10, 10) until the corner (50, 20) is placed and from there afterwards.
TEST_F(SelectorTest, PolygonRubberLineFollowsTheMouse) {
    UsePicture(100, 100);
    params.shape = kShapePolygon;
    Move({40, 40});
    EXPECT_TRUE(view->overlay.IsEmpty()); // no corner yet
    Down({10, 10});
    Up({10, 10});
    Move({40, 10});
    EXPECT_EQ(view->overlay.rubber, QLine(10, 10, 40, 10));
    Move({50, 20});
    EXPECT_EQ(view->overlay.rubber, QLine(10, 10, 50, 20));
    Down({50, 20});
    Up({50, 20});
    EXPECT_EQ(view->overlay.sides, QPolygon({QPoint(10, 10), QPoint(50, 20)}));
    Move({30, 60});
    EXPECT_EQ(view->overlay.rubber, QLine(50, 20, 30, 60));
    Down({30, 60});
    // No release comes between the press and this double-click, and the overlay must clear all the
    // same.
    DoubleClick({30, 60});
    EXPECT_TRUE(view->overlay.IsEmpty());
}

TEST_F(SelectorTest, MovingOutlineFollowsTheDrag) {
    UsePicture(100, 100);
    Drag({10, 10}, {30, 30});
    params.shape = kShapeMove;
    Down({15, 15});
    // Unlike the band, the outline is there from the press on. It is in client coordinates and
    // shifts by the drag, here (+10, +5).
    EXPECT_EQ(view->overlay.outline, QRect(10, 10, 20, 20));
    Move({25, 20});
    EXPECT_EQ(view->overlay.outline, QRect(20, 15, 20, 20));
    Up({25, 20});
    EXPECT_TRUE(view->overlay.IsEmpty());
}

// Painting must only read the overlay: two paintings give equal images, the figures stay as they
// were, and the drag can go on to its release.
TEST_F(SelectorTest, RepaintMidDragChangesNothing) {
    UsePicture(100, 100);
    params.shape = kShapeEllipse;
    Down({10, 10});
    Move({60, 50});
    const ToolOverlay before = view->overlay;
    QImage first(100, 100, QImage::Format_RGB32), second(100, 100, QImage::Format_RGB32);
    first.fill(Qt::white);
    second.fill(Qt::white);
    for (QImage *image : {&first, &second}) {
        QPainter painter(image);
        DrawToolOverlay(painter, view->overlay);
    }
    EXPECT_EQ(first, second);
    // The ellipse fills the band (10, 10)-(60, 50), so its leftmost point is at x 10, halfway down
    // at y 30.
    EXPECT_NE(first.pixel(10, 30), qRgb(255, 255, 255)); // the ellipse's left edge is inverted
    EXPECT_EQ(view->overlay.figure, before.figure);
    EXPECT_EQ(view->overlay.from, before.from);
    EXPECT_EQ(view->overlay.to, before.to);
    Move({70, 60});
    Up({70, 60});
    EXPECT_TRUE(view->overlay.IsEmpty());
}

} // namespace
} // namespace lacewyn::testing_support
