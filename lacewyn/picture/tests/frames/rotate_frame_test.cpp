// The rotate frame: centre, rotation by drag and key, move, stretch, cursors, and Apply.
#include "frame_test_owner.h"

#include <lacewyn/picture/rotate_frame.h>

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <utility>

namespace lacewyn {
namespace {

using namespace testing;
constexpr double kPi = 3.141592653589793;

TEST(RotateFrame, BeginPutsTheCentreInTheMiddle) {
    FrameTestOwner owner;
    RotateInterface frame;
    ASSERT_EQ(frame.Begin(&owner, 0, 0, 10, 20, false), 1);
    EXPECT_EQ(P(frame.Centre()), Pair(5, 10));
    EXPECT_TRUE(frame.FirstStep());
    EXPECT_EQ(frame.TotalAngle(), 0);
}

// Left and Down turn by a positive angle, Up and Right by a negative one, and Control makes the
// step ten times larger. A key with no meaning leaves the angle at 0 and the first step still
// open.
TEST(RotateFrame, ArrowKeysTurnByDegreesAboutTheCentre) {
    struct Case {
        int key;
        Qt::KeyboardModifiers modifiers;
        double degrees;
    };
    const Case cases[] = {{kFrameKeyLeft, Qt::NoModifier, 1},
                          {kFrameKeyDown, Qt::ControlModifier, 10},
                          {kFrameKeyUp, Qt::NoModifier, -1},
                          {kFrameKeyRight, Qt::ControlModifier, -10},
                          {'Q', Qt::NoModifier, 0}};
    for (const Case &c : cases) {
        FrameTestOwner owner;
        RotateInterface frame;
        frame.Begin(&owner, 0, 0, 20, 10, false);
        // Taken before the key press, because the expected corners are these four turned about
        // (10, 5), the middle of the 20 × 10 frame.
        const FrameQuad start = frame.Corners();
        frame.OnKeyDown(c.key, c.modifiers);
        const double angle = c.degrees * kPi / 180;
        EXPECT_NEAR(frame.TotalAngle(), angle, 1e-12) << c.key;
        for (size_t k = 0; k < 4; ++k)
            EXPECT_EQ(P(frame.Corners()[k]), P(FrameTurn(start[k], {10, 5}, angle)))
                << c.key << " corner " << k;
        EXPECT_EQ(frame.FirstStep(), c.degrees == 0);
    }
}

TEST(RotateFrame, ADragOutsideRotatesByTheAngleSweptAboutTheCentre) {
    FrameTestOwner owner(2);
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 20, false);
    // The press lies straight right of the centre (10, 10) and the move ends straight below it.
    // Both points are outside the frame, which is what selects rotation.
    Press(frame, owner, {40, 10}, {10, 40});
    EXPECT_EQ(frame.DragModeFlags(), RotateInterface::kRotate);
    // From straight right to straight down, below the centre: -3 pi / 2, a clockwise quarter.
    EXPECT_NEAR(frame.DragAngle(), -1.5 * kPi, 1e-12);
    // The sweep of -270 degrees ends where a clockwise quarter turn does, so the corner that began
    // at (0, 0) is now at (20, 0).
    EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{20, 0}, {20, 20}, {0, 20}, {0, 0}}));
    frame.OnMouseUp(WindowPoint(owner, {10, 40}));
    EXPECT_EQ(frame.DragModeFlags(), 0);
    EXPECT_FALSE(frame.FirstStep());
    // The drag angle is in radians, but the result reports degrees.
    EXPECT_NEAR(frame.GetResult(0, 0, 20, 20).angle, -270, 1e-9);
    EXPECT_EQ(frame.GetResult(0, 0, 20, 20).rotated, 1);
}

TEST(RotateFrame, EachFrameHasItsOwnFirstStep) {
    FrameTestOwner owner;
    RotateInterface first, second;
    first.Begin(&owner, 0, 0, 20, 10, false);
    second.Begin(&owner, 0, 0, 20, 10, false);
    first.OnKeyDown(kFrameKeyLeft, Qt::NoModifier);
    EXPECT_FALSE(first.FirstStep());
    EXPECT_TRUE(second.FirstStep());
}

