/*
 * Turns, scales and warps small synthetic pictures and compares the results with pixels worked out
 * by hand. A test fills a work area, hands it to a transform as its source, runs one operation and
 * reads the result through the transform, checking the returned 1 or 0 first. Exact cases compare
 * whole rows, while blended ones sample points that are clearly inside or outside the turned
 * picture. The rotation background is shared by the whole program, so tests that change it run in
 * a fixture that puts it back.
 */
#include <gtest/gtest.h>

#include <array>

#include "../picture_fixtures.h"
#include "lacewyn/picture/transform.h"

namespace lacewyn {

namespace {

// Channel 0 holds the column and channel 1 the row, so a pixel that lands in the wrong place shows
// up in its own value.
uint32_t TransformCoordinates(int x, int y, int c) {
    return c == 0 ? x : c == 1 ? y : 200;
}

// A transform over the whole picture with the rotate command's edge options.
struct WholeSource {
    explicit WholeSource(KvWA2000::WA &picture, bool fade = false, bool fill = false) {
        transform.SetSource(&picture, 0, 0, 0, 0, picture.GetW(), picture.GetH(), fade, fill);
    }
    Transform transform;
};

// Saves the global background colour before a test and restores it afterwards. Tests outside this
// fixture count on that: the one for radians off a quarter turn expects background pixels of 0
// without setting a colour.
class BackgroundColour : public ::testing::Test {
protected:
    void SetUp() override { saved_ = RotationBackground(); }
    void TearDown() override { SetRotationBackground(saved_); }

private:
    COLORREF saved_ = 0;
};

TEST(TransformRotate, WholeTurnsCopyExactly) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 5, 3);
    FillWorkArea(*picture, TransformCoordinates);
    for (double angle : {0.0, 360.0, -360.0}) {
        // A new transform for each angle keeps a result of the previous turn from passing for this
        // one.
        WholeSource s(*picture);
        ASSERT_EQ(s.transform.Rotate(angle, false), 1) << angle;
        const KvWA2000::WA &result = *s.transform.Result();
        ASSERT_EQ(result.GetW(), 5);
        ASSERT_EQ(result.GetH(), 3);
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(RowBytes(result, y), RowBytes(*picture, y));
    }
}

struct QuarterCase {
    double angle;
    // Where the source's (0, 0) ends in the 5 × 3 picture's result.
    int x, y;
};

// Marks only the source's (0, 0) and looks for it at the given place, with zero everywhere else.
// The mark is 1 because that is the largest value a one-bit picture can hold.
class TransformQuarter : public ::testing::TestWithParam<QuarterCase> {};

TEST_P(TransformQuarter, PermutesPixelsExactly) {
    for (int type : {WA_RGB, WA_4BIT, WA_1BIT, WA_16GRAY}) {
        OwnedWorkArea picture = MakeWorkArea(type, 5, 3);
        FillWorkArea(*picture, [](int x, int y, int) { return x == 0 && y == 0 ? 1u : 0u; });
        WholeSource s(*picture);
        ASSERT_EQ(s.transform.Rotate(GetParam().angle, false), 1);
        const KvWA2000::WA &result = *s.transform.Result();
        // A quarter turn makes the 5 × 3 picture 3 × 5; only the half turn keeps its width.
        const bool swapped = GetParam().angle != 180;
        ASSERT_EQ(result.GetW(), swapped ? 3 : 5);
        for (int y = 0; y < result.GetH(); ++y)
            for (int x = 0; x < result.GetW(); ++x)
                EXPECT_EQ(SampleAt(result, x, y), x == GetParam().x && y == GetParam().y ? 1u : 0u)
                    << "type " << type << " at " << x << "," << y;
    }
}

// Rows run downwards here: a clockwise quarter turn takes the top-left to the top right.
INSTANTIATE_TEST_SUITE_P(Turns, TransformQuarter,
                         ::testing::Values(QuarterCase{90, 2, 0}, QuarterCase{-90, 0, 4},
                                           QuarterCase{180, 4, 2}, QuarterCase{-270, 2, 0}));

// The turned unit square measures about 1.41 both ways, yet the width becomes 2 and the height 1,
// so the two sides are not rounded alike.
TEST(TransformRotate, OnePixelAtFortyFiveDegreesGrowsToTwoByOne) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 1, 1);
    WholeSource s(*picture);
    ASSERT_EQ(s.transform.Rotate(45, false), 1);
    EXPECT_EQ(s.transform.Result()->GetW(), 2);
    EXPECT_EQ(s.transform.Result()->GetH(), 1);
}

struct RadiansCase {
    double radians;
    double degrees; // the same turn in degrees, or 0 when it is no quarter turn
};

class TransformRadians : public ::testing::TestWithParam<RadiansCase> {};

