/*
 * Runs the colour reduction on small synthetic pictures and judges the result mostly by the set of
 * distinct colours it holds. One picture has five colours, for cases where the count already
 * suffices, is out of range or applies to a selection. The other has forty, to force a real
 * reduction at the count where the method changes.
 */
#include <gtest/gtest.h>

#include <set>

#include "../picture_fixtures.h"
#include "lacewyn/picture/colour_reduction.h"
#include "test_selections.h"

namespace lacewyn {

namespace {

// Five colours in five different 4-bit bins, as (blue, green, red).
constexpr uint8_t kColours[5][3] = {
    {10, 20, 30}, {200, 100, 50}, {77, 177, 250}, {140, 5, 99}, {240, 240, 240}};

// Each row shifts the pattern by two, and ten columns hold all five colours twice.
OwnedWorkArea FiveColourPicture() {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 10, 6);
    FillWorkArea(*picture, [](int x, int y, int c) { return uint32_t(kColours[(x + 2 * y) % 5][c]); });
    return picture;
}

// Packs channel 0 into the low byte, 1 into the next and 2 above it, so a colour compares as one
// number.
std::set<uint32_t> ColoursOf(const KvWA2000::ReadWA &wa) {
    std::set<uint32_t> colours;
    for (int y = 0; y < wa.GetH(); ++y)
        for (int x = 0; x < wa.GetW(); ++x)
            colours.insert(SampleAt(wa, x, y, 0) | SampleAt(wa, x, y, 1) << 8 | SampleAt(wa, x, y, 2) << 16);
    return colours;
}

TEST(ColourReduction, EnoughColoursLeaveThePictureUnchanged) {
    OwnedWorkArea picture = FiveColourPicture();
    for (int n : {16, 32, 256}) {
        OwnedWorkArea result(ApplyColourReduction(picture.get(), nullptr, n));
        ASSERT_TRUE(result);
        for (int y = 0; y < 6; ++y)
            ASSERT_EQ(RowBytes(*result, y), RowBytes(*picture, y)) << "n " << n << " row " << y;
    }
}

// Forty colours spread over many bins.
OwnedWorkArea ManyColourPicture() {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 40, 4);
    // The factors 37, 87 and 137 are odd, so no channel repeats a value within 256 columns and the
    // 40 columns give 40 different colours; the rows are identical.
    FillWorkArea(*picture, [](int x, int, int c) { return uint32_t((x * (37 + 50 * c) + 11 * c) % 256); });
    return picture;
}

// A bin corner has the low four bits of every channel clear: 0x30 passes, 0x32 does not.
bool AllBinCorners(const std::set<uint32_t> &colours) {
    for (uint32_t colour : colours)
        if (colour & 0x0F0F0F)
            return false;
    return true;
}

// The method switches between 15 and 16: the first yields bin corners alone, while the second must
// yield at least one colour off the corners.
TEST(ColourReduction, FifteenColoursTakeThePopularBinsSixteenTheDivision) {
    OwnedWorkArea picture = ManyColourPicture();
    OwnedWorkArea popular(ApplyColourReduction(picture.get(), nullptr, 15));
    OwnedWorkArea divided(ApplyColourReduction(picture.get(), nullptr, 16));
    ASSERT_TRUE(popular && divided);
    EXPECT_TRUE(AllBinCorners(ColoursOf(*popular)));
    EXPECT_LE(ColoursOf(*popular).size(), 15u);
    EXPECT_FALSE(AllBinCorners(ColoursOf(*divided)));
    EXPECT_LE(ColoursOf(*divided).size(), 16u);
}

TEST(ColourReduction, PixelsOutsideTheSelectionKeepTheirColours) {
    OwnedWorkArea picture = FiveColourPicture();
    // Covers columns 2 to 5 and rows 1 to 3, twelve pixels that contain all five colours, so a
    // limit of 2 has to merge some.
    const TestSelection selection(TestSelection::Kind::Rectangle, RECT{2, 1, 6, 4});
    OwnedWorkArea result(ApplyColourReduction(picture.get(), &selection, 2));
    ASSERT_TRUE(result);
    std::set<uint32_t> inside;
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 10; ++x) {
            const uint32_t colour = SampleAt(*result, x, y, 0) | SampleAt(*result, x, y, 1) << 8 |
                                    SampleAt(*result, x, y, 2) << 16;
            if (selection.Covers(x, y))
                inside.insert(colour);
            else
                for (int c = 0; c < 3; ++c)
                    ASSERT_EQ(SampleAt(*result, x, y, c), SampleAt(*picture, x, y, c)) << x << "," << y;
        }
    EXPECT_LE(inside.size(), 2u);
}

TEST(ColourReduction, CountsOutsideTheRangeAreClamped) {
    OwnedWorkArea picture = FiveColourPicture();
    OwnedWorkArea one(ApplyColourReduction(picture.get(), nullptr, 1));
    OwnedWorkArea two(ApplyColourReduction(picture.get(), nullptr, 2));
    ASSERT_TRUE(one && two);
    // A count of 1 is raised to 2, so both calls must find the same colours.
    EXPECT_EQ(ColoursOf(*one), ColoursOf(*two));
    EXPECT_LE(ColoursOf(*one).size(), 2u);
    OwnedWorkArea many(ApplyColourReduction(picture.get(), nullptr, 100000));
    ASSERT_TRUE(many);
    EXPECT_EQ(ColoursOf(*many), ColoursOf(*picture));
}

TEST(ColourReduction, NullPictureAnswersNull) {
    EXPECT_EQ(ApplyColourReduction(nullptr, nullptr, 32), nullptr);
}

} // namespace

} // namespace lacewyn