TEST(RotateFrame, AMoveThenARotationTurnsTheMovedFrameAboutItsNewCentre) {
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    // The press is inside the frame but away from the centre marker, so the whole frame moves by
    // (3, 4) and its centre goes from (10, 5) to (13, 9).
    Drag(frame, owner, {5, 3}, {8, 7});
    EXPECT_EQ(frame.DragModeFlags(), 0);
    EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{3, 4}, {23, 4}, {23, 14}, {3, 14}}));
    EXPECT_EQ(P(frame.Centre()), Pair(13, 9));
    EXPECT_TRUE(frame.AnglePending());
    // These corners are the start of the next turn and must be copied before the second drag
    // changes them.
    const FrameQuad moved = frame.Corners();
    // Starts level with the new centre and ends straight below it, which again sweeps -1.5 pi.
    // Turning about the old centre would give other corners.
    Drag(frame, owner, {40, 9}, {13, 40});
    for (size_t k = 0; k < 4; ++k)
        EXPECT_EQ(P(frame.Corners()[k]), P(FrameTurn(moved[k], {13, 9}, -1.5 * kPi))) << k;
}

TEST(RotateFrame, PressesChooseCentreMoveStretchOrRotate) {
    struct Case {
        POINT at;
        bool stretchHandles;
        int mode;
        int stretchHandle;
    };
    // The point (20, 6) is one pixel off the right midpoint (20, 5) and still hits its handle. The
    // corner (20, 10) counts as a handle only while stretch handles are on.
    const Case cases[] = {
        {{10, 5}, false, RotateInterface::kCentre, 0},
        // Inside, with the box centre on the centre: moving takes the centre along.
        {{4, 3}, false, RotateInterface::kMove | RotateInterface::kCentre, 0},
        {{30, 30}, false, RotateInterface::kRotate, 0},
        {{20, 10}, true, RotateInterface::kStretch, 4}, // corner p2
        {{20, 6}, true, RotateInterface::kStretch, 3},  // midpoint m1
        {{20, 10}, false, RotateInterface::kRotate, 0}, // no handles: outside the frame
    };
    for (const Case &c : cases) {
        // The press is not released, so each case needs a fresh owner and frame.
        FrameTestOwner owner;
        RotateInterface frame;
        frame.Begin(&owner, 0, 0, 20, 10, false);
        frame.SetStretchHandles(c.stretchHandles);
        frame.OnMouseDown(WindowPoint(owner, c.at));
        EXPECT_EQ(frame.DragModeFlags(), c.mode) << c.at.x << "," << c.at.y;
        EXPECT_EQ(frame.StretchHandle(), c.stretchHandle) << c.at.x << "," << c.at.y;
    }
}

TEST(RotateFrame, TheCentreDragsOnItsOwnAndLeavesTheRotationPending) {
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    const FrameQuad before = frame.Corners();
    Drag(frame, owner, {10, 5}, {14, 2});
    EXPECT_EQ(P(frame.Centre()), Pair(14, 2));
    // Only the centre moves; the corners must stay, since no turn has been made about the new
    // centre yet.
    EXPECT_EQ(Ps(frame.Corners()), Ps(before));
    EXPECT_TRUE(frame.AnglePending());
}

TEST(RotateFrame, AStretchDragPullsOneSideOfTheUnrotatedRectangle) {
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    frame.SetStretchHandles(true);
    // The right side follows the mouse by 25 - 20 = 5, although the press was one pixel below the
    // midpoint. The other three sides stay where they were.
    Drag(frame, owner, {20, 6}, {25, 6});
    EXPECT_EQ(frame.Stretch()[RotateInterface::kRight], 5);
    EXPECT_EQ(Ps(frame.Corners()), (std::vector<Pair>{{0, 0}, {25, 0}, {25, 10}, {0, 10}}));
    const FrameResult result = frame.GetResult(0, 0, 20, 10);
    EXPECT_EQ(result.stretched, 1);
    EXPECT_EQ(result.size.cx, 25);
    EXPECT_GT(result.size.cy, 0);
}