// A quarter turn in radians misses by rounding; it still permutes exactly, as in degrees.
TEST_P(TransformRadians, QuarterTurnsPermuteAsInDegrees) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 5, 3);
    FillWorkArea(*picture, TransformCoordinates);
    WholeSource radians(*picture), degrees(*picture);
    // The second argument says that the angle is in radians; the reference turn below passes false
    // and gives degrees.
    ASSERT_EQ(radians.transform.Rotate(GetParam().radians, true), 1);
    ASSERT_EQ(degrees.transform.Rotate(GetParam().degrees, false), 1);
    const KvWA2000::WA &got = *radians.transform.Result(), &want = *degrees.transform.Result();
    ASSERT_EQ(got.GetW(), want.GetW());
    ASSERT_EQ(got.GetH(), want.GetH());
    for (int y = 0; y < want.GetH(); ++y)
        EXPECT_EQ(RowBytes(got, y), RowBytes(want, y)) << "row " << y;
}

// This double is only close to half of pi, so its multiples exercise the tolerance for quarter
// turns. Five of them make 450 degrees, which must match a turn by 90.
constexpr double kHalfPi = 3.141592653589793 / 2;
INSTANTIATE_TEST_SUITE_P(Turns, TransformRadians,
                         ::testing::Values(RadiansCase{kHalfPi, 90}, RadiansCase{-kHalfPi, -90},
                                           RadiansCase{2 * kHalfPi, 180}, RadiansCase{3 * kHalfPi, 270},
                                           RadiansCase{5 * kHalfPi, 90}, RadiansCase{0, 0},
                                           // ninety one-degree steps, as the rotate frame's keys add them
                                           RadiansCase{[] {
                                                           // Repeated addition gathers rounding error that a
                                                           // single multiplication does not have, and the sum
                                                           // must still count as a quarter turn.
                                                           double a = 0;
                                                           for (int k = 0; k < 90; ++k)
                                                               a += 3.141592653589793 / 180;
                                                           return a;
                                                       }(),
                                                       90}));

TEST(TransformRotate, RadiansOffAQuarterTurnOrOverPartOfThePictureBlend) {
    OwnedWorkArea picture = MakeWorkArea(WA_GRAY, 4, 4);
    // Samples grow by 40 per column. A clockwise quarter turn moves source row 3 to result column
    // 0, which then reads 0, 40, 80, 120 downwards. Row 0 is 0 in both results, so rows 1 to 3 are
    // the ones that tell them apart.
    FillWorkArea(*picture, [](int x, int, int) { return 40u * x; });
    // A thousandth of a radian off is no quarter turn: the corner mapping puts the background
    // where the turned picture's last row would be.
    WholeSource off(*picture, false, true), exact(*picture, false, true);
    ASSERT_EQ(off.transform.Rotate(kHalfPi - 1e-3, true), 1);
    ASSERT_EQ(exact.transform.Rotate(90, false), 1);
    ASSERT_EQ(off.transform.Result()->GetW(), 4);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(SampleAt(*off.transform.Result(), 0, y), 0u) << y;
        EXPECT_EQ(SampleAt(*exact.transform.Result(), 0, y), 40u * y) << y;
    }
    // Over part of the picture a quarter turn in radians blends (in degrees it fails).
    Transform part;
    part.SetSource(picture.get(), 0, 0, 0, 0, 3, 4, false, false);
    EXPECT_EQ(part.Rotate(kHalfPi, true), 1);
    EXPECT_EQ(part.Rotate(90, false), 0);
}

TEST_F(BackgroundColour, GreyBackgroundIsTheColoursAverage) {
    SetRotationBackground(RGB(30, 60, 90));
    // The average is (30 + 60 + 90) / 3 = 60, and the 16-bit type stores it as 60 * 256 = 15360.
    for (const auto &[type, expected] : {std::pair{int(WA_GRAY), 60u}, std::pair{int(WA_16GRAY), 15360u}}) {
        OwnedWorkArea picture = MakeWorkArea(type, 20, 20);
        FillWorkArea(*picture, [](int, int, int) { return 7u; });
        WholeSource s(*picture, false, true);
        ASSERT_EQ(s.transform.Rotate(30, false), 1);
        // At 30 degrees the result's top-left pixel lies outside the turned picture, so it holds
        // pure background with no blending.
        EXPECT_EQ(SampleAt(*s.transform.Result(), 0, 0), expected) << type;
    }
}

