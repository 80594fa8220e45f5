/*
 * Checks the magic wand from the finished mask down to the fill and the seed stack below it. Small
 * pictures are painted from a function of x and y, a seed and a style go through MakeWandMask, and
 * the mask is copied into plain rows that can be counted or compared. Besides hand-counted cases,
 * a randomised test compares the result with a simple breadth-first search. That search uses the
 * same similarity class as the wand, so it checks how pixels are gathered and not how colours are
 * compared.
 */
#include "selection/magic_wand.h"
#include "selection/wa_holders.h"
#include "selection/wand_fill.h"

#include <platform/scanfill/stack.h>
#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <vector>

namespace kvapi::selection {
namespace {

using KvWA2000::WA;

// A picture of the type whose pixel (x, y) is colours[index(x, y)] (grey in the first component).
WaHeld Picture(int type, int width, int height, const std::function<std::array<int, 3>(int, int)> &colour) {
    WaHeld wa(new WA(type, width, height));
    const PixHeld rows(WAPixCreate(wa.get(), 1));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Components are passed as 16-bit values, so the same helper serves both 8-bit and
            // 16-bit picture types.
            const auto c = colour(x, y);
            rows->SetPixel(x, y, static_cast<unsigned short>(c[0]), static_cast<unsigned short>(c[1]),
                           static_cast<unsigned short>(c[2]));
        }
    return wa;
}

// Width and height come from the caller and must not exceed the mask's own size, as rows are read
// by raw address.
std::vector<std::vector<uint8_t>> MaskOf(FRAGMENT mask, int width, int height) {
    std::vector<std::vector<uint8_t>> rows(static_cast<size_t>(height),
                                           std::vector<uint8_t>(static_cast<size_t>(width)));
    const WaHeld wa(GetMaskWA(mask));
    const PixHeld pix(WAPixCreate(wa.get(), 0));
    for (int y = 0; y < height; ++y) {
        const uint8_t *row = WAPixRowAddress(y, pix.get());
        // Copies exactly width bytes, which leaves out any padding at the end of a stored row.
        rows[size_t(y)].assign(row, row + width);
    }
    return rows;
}

// Expects the call to succeed, so it does not suit failure cases. A missing mask comes back as no
// rows at all, which Count turns into 0.
std::vector<std::vector<uint8_t>> Wand(WA *picture, POINT seed, WandStyle style, WA *layer = nullptr) {
    FragmentRef result;
    EXPECT_EQ(MakeWandMask(nullptr, picture, layer, seed, style, 0, result), kWandDone);
    WAINFO info{};
    WAGetInfo(picture, &info);
    return result ? MaskOf(result.get(), info.width, info.height) : std::vector<std::vector<uint8_t>>{};
}

int Count(const std::vector<std::vector<uint8_t>> &mask) {
    int count = 0;
    for (const auto &row : mask)
        for (uint8_t v : row)
            count += v != 0;
    return count;
}

// The fields are contiguous, tolerance, model and channels; the short literals below follow that
// order, with 7 for the three colour channels.
constexpr WandStyle kContiguousRgb{1, 10, 0, kWandRed | kWandGreen | kWandBlue};

// Two red squares apart on white.
std::array<int, 3> TwoSquares(int x, int y) {
    // Half-open bounds make each square 3 by 3, hence the counts 9 for one and 18 for both.
    const bool first = x >= 1 && x < 4 && y >= 1 && y < 4;
    const bool second = x >= 6 && x < 9 && y >= 6 && y < 9;
    return first || second ? std::array<int, 3>{250, 0, 0} : std::array<int, 3>{255, 255, 255};
}

TEST(MagicWand, ToleranceZeroMarksNothing) {
    const WaHeld picture = Picture(WA_RGB, 10, 10, TwoSquares);
    // Not even the seed matches itself, since a difference of 0 is not below a tolerance of 0.
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, {1, 0, 0, 7})), 0);
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, {0, 0, 0, 7})), 0);
}

TEST(MagicWand, PalettePicturesGiveAnEmptyMask) {
    const WaHeld picture(new WA(WA_8BIT, 8, 8));
    // The wand reports success here, as Wand checks, and the mask simply has nothing marked.
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, kContiguousRgb)), 0);
}

TEST(MagicWand, ContiguityChoosesOneAreaOrAll) {
    const WaHeld picture = Picture(WA_RGB, 10, 10, TwoSquares);
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, kContiguousRgb)), 9);
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, {0, 10, 0, 7})), 18);
    // No channel selected: every pixel is similar.
    EXPECT_EQ(Count(Wand(picture.get(), {2, 2}, {0, 10, 0, 0})), 100);
}