TEST(RotateFrame, HitRotatedFollowsTheTurnedFrame) {
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    for (int i = 0; i < 9; ++i) // a quarter turn clockwise
        frame.OnKeyDown(kFrameKeyLeft, Qt::ControlModifier);
    // Nine steps of 10 degrees about (10, 5) turn the 20 × 10 frame into one spanning x 5 to 15
    // and y -5 to 15. The first point was outside before and is now inside; the second was inside
    // and is now outside.
    EXPECT_EQ(frame.HitRotated({10, -3}), 1);
    EXPECT_EQ(frame.HitRotated({18, 5}), 0);
}

TEST(RotateFrame, DirectionIndexAndTheHandleCursors) {
    // Angles go to the nearest multiple of 45 degrees, and opposite directions share an index. So
    // -170 rounds to -180 and gives 0, -30 rounds to -45 and gives 1, and 45 gives the same 3 as
    // -135.
    const std::pair<double, int> table[] = {
        {0, 0},       {-kPi / 4, 1}, {-kPi / 2, 2},         {-3 * kPi / 4, 3},
        {kPi / 4, 3}, {-kPi, 0},     {-170 * kPi / 180, 0}, {-30 * kPi / 180, 1}};
    for (const auto &[angle, index] : table)
        EXPECT_EQ(FrameDirectionIndex(angle), index) << angle;

    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    frame.SetStretchHandles(true);
    // The edge cursors follow the direction from the centre. Corner (20, 0) lies at about -27
    // degrees from (10, 5), which rounds to -45 and so to Edge1; the top midpoint lies at -90 and
    // gets Edge2.
    const std::pair<POINT, FrameCursor> cases[] = {
        {frame.Midpoints()[0], FrameCursor::Edge2},
        {frame.Midpoints()[1], FrameCursor::Edge0},
        {frame.Corners()[0], FrameCursor::Edge3},
        {frame.Corners()[1], FrameCursor::Edge1},
        {{5, 6}, FrameCursor::Move},
        {{40, 40}, FrameCursor::Rotate},
    };
    for (const auto &[at, cursor] : cases) {
        owner.cursor = WindowPoint(owner, at);
        ASSERT_EQ(frame.OnSetCursor(), 1);
        EXPECT_EQ(owner.cursors.back(), cursor) << at.x << "," << at.y;
    }
}

TEST(RotateFrame, RevertGoesBackToTheLastRelease) {
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    Drag(frame, owner, {5, 3}, {8, 7});
    const FrameQuad released = frame.Corners();
    const POINT centre = frame.Centre();
    // No release follows, so the rotation is still under way when Revert is called. The expected
    // state is the one after the earlier move, not the one from Begin.
    Press(frame, owner, {40, 30}, {10, 40});
    ASSERT_EQ(frame.DragModeFlags(), RotateInterface::kRotate);
    frame.Revert();
    EXPECT_EQ(Ps(frame.Corners()), Ps(released));
    EXPECT_EQ(P(frame.Centre()), P(centre));
}

TEST(RotateFrame, SixteenSixteenTurnsAndTheTurnedBox) {
    for (int degrees : {0, 1, 17, 45, 90, 133, 180, 271, -60}) {
        const POINT exact = FrameTurn({37, -12}, {5, 9}, degrees * kPi / 180);
        const POINT fixed = FrameTurn16({37, -12}, {5, 9}, degrees);
        // The fixed-point turn takes whole degrees and may differ from the floating-point one by
        // one pixel in each direction.
        EXPECT_LE(std::abs(exact.x - fixed.x), 1) << degrees;
        EXPECT_LE(std::abs(exact.y - fixed.y), 1) << degrees;
    }
    // In this downward system a quarter turn maps (x, y) to (-y, x), so the 20 × 10 box covers x
    // -10 to 0 and y 0 to 20.
    const RECT quarter = FrameTurnedBox({0, 0, 20, 10}, {0, 0}, 90);
    EXPECT_EQ(quarter.left, -10);
    EXPECT_EQ(quarter.top, 0);
    EXPECT_EQ(quarter.right, 0);
    EXPECT_EQ(quarter.bottom, 20);
    // 405 degrees act as 45: the left is -10 * 0.707, about -7, and the right is 20 * 0.707, about
    // 14.
    const RECT turned = FrameTurnedBox({0, 0, 20, 10}, {0, 0}, 405);
    EXPECT_EQ(turned.left, -7);
    EXPECT_EQ(turned.right, 14);
}

