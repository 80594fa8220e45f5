/*
 * Checks flips, quarter turns and crops with pictures whose pixels carry their own coordinates, so
 * an output pixel tells which source pixel it came from. The flips and turns run as one
 * parameterised test with a mapping per case, and the crops run against rectangle, ellipse and
 * inverted selections. ApplyCrop also moves the selection it is given, so crop tests read its
 * bounds after the call.
 */
#include <gtest/gtest.h>

#include <functional>

#include "../picture_fixtures.h"
#include "lacewyn/picture/picture_adjust.h"
#include "test_selections.h"

namespace lacewyn {

namespace {

// Every pixel names itself: blue x, green y, red 200.
uint32_t FlipCropCoordinates(int x, int y, int c) {
    return c == 0 ? x : c == 1 ? y : 200;
}

// Coordinates are stored in 8-bit channels, so neither side may exceed 256 if pixels are to remain
// distinct.
OwnedWorkArea CoordinatePicture(int w, int h) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, w, h);
    FillWorkArea(*picture, FlipCropCoordinates);
    return picture;
}

struct RearrangeCase {
    const char *name;
    std::function<OwnedWorkArea(const KvWA2000::WA *)> run;
    // True for the quarter turns, where the 3 × 2 source becomes 2 × 3.
    bool swapsSides;
    // The source pixel that output (x, y) shows, for a 3 × 2 source.
    std::function<std::pair<int, int>(int x, int y)> from;
};

class Rearrange : public ::testing::TestWithParam<RearrangeCase> {};

TEST_P(Rearrange, MovesEveryPixelWhereItBelongs) {
    OwnedWorkArea picture = CoordinatePicture(3, 2);
    OwnedWorkArea result(GetParam().run(picture.get()));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->GetW(), GetParam().swapsSides ? 2 : 3);
    ASSERT_EQ(result->GetH(), GetParam().swapsSides ? 3 : 2);
    for (int y = 0; y < result->GetH(); ++y)
        for (int x = 0; x < result->GetW(); ++x) {
            // The loop runs over the output and asks for the source, so a misplaced pixel shows up
            // as a wrong coordinate.
            const auto [sx, sy] = GetParam().from(x, y);
            EXPECT_EQ(SampleAt(*result, x, y, 0), uint32_t(sx)) << x << "," << y;
            EXPECT_EQ(SampleAt(*result, x, y, 1), uint32_t(sy)) << x << "," << y;
            EXPECT_EQ(SampleAt(*result, x, y, 2), 200u);
        }
}

