#include <gtest/gtest.h>

#include <random>
#include <vector>

#include <platform/kvdith/nearest_grid.h>

namespace lacewyn {

namespace {

TEST(NearestPalette, EmptyPaletteAnswersMinusOne) {
    EXPECT_EQ(GetNearestPaletteIndex({}, 1, 2, 3), -1);
    NearestGrid search({});
    EXPECT_EQ(search.Find(1, 2, 3), -1);
}

TEST(NearestPalette, LowestIndexWinsTies) {
    // Entries 1 and 3 are both at distance 1 from (10, 10, 10); entry 0 is far.
    const std::vector<PALETTEENTRY> palette = {
        {200, 200, 200, 0}, {10, 11, 10, 0}, {90, 90, 90, 0}, {10, 9, 10, 0}, {10, 11, 10, 0}};
    EXPECT_EQ(GetNearestPaletteIndex(palette, 10, 10, 10), 1);
    NearestGrid search(palette);
    EXPECT_EQ(search.Find(10, 10, 10), 1);
    // The lower-green entry comes later in the palette, so it must not win just by being met first.
    const std::vector<PALETTEENTRY> reversed = {{10, 9, 10, 0}, {10, 11, 10, 0}};
    EXPECT_EQ(NearestGrid(reversed).Find(10, 10, 10), 0);
}

TEST(NearestPalette, SearchEqualsThePlainScanOnEveryFiveBitColour) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> byte(0, 255);
    std::vector<PALETTEENTRY> palette(255);
    for (auto &e : palette)
        e = {static_cast<BYTE>(byte(random)), static_cast<BYTE>(byte(random)),
             static_cast<BYTE>(byte(random)), 0};
    // Duplicates and same-green entries exercise the tie rule.
    palette[200] = palette[20];
    palette[201] = {palette[30].peRed, palette[30].peGreen, static_cast<BYTE>(palette[30].peBlue ^ 1), 0};
    NearestGrid search(palette);
    for (int r = 0; r < 256; r += 8)
        for (int g = 0; g < 256; g += 8)
            for (int b = 0; b < 256; b += 8)
                ASSERT_EQ(search.Find(r, g, b), GetNearestPaletteIndex(palette, r, g, b))
                    << r << " " << g << " " << b;
}

TEST(NearestPalette, RememberedAnswerFollowsTheColour) {
    const std::vector<PALETTEENTRY> palette = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    NearestGrid search(palette);
    EXPECT_EQ(search.Find(250, 250, 250), 1);
    EXPECT_EQ(search.Find(250, 250, 250), 1);
    EXPECT_EQ(search.Find(5, 5, 5), 0);
}

} // namespace

} // namespace lacewyn
