// The transform frames driven as a view drives them, through an offscreen owner at 1:1 and 2:1.
#include "frame_test_owner.h"

#include <lacewyn/picture/distort_frames.h>

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

namespace lacewyn {
namespace {

using namespace testing;
// The frame answers 0 and stays unusable without an owner, so the null call comes first and the
// same object is then begun properly with a box from (0, 0) to (10, 10).
TEST(TransformFrame, BeginSetsCornersAndMidpointsAndNeedsAnOwner) {
    FrameTestOwner owner;
    TInterface frame;
    EXPECT_EQ(frame.Begin(nullptr, 0, 0, 10, 10, false), 0);
    ASSERT_EQ(frame.Begin(&owner, 0, 0, 10, 10, false), 1);
    EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{0, 0}, {10, 0}, {10, 10}, {0, 10}}));
    // Halving truncates towards zero, so the direction along an edge matters. The vertical edges
    // are measured from y 10 up to 0 and give 10 + (-10 + 1) / 2 = 6, while the horizontal ones
    // run from 0 to 10 and give (10 + 1) / 2 = 5.
    EXPECT_EQ(Ps(frame.Midpoints()), (std::vector<Pair>{{5, 0}, {10, 6}, {5, 10}, {0, 6}}));
    EXPECT_EQ(FrameMid({10, 10}, {0, 0}).x, 6) << "10 + (-9) / 2, truncating towards zero";
}

// Seven pixels means a reach of three on either side of the corner: (-3, -3) still grabs and 4
// misses. The bodyOnly row repeats an offset that grabs in the first row, so the flag alone
// accounts for the miss.
TEST(TransformFrame, AHandleSquareIsSevenWindowPixelsAtEveryZoom) {
    struct Case {
        int zoom;
        POINT windowOffset;
        bool grabbed;
        bool bodyOnly;
    };
    const Case cases[] = {
        {1, {2, 0}, true, false},  {1, {-3, -3}, true, false}, {1, {4, 0}, false, false},
        {1, {0, 4}, false, false}, {1, {2, 0}, false, true},   {2, {2, 0}, true, false},
        {2, {0, -2}, true, false}, {2, {8, 0}, false, false},
    };
    for (const Case &c : cases) {
        FrameTestOwner owner(c.zoom);
        DistortInterface frame;
        ASSERT_EQ(frame.Begin(&owner, 10, 10, 40, 30, c.bodyOnly), 1);
        // The offset is added after the conversion to window coordinates. Added before it, the
        // offset would grow with the zoom and the cases would no longer measure window pixels.
        const POINT corner = WindowPoint(owner, {40, 10});
        frame.OnMouseDown({corner.x + c.windowOffset.x, corner.y + c.windowOffset.y});
        // Handle numbers start at 1 because 0 means that nothing is held, so the corner at index 1
        // reads as 2.
        EXPECT_EQ(frame.DraggedHandle(), c.grabbed ? 2 : 0)
            << "zoom " << c.zoom << " offset " << c.windowOffset.x << "," << c.windowOffset.y;
    }
}

TEST(TransformFrame, DistortEdgeDragMovesBothCornersOfTheEdge) {
    for (int zoom : {1, 2}) {
        FrameTestOwner owner(zoom);
        DistortInterface frame;
        frame.Begin(&owner, 10, 10, 40, 30, false);
        const POINT m0 = frame.Midpoints()[0];
        // The midpoint carries corners 0 and 1 by the same (3, -2), so (10, 10) becomes (13, 8)
        // and (40, 10) becomes (43, 8). The bottom corners stay put.
        Drag(frame, owner, m0, {m0.x + 3, m0.y - 2});
        EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{13, 8}, {43, 8}, {40, 30}, {10, 30}})) << zoom;
        EXPECT_TRUE(frame.Changed());
    }
}