// The constants are the last source indices: 2 for x and 1 for y. For the turns j is the output
// column and i the output row, so a right turn shows source (2, 0), the bottom right, at output
// (0, 0).
INSTANTIATE_TEST_SUITE_P(
    WholePicture, Rearrange,
    ::testing::Values(RearrangeCase{"vertical", FlipVerticalWA, false,
                                    [](int x, int y) {
                                        return std::pair{x, 1 - y};
                                    }},
                      RearrangeCase{"horizontal", FlipHorizontalWA, false,
                                    [](int x, int y) {
                                        return std::pair{2 - x, y};
                                    }},
                      RearrangeCase{"both", FlipBothWA, false,
                                    [](int x, int y) {
                                        return std::pair{2 - x, 1 - y};
                                    }},
                      // Row 0 is the bottom row: the source's top-left (0, 1) ends bottom-left (0, 0).
                      RearrangeCase{"left", RotateLeft90WA, true,
                                    [](int j, int i) {
                                        return std::pair{i, 1 - j};
                                    }},
                      RearrangeCase{"right", RotateRight90WA, true,
                                    [](int j, int i) {
                                        return std::pair{2 - i, j};
                                    }}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(Rearrange, LeftTurnPutsTopLeftAtBottomLeft) {
    OwnedWorkArea picture = CoordinatePicture(3, 2);
    OwnedWorkArea result(RotateLeft90WA(picture.get()));
    ASSERT_TRUE(result);
    EXPECT_EQ(SampleAt(*result, 0, 0, 0), 0u);
    EXPECT_EQ(SampleAt(*result, 0, 0, 1), 1u);
}

// width and height are the expected output size, selectionAfter the selection's expected top left,
// and sourceOfFirstPixel the source pixel expected at output (0, 0).
struct CropCase {
    RECT selection;
    int width, height;
    POINT selectionAfter;
    POINT sourceOfFirstPixel;
};

class CropRectangle : public ::testing::TestWithParam<CropCase> {};

TEST_P(CropRectangle, CutsTheClippedBoundsAndPinsTheSelection) {
    OwnedWorkArea picture = CoordinatePicture(64, 64);
    const CropCase &c = GetParam();
    // Not const, because ApplyCrop moves it.
    TestSelection selection(TestSelection::Kind::Rectangle, c.selection);
    OwnedWorkArea result(ApplyCrop(picture.get(), &selection, RGB(1, 2, 3)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetW(), c.width);
    EXPECT_EQ(result->GetH(), c.height);
    EXPECT_EQ(selection.Bounds().left, c.selectionAfter.x);
    EXPECT_EQ(selection.Bounds().top, c.selectionAfter.y);
    EXPECT_EQ(SampleAt(*result, 0, 0, 0), uint32_t(c.sourceOfFirstPixel.x));
    EXPECT_EQ(SampleAt(*result, 0, 0, 1), uint32_t(c.sourceOfFirstPixel.y));
    EXPECT_EQ(SampleAt(*result, c.width - 1, c.height - 1, 0),
              uint32_t(c.sourceOfFirstPixel.x + c.width - 1));
}

// The first rectangle clips to 20 × 10 at (0, 0); the cut starts at 0, so the selection keeps its
// -5 offset. The second starts at (10, 20), which is subtracted and leaves the selection at (0,
// 0).
INSTANTIATE_TEST_SUITE_P(Rectangles, CropRectangle,
                         ::testing::Values(CropCase{RECT{-5, -5, 20, 10}, 20, 10, {-5, -5}, {0, 0}},
                                           CropCase{RECT{10, 20, 50, 60}, 40, 40, {0, 0}, {10, 20}}));

// A 20-pixel box has radius 10, and a corner pixel's centre lies 9.5 from the middle both ways:
// 0.95² + 0.95² = 1.805, outside the ellipse. Blue is channel 0, so RGB(1, 2, 3) reads back as 3,
// 2, 1.
TEST(Crop, EllipseCornersTakeTheFillColour) {
    OwnedWorkArea picture = CoordinatePicture(64, 64);
    TestSelection selection(TestSelection::Kind::Ellipse, RECT{10, 10, 30, 30});
    OwnedWorkArea result(ApplyCrop(picture.get(), &selection, RGB(1, 2, 3)));
    ASSERT_TRUE(result);
    ASSERT_EQ(result->GetW(), 20);
    for (const auto &[x, y] : {std::pair{0, 0}, {19, 0}, {0, 19}, {19, 19}}) {
        EXPECT_EQ(SampleAt(*result, x, y, 0), 3u);
        EXPECT_EQ(SampleAt(*result, x, y, 1), 2u);
        EXPECT_EQ(SampleAt(*result, x, y, 2), 1u);
    }
    EXPECT_EQ(SampleAt(*result, 10, 10, 0), 20u);
    EXPECT_EQ(SampleAt(*result, 10, 10, 1), 20u);
}

// The inverse of a 2 × 2 hole still reaches every edge, so size and selection position stay; pixel
// (3, 3) in the hole takes the fill and (5, 5) keeps its own colour.
TEST(Crop, InvertedSelectionKeepsTheWholePictureAndFillsTheInside) {
    OwnedWorkArea picture = CoordinatePicture(8, 8);
    TestSelection selection(TestSelection::Kind::Rectangle, RECT{2, 2, 4, 4}, true);
    OwnedWorkArea result(ApplyCrop(picture.get(), &selection, RGB(9, 9, 9)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetW(), 8);
    EXPECT_EQ(selection.Bounds().left, 2);
    EXPECT_EQ(SampleAt(*result, 3, 3, 0), 9u);
    EXPECT_EQ(SampleAt(*result, 5, 5, 0), 5u);
}

TEST(Crop, NoSelectionOrNothingLeftAnswersNull) {
    OwnedWorkArea picture = CoordinatePicture(8, 8);
    EXPECT_EQ(ApplyCrop(picture.get(), nullptr, 0), nullptr);
    // The rectangle lies wholly beyond the 8 × 8 picture, so clipping leaves no pixels to cut.
    TestSelection outside(TestSelection::Kind::Rectangle, RECT{20, 20, 30, 30});
    EXPECT_EQ(ApplyCrop(picture.get(), &outside, 0), nullptr);
}

} // namespace

} // namespace lacewyn