TEST(MagicWand, DiagonalNeighboursAreNotConnected) {
    const WaHeld picture = Picture(WA_GRAY, 4, 4, [](int x, int y) {
        return std::array<int, 3>{x == y ? 0 : 200, 0, 0};
    });
    // Grey pictures ignore the channel bits: with 0 the dark and light pixels are still told
    // apart.
    const auto mask = Wand(picture.get(), {1, 1}, {1, 5, 0, 0});
    // The other dark pixels touch the seed at corners only, so it stays alone.
    EXPECT_EQ(Count(mask), 1);
    EXPECT_NE(mask[1][1], 0);
}

TEST(MagicWand, ARunTouchingOnlyTheSpansLastPixelIsReached) {
    // Row 0: a span over x 0..3; row 1: a run from x 3 on to the right.
    const WaHeld picture = Picture(WA_GRAY, 8, 2, [](int x, int y) {
        const bool dark = (y == 0 && x <= 3) || (y == 1 && x >= 3);
        return std::array<int, 3>{dark ? 0 : 255, 0, 0};
    });
    // The two runs share column 3 alone, so a search below the span that stopped one pixel early
    // would return 4 instead of 9.
    EXPECT_EQ(Count(Wand(picture.get(), {0, 0}, {1, 5, 0, 0})), 4 + 5);
}

TEST(MagicWand, ZeroLayerMaskPixelsAreLeftOut) {
    const WaHeld picture = Picture(WA_GRAY, 6, 1, [](int, int) { return std::array<int, 3>{9, 0, 0}; });
    const WaHeld layer = Picture(WA_GRAY, 6, 1, [](int x, int) {
        return std::array<int, 3>{x == 4 ? 0 : 255, 0, 0};
    });
    // Contiguity is off, so the pixel at x 5 beyond the gap still counts: 6 - 1 = 5.
    const auto mask = Wand(picture.get(), {0, 0}, {0, 5, 0, 0}, layer.get());
    EXPECT_EQ(Count(mask), 5);
    EXPECT_EQ(mask[0][4], 0);
}

TEST(MagicWand, HuesEitherSideOfRedAreClose) {
    // Hues 3 and 237 of RGBToHSV8, six steps apart round the circle.
    const WaHeld picture = Picture(WA_RGB, 2, 1, [](int x, int) {
        return x == 0 ? std::array<int, 3>{255, 13, 0} : std::array<int, 3>{255, 0, 13};
    });
    // The circle has 240 steps, so the distance is 3 + (240 - 237) = 6. The comparison is strict:
    // 6 is within a tolerance of 7 but not of 6.
    EXPECT_EQ(Count(Wand(picture.get(), {0, 0}, {0, 7, 1, kWandHue})), 2);
    EXPECT_EQ(Count(Wand(picture.get(), {0, 0}, {0, 6, 1, kWandHue})), 1);
}

TEST(MagicWand, ASeedOutsideThePictureGivesNoMask) {
    const WaHeld picture = Picture(WA_GRAY, 4, 4, [](int, int) { return std::array<int, 3>{1, 0, 0}; });
    FragmentRef result;
    // Called directly because the helper insists on success; a refused seed must also leave the
    // result empty.
    EXPECT_EQ(MakeWandMask(nullptr, picture.get(), nullptr, {9, 9}, kContiguousRgb, 0, result), kWandFailed);
    EXPECT_FALSE(result);
}