TEST(TransformFrame, PerspectiveCornersMoveInMirroredPairsAlongTheirEdge) {
    struct Case {
        // The larger component of the move picks the edge and the smaller one is dropped. With (6,
        // 1), corner 1 goes from x 40 to 46 and corner 0 mirrors it from 10 to 4. With (1, 6),
        // corner 1 goes down to y 16 and corner 2 up to 24.
        POINT by;
        std::vector<Pair> corners;
    };
    const Case cases[] = {
        {{6, 1}, {{4, 10}, {46, 10}, {40, 30}, {10, 30}}},  // along the top edge
        {{1, 6}, {{10, 10}, {40, 16}, {40, 24}, {10, 30}}}, // along the right edge
    };
    for (const Case &c : cases) {
        FrameTestOwner owner;
        PerspectiveInterface frame;
        frame.Begin(&owner, 10, 10, 40, 30, false);
        Drag(frame, owner, {40, 10}, {40 + c.by.x, 10 + c.by.y});
        EXPECT_EQ(Ps(frame.Corners()), c.corners) << c.by.x << "," << c.by.y;
    }
}

TEST(TransformFrame, PerspectiveEdgeSlidesAlongItsOwnLine) {
    FrameTestOwner owner;
    PerspectiveInterface frame;
    frame.Begin(&owner, 10, 10, 40, 30, false);
    Drag(frame, owner, {40, 10}, {40, 20}); // tilt the top edge: p1 down 10, p2 up 10
    // Read after the tilt, because the first drag has moved the top edge and its midpoint with it.
    const POINT m0 = frame.Midpoints()[0];
    Drag(frame, owner, m0, {m0.x + 6, m0.y + 3});
    // Both corners of the top edge moved by 6 in x, their y on the tilted line.
    EXPECT_EQ(Ps(frame.Corners())[0], Pair(16, 12));
    // The tilted edge falls 10 over a width of 30, so a slide of 6 in x adds 6 × 10 / 30 = 2 to y,
    // giving 12 and 22. The pointer's own 3 in y has no effect.
    EXPECT_EQ(Ps(frame.Corners())[1], Pair(46, 22));
    EXPECT_EQ(FrameLineY({0, 0}, {0, 5}, 3), 3 * 5 + 0) << "a divisor of 0 counts as 1";
}

TEST(TransformFrame, PerspectiveEdgeCursorFollowsTheSlope) {
    FrameTestOwner owner;
    PerspectiveInterface frame;
    frame.Begin(&owner, 0, 0, 10, 20, false);
    // OnSetCursor takes no position. It works from the owner's cursor, in window coordinates, and
    // the chosen shape is appended to owner.cursors.
    owner.cursor = WindowPoint(owner, frame.Midpoints()[0]);
    ASSERT_EQ(frame.OnSetCursor(), 1);
    EXPECT_EQ(owner.cursors.back(), FrameCursor::Edge0);
    Drag(frame, owner, {10, 0}, {10, 10}); // the top edge now rises 10 over 10: q = 4
    // The top midpoint went down with the tilted edge, so the cursor has to be placed on it again
    // before the second query.
    owner.cursor = WindowPoint(owner, frame.Midpoints()[0]);
    frame.OnSetCursor();
    EXPECT_EQ(owner.cursors.back(), FrameCursor::Edge1);
}

