/*
 * Draws small pictures as text, runs the magic wand on them and compares the selected region, read
 * back as text, with the expected drawing. A table covers tolerance, contiguity, channel choice,
 * picture edges and picture types; separate tests cover bad seeds, hue distance, selection over
 * two planes and a shape that keeps many spans waiting. Text has its top row first while seeds
 * count rows from the bottom, so in a six-row picture y = 5 is the first string.
 */
#include "wand_fixtures.h"

#include <lacewyn/picture/magic_wand.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using Text = std::vector<std::string>;

// 'a'..'z' are distinct colours far apart; 'A' is 'a' one step brighter in red.
uint32_t Letter(char pixel, int c) {
    // Red of 'a' is 2 * 3 = 6, so 7 differs by exactly one: tolerance 1 must reject it and
    // tolerance 2 accept it.
    if (pixel == 'A')
        return c == 2 ? 7 : Letter('a', c);
    // The mask wraps large or negative products into a byte. '.' lies 51 below 'a', so its blue is
    // -2040 & 0xFF = 8, which tolerance 1 still tells apart from the 0 of 'a'.
    return uint32_t((pixel - 'a') * 40 + c * 3) & 0xFF;
}

// One row of the table: the picture and the expected mask have their top row first, and every
// picture is 8 by 6 because the test reads the mask back at that size.
struct WandCase {
    const char *name;
    int type;
    Text picture;
    WandParams params;
    int x, y; // rows from the bottom
    Text expected;
};

// Contiguous, tolerance 1, no hue comparison, all channels. A difference has to be below the
// tolerance, so 1 accepts equal values only and 0 accepts nothing.
WandParams Exact() {
    return WandParams{1, 1, 0, 0xFFFF};
}

