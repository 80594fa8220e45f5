/*
 * Compares NearestGrid with GetNearestPaletteIndex, taken as the reference, over random palettes
 * and colours, so a shortcut in the grid that changes an answer shows up.
 */
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "../../src/adjust/nearest_grid.h"
#include "lacewyn/picture/nearest_palette.h"

namespace lacewyn {

namespace {

struct GridCase {
    const char *name;
    int entries;
    int levelStep; // palette levels are multiples of this: coarse steps make many ties
};

class NearestGridExact : public ::testing::TestWithParam<GridCase> {};

TEST_P(NearestGridExact, AgreesWithTheFullScanIncludingTies) {
    const GridCase &c = GetParam();
    // The fixed seed makes a failing case repeat on the next run.
    std::mt19937 random(1234);
    // A step of 85 leaves just the levels 0, 85, 170 and 255, so many colours lie equally far from
    // several entries; a step of 1 allows all 256.
    std::uniform_int_distribution<int> level(0, 255 / c.levelStep);
    std::vector<PALETTEENTRY> palette;
    for (int i = 0; i < c.entries; ++i)
        palette.push_back({BYTE(level(random) * c.levelStep), BYTE(level(random) * c.levelStep),
                           BYTE(level(random) * c.levelStep), 0});
    if (c.entries > 1)
        palette.back() = palette.front(); // a duplicate: the lower index must win
    // Built after the duplicate is in place, so that grid and reference see the same palette.
    NearestGrid grid(palette);
    std::uniform_int_distribution<int> any(0, 255);
    for (int k = 0; k < 20000; ++k) {
        const BYTE r = BYTE(any(random)), g = BYTE(any(random)), b = BYTE(any(random));
        ASSERT_EQ(grid.Find(r, g, b), GetNearestPaletteIndex(palette, r, g, b))
            << int(r) << "," << int(g) << "," << int(b);
    }
    // Extremes of the cube and cell corners.
    for (int r : {0, 7, 8, 255})
        for (int g : {0, 127, 128, 255})
            for (int b : {0, 248, 255})
                ASSERT_EQ(grid.Find(BYTE(r), BYTE(g), BYTE(b)),
                          GetNearestPaletteIndex(palette, BYTE(r), BYTE(g), BYTE(b)));
}

INSTANTIATE_TEST_SUITE_P(Palettes, NearestGridExact,
                         ::testing::Values(GridCase{"one", 1, 1}, GridCase{"sixteen", 16, 1},
                                           GridCase{"full", 256, 1}, GridCase{"coarseTies", 64, 85},
                                           GridCase{"evenTies", 200, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

// With no entry to choose the answer is -1, since 0 would be a valid index.
TEST(NearestGrid, EmptyPaletteAnswersMinusOne) {
    NearestGrid grid(std::span<const PALETTEENTRY>{});
    EXPECT_EQ(grid.Find(1, 2, 3), -1);
}

} // namespace

} // namespace lacewyn