// Control makes the step 10 instead of 1. Shift moves one edge instead of the whole box: Right
// takes the right edge out from 40 to 50, while Up takes the top edge from 10 to 11 and so
// shortens the box. A key that is not an arrow changes nothing.
TEST(TransformFrame, ArrowKeysMoveOrResize) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        std::vector<Pair> corners;
    };
    const Case cases[] = {
        {kFrameKeyRight, Qt::ControlModifier, {{20, 10}, {50, 10}, {50, 30}, {20, 30}}},
        {kFrameKeyLeft, Qt::NoModifier, {{9, 10}, {39, 10}, {39, 30}, {9, 30}}},
        {kFrameKeyUp, Qt::ShiftModifier, {{10, 11}, {40, 11}, {40, 30}, {10, 30}}},
        {kFrameKeyRight, Qt::ShiftModifier | Qt::ControlModifier, {{10, 10}, {50, 10}, {50, 30}, {10, 30}}},
        {'A', Qt::NoModifier, {{10, 10}, {40, 10}, {40, 30}, {10, 30}}},
    };
    for (const Case &c : cases) {
        FrameTestOwner owner;
        DistortInterface frame;
        frame.Begin(&owner, 10, 10, 40, 30, false);
        frame.OnKeyDown(c.key, c.modifiers);
        EXPECT_EQ(Ps(frame.Corners()), c.corners) << c.key;
    }
}

TEST(TransformFrame, RevertRestoresTheCornersOfTheLastRelease) {
    FrameTestOwner owner;
    DistortInterface frame;
    frame.Begin(&owner, 10, 10, 40, 30, false);
    Drag(frame, owner, {10, 10}, {5, 6});
    // A copy by value, so the unfinished drag below cannot alter the expected corners.
    const FrameQuad released = frame.Corners();
    // This second drag is left without a release. Revert must therefore go back to the corners
    // stored by the first release, with corner 0 at (5, 6), and not to the box given to Begin.
    frame.OnMouseDown(WindowPoint(owner, {40, 30}));
    frame.OnMouseMove(WindowPoint(owner, {50, 45}));
    frame.Revert();
    EXPECT_EQ(Ps(frame.Corners()), Ps(released));
}

TEST(TransformFrame, InsideTheFrameADragMovesItWithTheGrabCursor) {
    FrameTestOwner owner(2);
    DistortInterface frame;
    frame.Begin(&owner, 10, 10, 40, 30, false);
    // (20, 20) lies clear of the handles, so the press takes hold of the body and the whole frame
    // follows by (5, -2).
    Drag(frame, owner, {20, 20}, {25, 18});
    EXPECT_EQ(owner.cursors.back(), FrameCursor::Grab);
    EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{15, 8}, {45, 8}, {45, 28}, {15, 28}}));
    EXPECT_EQ(P(frame.MoveOffset()), Pair(5, -2));
    // The quad is relative to the moved top-left corner (15, 8), so a pure move does not show in
    // it: 45 - 15 = 30 and 28 - 8 = 20.
    EXPECT_EQ(Ps(frame.GetQuad()), (std::vector<Pair>{{0, 0}, {30, 0}, {30, 20}, {0, 20}}));
}

TEST(TransformFrame, MapRectAndTheDistortResult) {
    FrameTestOwner owner;
    DistortInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    FrameQuad quad = {POINT{0, 0}, POINT{40, 0}, POINT{40, 20}, POINT{0, 20}};
    // The four numbers are left, top, right and bottom within the start box, and quad is both
    // input and output. x 5 and 10 are a quarter and a half of 20, so on a quad 40 wide they land
    // at 10 and 20; y 10 is the full height and lands at 20.
    ASSERT_EQ(frame.MapRect(5, 0, 10, 10, quad), 1);
    EXPECT_EQ(Ps(quad), (std::vector<Pair>{{10, 0}, {20, 0}, {20, 20}, {10, 20}}));
    DistortInterface flat;
    flat.Begin(&owner, 0, 5, 20, 5, false);
    EXPECT_EQ(flat.MapRect(0, 0, 4, 4, quad), 0) << "a start box without height";

    Drag(frame, owner, {20, 0}, {30, 0}); // p1 out by 10
    const FrameResult result = frame.GetResult(0, 0, 20, 10);
    EXPECT_EQ(result.mapped, 1);
    // With one corner pulled out the shape is no longer a rectangle, so it counts as mapped and
    // not as a plain stretch.
    EXPECT_EQ(result.stretched, 0);
    EXPECT_EQ(result.rotated, 0);
    EXPECT_EQ(Ps(result.quad), (std::vector<Pair>{{0, 0}, {30, 0}, {20, 10}, {0, 10}}));
    EXPECT_EQ(P(result.origin), Pair(0, 0));
}