TEST_F(BackgroundColour, EdgeRingRepeatsEdgePixelsOnlyWithoutFill) {
    SetRotationBackground(RGB(200, 100, 50));
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 30, 20);
    FillWorkArea(*picture, [](int, int, int c) { return 10u + 10u * c; });
    // Counts result pixels that kept the source colour exactly. With fill on, pixels at the edge
    // mix with the background and drop out of the count; without it, repeated edge pixels keep the
    // colour and raise it.
    auto countSourceColour = [&](bool fill) {
        WholeSource s(*picture, false, fill);
        EXPECT_EQ(s.transform.Rotate(30, false), 1);
        const KvWA2000::WA &result = *s.transform.Result();
        // Channels are stored blue first, so channel 0 of RGB(200, 100, 50) is 50 and channel 2 is
        // 200.
        EXPECT_EQ(SampleAt(result, 0, 0, 0), 50u);
        EXPECT_EQ(SampleAt(result, 0, 0, 2), 200u);
        int count = 0;
        for (int y = 0; y < result.GetH(); ++y)
            for (int x = 0; x < result.GetW(); ++x)
                count += SampleAt(result, x, y, 0) == 10 && SampleAt(result, x, y, 1) == 20;
        return count;
    };
    EXPECT_GT(countSourceColour(false), countSourceColour(true));
}

TEST_F(BackgroundColour, SmoothEdgesOffLeavesOutsideBlack) {
    SetRotationBackground(RGB(200, 100, 50));
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 10, 10);
    FillWorkArea(*picture, [](int, int, int) { return 99u; });
    WholeSource s(*picture);
    // With smoothing off the corner stays 0 although the background's red is 200, so the set
    // colour is not used here.
    s.transform.SetSmoothEdges(false);
    ASSERT_EQ(s.transform.Rotate(30, false), 1);
    EXPECT_EQ(SampleAt(*s.transform.Result(), 0, 0, 2), 0u);
}

// Pixels of a palette picture are indices, so the corner must read exactly 3 and the middle
// exactly 9, not a mixture. Entry 5 has red 5 * 10 = 50, which shows that the result carries the
// source's palette.
TEST(TransformRotate, FourBitCornersTakeTheBackgroundIndexAndThePaletteIsCopied) {
    std::array<PALETTEENTRY, 16> palette{};
    for (int i = 0; i < 16; ++i)
        palette[i] = PALETTEENTRY{BYTE(i * 10), BYTE(i), 7, 0};
    OwnedWorkArea picture = MakeWorkArea(WA_4BIT, 10, 10, palette.data());
    FillWorkArea(*picture, [](int, int, int) { return 9u; });
    WholeSource s(*picture);
    s.transform.SetBackgroundIndex(3);
    ASSERT_EQ(s.transform.Rotate(45, false), 1);
    const KvWA2000::WA &result = *s.transform.Result();
    EXPECT_EQ(SampleAt(result, 0, 0), 3u);
    EXPECT_EQ(SampleAt(result, result.GetW() / 2, result.GetH() / 2), 9u);
    std::array<PALETTEENTRY, 16> copied{};
    result.GetPaletteEntries(0, 16, copied.data());
    EXPECT_EQ(copied[5].peRed, 50);
}

TEST(TransformRotate, CancelOnTheThirdRowLeavesThreeRows) {
    OwnedWorkArea picture = MakeWorkArea(WA_GRAY, 8, 8);
    FillWorkArea(*picture, [](int, int, int) { return 50u; });
    WholeSource s(*picture);
    // The callback returns true to go on. It refuses at count 3, after the third row has been
    // written, so rows 0 to 2 hold picture and the rest stay 0.
    RowProgressCounter progress([](int count) { return count < 3; });
    EXPECT_EQ(s.transform.Rotate(10, false, &progress), 0);
    EXPECT_TRUE(progress.Cancelled());
    EXPECT_EQ(progress.Count(), 3);
    // A cancelled turn returns 0 but still leaves its partial result readable, so a caller must go
    // by the return value and not by whether a result exists.
    ASSERT_NE(s.transform.Result(), nullptr);
    const KvWA2000::WA &result = *s.transform.Result();
    auto rowHasPicture = [&](int y) {
        for (int x = 0; x < result.GetW(); ++x)
            if (SampleAt(result, x, y) != 0)
                return true;
        return false;
    };
    for (int y = 0; y < result.GetH(); ++y)
        EXPECT_EQ(rowHasPicture(y), y < 3) << "row " << y;
}

TEST(TransformRotate, NoSourceOrEmptyRectangleFails) {
    Transform empty;
    EXPECT_EQ(empty.Rotate(10, false), 0);
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 4, 4);
    Transform t;
    // The offset of 10, 10 leaves no overlap with the 4 × 4 picture, so there is nothing to turn.
    t.SetSource(picture.get(), 10, 10, 0, 0, 4, 4, false, false);
    EXPECT_EQ(t.Rotate(10, false), 0);
}