// Most cases differ in one property. With the seed on 'a', 'A' is left out at tolerance 1, taken
// at tolerance 2, and taken at tolerance 1 once red is not compared. Indexed pictures ignore the
// tolerance, so 0 still selects there, while the 16-bit grey and 48-bit types select nothing even
// at 255.
const WandCase kCases[] = {
    {"ToleranceZeroSelectsNothing",
     WA_RGB,
     {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"},
     WandParams{1, 0, 0, 0xFFFF},
     3,
     3,
     {"........", "........", "........", "........", "........", "........"}},
    {"ToleranceOneIsExactColour",
     WA_RGB,
     {"aaAAaaaa", "aabbbbaa", "aabaabaa", "aabbbbaa", "aaaaaaaa", "cccccccc"},
     Exact(),
     0,
     2,
     {"##..####", "##....##", "##....##", "##....##", "########", "........"}},
    {"CornerTouchingRegionsJoin",
     WA_RGB,
     {"ab......", "ba......", "........", "........", "........", "........"},
     WandParams{1, 1, 0, 0xFFFF},
     0,
     5,
     {"#.......", ".#......", "........", "........", "........", "........"}},
    {"OnePixelGapSplits",
     WA_RGB,
     {"abaccccc", "bbbccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc"},
     Exact(),
     0,
     5,
     {"#.......", "........", "........", "........", "........", "........"}},
    {"ClickOnTopRow",
     WA_GRAY,
     {"aaaabbbb", "bbbbaaaa", "aaaabbbb", "bbbbaaaa", "aaaabbbb", "bbbbaaaa"},
     Exact(),
     0,
     5,
     {"####....", "....####", "####....", "....####", "####....", "....####"}},
    {"ClickOnBottomRow",
     WA_GRAY,
     {"bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb", "aaaaaaab"},
     Exact(),
     7,
     0,
     {"########", "########", "########", "########", "########", ".......#"}},
    {"ClickOnLastColumn",
     WA_GRAY,
     {"bbbbbbba", "bbbbbbba", "bbbbbbba", "bbbbbbba", "bbbbbbba", "bbbbbbba"},
     Exact(),
     7,
     2,
     {".......#", ".......#", ".......#", ".......#", ".......#", ".......#"}},
    {"ClickOnFirstColumn",
     WA_GRAY,
     {"abbbbbbb", "abbbbbbb", "abbbbbbb", "abbbbbbb", "abbbbbbb", "abbbbbbb"},
     Exact(),
     0,
     0,
     {"#.......", "#.......", "#.......", "#.......", "#.......", "#......."}},
    {"NonContiguousTakesEverySimilarPixel",
     WA_RGB,
     {"abaccccc", "bbbccccc", "cccccccc", "cccccccc", "cccccccc", "ccccccca"},
     WandParams{0, 1, 0, 0xFFFF},
     0,
     5,
     {"#.#.....", "........", "........", "........", "........", ".......#"}},
    {"ToleranceSpansCloseColours",
     WA_RGB,
     {"aAaaaaaa", "cccccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc"},
     WandParams{1, 2, 0, 0xFFFF},
     0,
     5,
     {"########", "........", "........", "........", "........", "........"}},
    {"DisabledChannelIsNotCompared",
     WA_RGB,
     {"aAaaaaaa", "cccccccc", "cccccccc", "cccccccc", "cccccccc", "cccccccc"},
     WandParams{1, 1, 0, kWandGreen | kWandBlue},
     0,
     5,
     {"########", "........", "........", "........", "........", "........"}},
    {"IndexedSelectsByIndexWhateverTheTolerance",
     WA_8BIT,
     {"aabbaabb", "aabbaabb", "bbbbbbbb", "aaaaaaaa", "bbbbbbbb", "bbbbbbbb"},
     WandParams{1, 0, 0, 0xFFFF},
     0,
     5,
     {"##......", "##......", "........", "........", "........", "........"}},
    {"Grey16SelectsNothing",
     WA_16GRAY,
     {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"},
     WandParams{1, 255, 0, 0xFFFF},
     1,
     1,
     {"........", "........", "........", "........", "........", "........"}},
    {"Colour48SelectsNothing",
     WA_48RGB,
     {"aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa", "aaaaaaaa"},
     WandParams{1, 255, 0, 0xFFFF},
     1,
     1,
     {"........", "........", "........", "........", "........", "........"}},
};

// The test library finds this by argument lookup and prints the case's name in failure messages
// instead of the raw bytes of the struct.
void PrintTo(const WandCase &c, std::ostream *os) {
    *os << c.name;
}

class WandTable : public testing::TestWithParam<WandCase> {};

TEST_P(WandTable, SelectsTheExpectedPixels) {
    const WandCase &c = GetParam();
    const OwnedWorkArea picture = PictureFromText(c.type, c.picture, Letter);
    const TestFragment region(MagicWandSelect(picture.get(), nullptr, c.params, c.x, c.y));
    // A selection without pixels is still a region, so the cases that expect only dots must pass
    // this check too.
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(MaskAsText(region.get(), 8, 6), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Pictures, WandTable, testing::ValuesIn(kCases),
                         [](const testing::TestParamInfo<WandCase> &info) {
                             // The name becomes part of the test's name, so it must be unique in
                             // the table and hold only letters, digits and underscores.
                             return std::string(info.param.name);
                         });

TEST(MagicWand, SeedOutsideOrNoPictureGivesNone) {
    const OwnedWorkArea picture = PictureFromText(WA_RGB, Text(6, "aaaaaaaa"), Letter);
    // Each seed lies just outside one edge of the 8 by 6 picture: left, right, above the top row
    // and below the bottom row.
    for (const auto &[x, y] : {std::pair{-1, 0}, {8, 0}, {0, 6}, {0, -1}})
        EXPECT_EQ(MagicWandSelect(picture.get(), nullptr, Exact(), x, y), nullptr);
    EXPECT_EQ(MagicWandSelect(nullptr, nullptr, Exact(), 0, 0), nullptr);
}

TEST(MagicWand, HueDistanceGoesRoundTheCircle) {
    // The values fit a circle of 1536 steps with the shorter way round divided by six and rounded
    // down: 2 and 1534 are 4 steps apart, giving 0, while 768 steps give 128 and 12 give 2.
    EXPECT_EQ(WandHueDistance(2, 1534), 0);
    EXPECT_EQ(WandHueDistance(1534, 2), 0);
    EXPECT_EQ(WandHueDistance(0, 768), 128);
    EXPECT_EQ(WandHueDistance(100, 112), 2);
}

TEST(MagicWand, HuesEitherSideOfZeroAreClose) {
    // Hues 5 and 1531 on channels / 4: ten steps apart across zero, distance 1.
    const auto picture = [](char p, int c) -> uint32_t {
        const uint32_t rgb = p == 'a' ? 0xFC0400 : 0xFC0004;
        return (rgb >> (8 * c)) & 0xFF; // blue, green, red
    };
    const OwnedWorkArea wa = PictureFromText(WA_RGB, Text(6, "abbbbbbb"), picture);
    // The distance of 1 is below tolerance 2, so both colours join; at tolerance 1 it is not, and
    // only the seed's column remains.
    const TestFragment joined(MagicWandSelect(wa.get(), nullptr, WandParams{1, 2, 1, kWandHue}, 0, 0));
    const TestFragment apart(MagicWandSelect(wa.get(), nullptr, WandParams{1, 1, 1, kWandHue}, 0, 0));
    ASSERT_NE(joined, nullptr);
    ASSERT_NE(apart, nullptr);
    EXPECT_EQ(MaskAsText(joined.get(), 8, 6), Text(6, "########"));
    EXPECT_EQ(MaskAsText(apart.get(), 8, 6), Text(6, "#......."));
}

TEST(MagicWand, TwoPlanesSelectWhereBothMatch) {
    const OwnedWorkArea first = PictureFromText(WA_RGB, Text(6, "aaaaaaaa"), Letter);
    const OwnedWorkArea second = PictureFromText(
        WA_RGB, {"aaaabbbb", "aaaabbbb", "aaaabbbb", "bbbbbbbb", "bbbbbbbb", "bbbbbbbb"}, Letter);
    // The first plane matches everywhere, so the result is shaped by the second alone: its top
    // left block of 4 by 3 pixels.
    const TestFragment region(MagicWandSelectTwo(first.get(), second.get(), nullptr, Exact(), 0, 5));
    ASSERT_NE(region, nullptr);
    // The overlap is a plain rectangle, yet the fragment is still expected to have the complex
    // type.
    EXPECT_EQ(GetFragmentType(region.get()), FRG_COMPLEX);
    EXPECT_EQ(MaskAsText(region.get(), 8, 6),
              (Text{"####....", "####....", "####....", "........", "........", "........"}));
}

TEST(MagicWand, SecondPlaneFailureKeepsTheFirstRegion) {
    const OwnedWorkArea first = PictureFromText(WA_RGB, Text(6, "aaaabbbb"), Letter);
    // Without a second picture the first plane's region comes back unchanged; without a first
    // picture, as checked last, there is no region at all.
    const TestFragment region(MagicWandSelectTwo(first.get(), nullptr, nullptr, Exact(), 0, 0));
    ASSERT_NE(region, nullptr);
    EXPECT_EQ(MaskAsText(region.get(), 8, 6), Text(6, "####...."));
    EXPECT_EQ(MagicWandSelectTwo(nullptr, first.get(), nullptr, Exact(), 0, 0), nullptr);
}

TEST(MagicWand, CombKeepsManySpansPending) {
    // A bar along the bottom with 100 teeth: the bar's scan pushes one span per tooth.
    const int width = 200, height = 5;
    Text comb(size_t(height), std::string(size_t(width), 'a'));
    // Odd columns of every row but the last become gaps, leaving teeth at the even columns. A gap
    // one pixel wide is enough, since the teeth do not touch even at corners.
    for (int row = 0; row < height - 1; ++row)
        for (int x = 1; x < width; x += 2)
            comb[size_t(row)][size_t(x)] = 'b';
    const OwnedWorkArea picture = PictureFromText(WA_GRAY, comb, Letter);
    // The seed is the tip of the leftmost tooth, so the fill has to go down to the bar before it
    // can climb the other 99 teeth.
    const TestFragment region(MagicWandSelect(picture.get(), nullptr, Exact(), 0, height - 1));
    ASSERT_NE(region, nullptr);
    Text expected = comb;
    for (std::string &row : expected)
        for (char &pixel : row)
            pixel = pixel == 'a' ? '#' : '.';
    EXPECT_EQ(MaskAsText(region.get(), width, height), expected);
}

} // namespace
} // namespace lacewyn