TEST(TransformFrame, ApplyWarpsAndADegenerateFrameAnswersNullNotAnOldResult) {
    FrameTestOwner owner;
    KvWA2000::Ptr<KvWA2000::WA> picture = new KvWA2000::WA(16, 20, 10, nullptr, false);
    DistortInterface frame;
    // This frame is begun twice in the test. The first Apply leaves a result behind, which the
    // last check needs in order to tell a fresh null from a leftover picture.
    frame.Begin(&owner, 0, 0, 20, 10, false);
    const OwnedWorkArea same = frame.Apply(picture.get(), 0, 0, 0, 0, 20, 10, false, true);
    ASSERT_TRUE(same);
    EXPECT_EQ(same->GetW(), 20);
    EXPECT_EQ(same->GetH(), 10);
    DistortInterface flat;
    flat.Begin(&owner, 0, 5, 20, 5, false);
    EXPECT_FALSE(flat.Apply(picture.get(), 0, 0, 0, 0, 20, 10, false, true));
    // The frame whose engine already holds a result answers null for a skipped warp too.
    frame.Begin(&owner, 0, 5, 20, 5, false);
    EXPECT_FALSE(frame.Apply(picture.get(), 0, 0, 0, 0, 20, 10, false, true));
}

TEST(TransformFrame, ScalingDragKeepsARectangleAndSkewingSlidesOneCorner) {
    FrameTestOwner owner;
    DistortInterface scaling(FrameDragMode::Scale);
    scaling.Begin(&owner, 10, 10, 40, 30, false);
    Drag(scaling, owner, {10, 10}, {4, 7});
    EXPECT_EQ(Ps(scaling.Corners()), (std::vector<Pair>{{4, 7}, {40, 7}, {40, 30}, {4, 30}}));
    const POINT m1 = scaling.Midpoints()[1];
    // A side handle follows the pointer in one direction: the right edge goes from 40 to 45 and
    // the 9 in y is ignored.
    Drag(scaling, owner, m1, {m1.x + 5, m1.y + 9});
    EXPECT_EQ(Ps(scaling.Corners()), (std::vector<Pair>{{4, 7}, {45, 7}, {45, 30}, {4, 30}}));
    // Widths count both end pixels: 45 - 4 + 1 = 42 now against 40 - 10 + 1 = 31 at the start.
    EXPECT_EQ(scaling.ScaleFactors(100, 100).cx, 100 * 42 / 31);
    EXPECT_EQ(scaling.GetResult(10, 10, 40, 30).stretched, 1);

    // With Shift last, the corner keeps to the diagonal through the opposite corner.
    DistortInterface diagonal(FrameDragMode::Scale);
    diagonal.Begin(&owner, 0, 0, 20, 20, false);
    // Drag passes no modifiers, so Shift has to reach the frame as a key event beforehand and be
    // remembered.
    diagonal.OnKeyDown(kFrameKeyShift, Qt::ShiftModifier);
    Drag(diagonal, owner, {20, 20}, {30, 26});
    EXPECT_EQ(diagonal.Corners()[2].x, diagonal.Corners()[2].y);

    DistortInterface skewing(FrameDragMode::Skew);
    skewing.Begin(&owner, 10, 10, 40, 30, false);
    Drag(skewing, owner, {40, 10}, {46, 8});
    EXPECT_EQ(Ps(skewing.Corners()), (std::vector<Pair>{{10, 10}, {46, 10}, {40, 30}, {10, 30}}));
}