TEST(RotateFrame, StretchThenRotateApplyEqualsScaleThenRotate) {
    KvWA2000::Ptr<KvWA2000::WA> picture = new KvWA2000::WA(16, 20, 10, nullptr, false);
    {
        // The inner block ends the write access before the picture is used as a source. A row has
        // 20 pixels of 3 bytes, hence the 60 below.
        auto access = picture->GetAccess();
        for (int y = 0; y < 10; ++y)
            for (int i = 0; i < 60; ++i)
                access->GetWriteRow(y)[i] = static_cast<uint8_t>(y * 23 + i * 7);
    }
    FrameTestOwner owner;
    RotateInterface frame;
    frame.Begin(&owner, 0, 0, 20, 10, false);
    frame.SetStretchHandles(true);
    // Widens the frame from 20 to 27 before the key turns it by 10 degrees, so Apply has both
    // steps to do.
    Drag(frame, owner, {20, 6}, {27, 6});
    frame.OnKeyDown(kFrameKeyLeft, Qt::ControlModifier);
    const OwnedWorkArea applied = frame.Apply(picture.get(), 0, 0, 0, 0, 20, 10, false, true);
    ASSERT_TRUE(applied);

    const SIZE size = frame.StretchedSize(0, 0, 20, 10);
    Transform direct;
    direct.SetSource(picture.get(), 0, 0, 0, 0, 20, 10, false, true);
    ASSERT_EQ(direct.Scale(size.cx, size.cy), 1);
    // The scaled result becomes the source of the turn. Stretched sizes carry a sign for
    // mirroring, but the source rectangle needs plain lengths, hence the absolute values.
    direct.SetSource(direct.Result(), 0, 0, 0, 0, std::abs(size.cx), std::abs(size.cy), false, true);
    ASSERT_EQ(direct.Rotate(frame.TotalAngle(), true), 1);
    KvWA2000::WA &expected = *direct.Result();
    ASSERT_EQ(applied->GetW(), expected.GetW());
    ASSERT_EQ(applied->GetH(), expected.GetH());
    auto a = applied->GetReadAccess(), b = expected.GetReadAccess();
    // Only the pixel bytes of a row are compared, three per pixel, so differing padding does not
    // matter.
    for (int y = 0; y < expected.GetH(); ++y)
        EXPECT_EQ(std::memcmp(a->GetReadRow(y), b->GetReadRow(y), static_cast<size_t>(expected.GetW()) * 3),
                  0)
            << "row " << y;
}

TEST(RotateFrame, TheOverlayWithItsCentreMarkerLeavesNoTrail) {
    FrameTestOwner owner(2);
    RotateInterface frame;
    // Painting draws the overlay only when the owner knows the frame; without this line both
    // images would show just the background and match.
    owner.frame = &frame;
    frame.Begin(&owner, 10, 10, 40, 30, false);
    QImage shown = owner.Painted();
    frame.OnMouseDown(WindowPoint(owner, {70, 20}));
    for (POINT to : {POINT{60, 50}, POINT{20, 55}, POINT{5, 5}}) {
        // Cleared before the move so that only regions reported for this step are repainted. The
        // shown image carries over from step to step, so a pixel left behind once would still
        // differ from a full paint.
        owner.pending = QRegion();
        frame.OnMouseMove(WindowPoint(owner, to));
        shown = owner.Repainted(shown);
        EXPECT_EQ(shown, owner.Painted()) << to.x << "," << to.y;
    }
}

} // namespace
} // namespace lacewyn