// The plain form of the same selection: breadth first over the same predicate, 4-connected.
std::vector<std::vector<uint8_t>> PlainWand(WA *picture, POINT seed, const WandStyle &style) {
    WAINFO info{};
    WAGetInfo(picture, &info);
    const PixHeld pix(WAPixCreate(picture, 0));
    const auto pixel = [&](int x, int y) {
        unsigned short c0 = 0, c1 = 0, c2 = 0;
        WAPixGetPixel(x, y, &c0, &c1, &c2, pix.get());
        return std::array<int, 3>{c0, c1, c2};
    };
    const WandSimilarity similarity(info.type, style, pixel(seed.x, seed.y));
    std::vector<std::vector<uint8_t>> similar(size_t(info.height), std::vector<uint8_t>(size_t(info.width)));
    for (int y = 0; y < info.height; ++y)
        for (int x = 0; x < info.width; ++x)
            similar[size_t(y)][size_t(x)] = similarity.Similar(pixel(x, y)) ? 255 : 0;
    if (!style.contiguous)
        return similar;
    std::vector<std::vector<uint8_t>> reached(similar.size(), std::vector<uint8_t>(size_t(info.width)));
    std::deque<POINT> queue;
    // With tolerance 0 the seed is not similar to itself; the queue then starts empty and the mask
    // stays blank.
    if (similar[size_t(seed.y)][size_t(seed.x)]) {
        reached[size_t(seed.y)][size_t(seed.x)] = 255;
        queue.push_back(seed);
    }
    while (!queue.empty()) {
        const POINT p = queue.front();
        queue.pop_front();
        for (const POINT d : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}}) {
            const POINT n{p.x + d.x, p.y + d.y};
            if (n.x < 0 || n.y < 0 || n.x >= info.width || n.y >= info.height)
                continue;
            // Pixels are marked when queued, not when taken out, so none enters the queue twice
            // and the loop ends.
            if (similar[size_t(n.y)][size_t(n.x)] && !reached[size_t(n.y)][size_t(n.x)]) {
                reached[size_t(n.y)][size_t(n.x)] = 255;
                queue.push_back(n);
            }
        }
    }
    return reached;
}

TEST(MagicWand, EqualsABreadthFirstSearchOnRandomPictures) {
    // A fixed seed gives the same pictures on every run, so a reported round can be repeated.
    std::mt19937 random(20261217);
    const int types[] = {WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB};
    for (int round = 0; round < 400; ++round) {
        const int type = types[round % 4];
        const bool wide = type == WA_16GRAY || type == WA_48RGB;
        // Sizes start at 1, which brings in single rows, columns and pixels, where fills meet
        // their borders at once.
        const int width = 1 + int(random() % 12), height = 1 + int(random() % 12);
        // Few levels, so regions of similar pixels form.
        const auto level = [&] { return int(random() % 4) * (wide ? 20000 : 80); };
        std::vector<std::array<int, 3>> pixels(size_t(width * height));
        for (auto &p : pixels)
            p = {level(), level(), level()};
        const WaHeld picture =
            Picture(type, width, height, [&](int x, int y) { return pixels[size_t(y * width + x)]; });
        WandStyle style{};
        style.contiguous = int(random() % 2);
        style.tolerance = int(random() % 120);
        style.model = int(random() % 2);
        // Model 1 keeps its channel bits three places higher than model 0. Zero is drawn as well,
        // covering the case with no channel selected.
        style.channels = style.model == 1 ? int(random() % 8) << 3 : int(random() % 8);
        const POINT seed{int(random() % unsigned(width)), int(random() % unsigned(height))};
        ASSERT_EQ(Wand(picture.get(), seed, style), PlainWand(picture.get(), seed, style))
            << "round " << round << " type " << type;
    }
}

TEST(WandFill, ClearsTheConnectedRunsAndNothingElse) {
    const int width = 5, height = 3;
    std::vector<uint8_t> cells = {1, 1, 0, 1, 1, //
                                  0, 1, 0, 0, 1, //
                                  1, 1, 1, 0, 1};
    // From (0, 0) the fill goes through (1, 0) and (1, 1) to the whole left run of the bottom row.
    // The right-hand group touches it nowhere and keeps its ones.
    EXPECT_EQ(ScanFillClear([&](int y) { return cells.data() + y * width; }, width, height, 0, 0), 0);
    const std::vector<uint8_t> left = {0, 0, 0, 1, 1, //
                                       0, 0, 0, 0, 1, //
                                       0, 0, 0, 0, 1};
    EXPECT_EQ(cells, left);
    // A row that cannot be supplied ends the fill with a non-zero code instead of a write.
    EXPECT_EQ(ScanFillClear([](int) -> uint8_t * { return nullptr; }, width, height, 0, 0), 16);
}

TEST(ScanFillStack, PushesPopsAndReportsItsFaults) {
    // Far more pairs are pushed than the 4 given here, so the stack has to accept a count beyond
    // that number.
    platform::scanfill::Stack stack(4);
    EXPECT_TRUE(stack.Empty());
    for (int i = 0; i < 100; ++i)
        stack.Push(i, -i);
    EXPECT_EQ(stack.Count(), 100u);
    const platform::scanfill::SeedPoint top = stack.Pop();
    EXPECT_EQ(top.x, 99);
    EXPECT_EQ(top.y, -99);
    stack.Clear();
    EXPECT_TRUE(stack.Empty());
    EXPECT_THROW(stack.Pop(), platform::scanfill::Stack::Range);
}

} // namespace
} // namespace kvapi::selection