TEST(TransformFrame, ScalingCursorByHandleAndNearTheBoxCorners) {
    FrameTestOwner owner;
    DistortInterface frame(FrameDragMode::Scale);
    frame.Begin(&owner, 10, 10, 40, 30, false);
    // (40, 20) is one above the right midpoint at (40, 21) and still within its handle. (20, 20)
    // is inside the box but on no handle, and (80, 80) is outside.
    const std::pair<POINT, FrameCursor> cases[] = {
        {{10, 10}, FrameCursor::ResizeNwSe}, {{40, 10}, FrameCursor::ResizeNeSw},
        {{25, 10}, FrameCursor::ResizeNS},   {{40, 20}, FrameCursor::ResizeWE},
        {{20, 20}, FrameCursor::Move},       {{80, 80}, FrameCursor::Arrow},
    };
    for (const auto &[at, cursor] : cases) {
        owner.cursor = WindowPoint(owner, at);
        frame.OnSetCursor();
        EXPECT_EQ(owner.cursors.back(), cursor) << at.x << "," << at.y;
    }
}

TEST(TransformFrame, SnapFindsTheCentreThenCornersAndMidpointsWithinFive) {
    FrameTestOwner owner;
    TInterface frame;
    frame.Begin(&owner, 10, 10, 40, 30, false);
    // Snap answers the offset to add to the point, not the target itself: (27, 18) + (-2, 2) =
    // (25, 20). With nothing near enough the offset is (0, 0).
    EXPECT_EQ(P(frame.Snap({27, 18})), Pair(-2, 2));  // centre (25, 20)
    EXPECT_EQ(P(frame.Snap({44, 13})), Pair(-4, -3)); // corner 1
    EXPECT_EQ(P(frame.Snap({12, 23})), Pair(-2, -2)); // midpoint 3 (10, 21)
    EXPECT_EQ(P(frame.Snap({60, 60})), Pair(0, 0));
}

TEST(TransformFrame, AChangedKeyWhilePressedReplaysTheCursorAsAMove) {
    FrameTestOwner owner;
    DistortInterface frame(FrameDragMode::Scale);
    frame.Begin(&owner, 0, 0, 20, 20, false);
    frame.OnMouseDown(WindowPoint(owner, {20, 20}));
    // Just the owner's cursor is set here; no move event reaches the frame before the key does.
    owner.cursor = WindowPoint(owner, {30, 26});
    frame.OnKeyDownRefreshingCursor(kFrameKeyShift, Qt::ShiftModifier);
    EXPECT_EQ(frame.Corners()[2].x, frame.Corners()[2].y) << "the move was replayed under Shift";
}

TEST(TransformFrame, TheOverlayFollowsEachEventAndLeavesNoTrail) {
    for (int zoom : {1, 2}) {
        FrameTestOwner owner(zoom);
        DistortInterface frame;
        // The owner paints through this pointer, so it has to be set before the first Painted
        // call.
        owner.frame = &frame;
        frame.Begin(&owner, 10, 10, 40, 30, false);
        QImage shown = owner.Painted();
        const QImage before = shown;
        frame.OnMouseDown(WindowPoint(owner, {40, 30}));
        for (POINT to : {POINT{45, 33}, POINT{52, 40}, POINT{47, 36}}) {
            // Cleared before the move, so whatever region is pending afterwards was asked for by
            // this move alone.
            owner.pending = QRegion();
            frame.OnMouseMove(WindowPoint(owner, to));
            ASSERT_FALSE(owner.pending.isEmpty());
            // The picture is carried from step to step. A handle or line left outside a pending
            // region would survive here and differ from the complete painting. The last point goes
            // back inwards, which tests a shrinking frame too.
            shown = owner.Repainted(shown);
            EXPECT_EQ(shown, owner.Painted()) << "zoom " << zoom << " at " << to.x << "," << to.y;
        }
        frame.OnMouseUp(WindowPoint(owner, {47, 36}));
        EXPECT_NE(shown, before);
    }
}

} // namespace
} // namespace lacewyn