TEST(TransformScale, OwnSizeSharesTheSourceEvenForASmallerRectangle) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 6, 4);
    FillWorkArea(*picture, TransformCoordinates);
    Transform t;
    t.SetSource(picture.get(), 0, 0, 1, 1, 3, 3, false, false);
    ASSERT_EQ(t.Scale(6, 4), 1);
    // Equal row addresses prove that the pixels are shared and not copied. The requested 6 × 4 is
    // matched against the whole picture, and the smaller source rectangle is ignored.
    EXPECT_EQ(t.Result()->GetReadAccess()->GetReadRow(2), picture->GetReadAccess()->GetReadRow(2));
}

TEST(TransformScale, NegativeWidthMirrorsAndZeroFails) {
    for (int type : {WA_RGB, WA_4BIT, WA_GRAY}) {
        OwnedWorkArea picture = MakeWorkArea(type, 6, 2);
        FillWorkArea(*picture, [](int x, int, int) { return uint32_t(x + 1); });
        WholeSource s(*picture);
        // The sign of a side asks for mirroring and its absolute value is the size: -6 gives width
        // 6, with source values 1 to 6 read back as 6 to 1.
        ASSERT_EQ(s.transform.Scale(-6, 3), 1) << type;
        const KvWA2000::WA &result = *s.transform.Result();
        ASSERT_EQ(result.GetW(), 6);
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(SampleAt(result, x, 0), uint32_t(6 - x)) << "type " << type << " x " << x;
        EXPECT_EQ(s.transform.Scale(0, 3), 0);
        EXPECT_EQ(s.transform.Scale(3, 0), 0);
    }
}

TEST(TransformScale, OneBitOutputStopsAtItsLastPixelByte) {
    OwnedWorkArea picture = MakeWorkArea(WA_1BIT, 3, 3);
    FillWorkArea(*picture, [](int, int, int) { return 1u; });
    WholeSource s(*picture);
    // Eight one-bit pixels fill exactly one byte, so whatever follows in the row is padding and
    // has to stay 0.
    ASSERT_EQ(s.transform.Scale(8, 2), 1);
    const std::vector<uint8_t> row = RowBytes(*s.transform.Result(), 1);
    EXPECT_EQ(row[0], 0xFF);
    for (size_t k = 1; k < row.size(); ++k)
        EXPECT_EQ(row[k], 0) << k;
}

TEST(TransformWarp, OwnRectangleReproducesThePicture) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 7, 5);
    FillWorkArea(*picture, [](int x, int y, int c) { return uint32_t(x * 30 + y * 7 + c); });
    WholeSource s(*picture);
    // Corners are x, y pairs going clockwise from the top left. Right and bottom are exclusive, so
    // 7 and 5 are the picture's full width and height.
    int points[8] = {0, 0, 7, 0, 7, 5, 0, 5};
    ASSERT_EQ(s.transform.Warp(points), 1);
    for (int y = 0; y < 5; ++y)
        EXPECT_EQ(RowBytes(*s.transform.Result(), y), RowBytes(*picture, y)) << y;
}

TEST(TransformWarp, TrapezoidLeavesItsOutsideBlackAndPointsRelative) {
    OwnedWorkArea picture = MakeWorkArea(WA_GRAY, 10, 10);
    FillWorkArea(*picture, [](int, int, int) { return 200u; });
    WholeSource s(*picture);
    int points[8] = {14, 10, 20, 10, 30, 30, 10, 30};
    ASSERT_EQ(s.transform.Warp(points), 1);
    // Warp rewrites the caller's array relative to the first corner, not to the left of the
    // bounding box: 14 becomes 0 and 20 becomes 6.
    EXPECT_EQ(points[0], 0);
    EXPECT_EQ(points[2], 6);
    const KvWA2000::WA &result = *s.transform.Result();
    // The bounding box runs from 10 to 30 both ways, giving 20 × 20. Result (0, 0) is therefore
    // point (10, 10), left of the top edge that starts at 14, and (19, 0) lies to the right of its
    // end at 20.
    EXPECT_EQ(result.GetW(), 20);
    EXPECT_EQ(result.GetH(), 20);
    EXPECT_EQ(SampleAt(result, 0, 0), 0u);
    EXPECT_EQ(SampleAt(result, 19, 0), 0u);
    EXPECT_EQ(SampleAt(result, 10, 15), 200u);
}

TEST(TransformWarp, PalettePicturesAreRefused) {
    OwnedWorkArea picture = MakeWorkArea(WA_8BIT, 4, 4);
    WholeSource s(*picture);
    int points[8] = {0, 0, 4, 0, 4, 4, 0, 4};
    EXPECT_EQ(s.transform.Warp(points), 0);
}

} // namespace

} // namespace lacewyn
