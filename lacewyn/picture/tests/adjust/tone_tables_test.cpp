/*
 * Checks the 256-entry tone tables by looking up single entries, so a failure shows the input
 * value that went wrong. Posterize tables depend on a level count alone, while the automatic tune
 * table also needs the darkest and brightest samples of a picture.
 */
#include <gtest/gtest.h>

#include "../picture_fixtures.h"
#include "lacewyn/picture/tone_tables.h"

namespace lacewyn {

namespace {

TEST(Posterize, FourLevelsSplitIntoQuarters) {
    const ChannelTable table = PosterizeTable(4);
    // Bands change at 63, 127 and 191, one below the multiples of 64, and 255 alone reaches full
    // white.
    const std::pair<int, int> cases[] = {{0, 0},     {62, 0},    {63, 64},   {126, 64}, {127, 128},
                                         {190, 128}, {191, 192}, {254, 192}, {255, 255}};
    for (const auto &[in, out] : cases)
        EXPECT_EQ(table[in], out) << in;
}

TEST(Posterize, ExtremeLevelCounts) {
    const ChannelTable all = PosterizeTable(256);
    const ChannelTable one = PosterizeTable(1);
    for (int i = 0; i < 255; ++i) {
        EXPECT_EQ(all[i], i + 1);
        EXPECT_EQ(one[i], 0);
    }
    EXPECT_EQ(all[255], 255);
    EXPECT_EQ(one[255], 255);
    // Level counts outside 1 to 256 act as the nearest limit.
    EXPECT_EQ(PosterizeTable(0), one);
    EXPECT_EQ(PosterizeTable(300), all);
}

TEST(SmartTune, AutoStretchesThePicturesRange) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 4, 3);
    FillWorkArea(*picture, [](int x, int y, int c) {
        return x == 0 && y == 0 && c == 0 ? 50u : x == 3 && y == 2 ? 200u : 120u;
    });
    // One channel of one pixel sets the low end at 50. Input 125 gives (125 - 50) * 255 / 150 =
    // 127.5, cut to 127.
    const ChannelTable autoTable = SmartTuneTables(picture.get())[SMARTTUNE_AUTO];
    EXPECT_EQ(autoTable[50], 0);
    EXPECT_EQ(autoTable[125], 127);
    EXPECT_EQ(autoTable[200], 255);
    EXPECT_EQ(autoTable[10], 0);
}

// Equal ends leave no range to divide by.
TEST(SmartTune, AutoOnAFlatPictureIsTheIdentity) {
    OwnedWorkArea picture = MakeWorkArea(WA_GRAY, 5, 5);
    FillWorkArea(*picture, [](int, int, int) { return 77u; });
    const ChannelTable autoTable = SmartTuneTables(picture.get())[SMARTTUNE_AUTO];
    for (int i = 0; i < 256; ++i)
        ASSERT_EQ(autoTable[i], i);
}

TEST(SmartTune, FixedCurvesClampTheirEnds) {
    const auto tables = SmartTuneTables(nullptr);
    EXPECT_EQ(tables[SMARTTUNE_HEAVY_SHADOW][0], 21);
    EXPECT_EQ(tables[SMARTTUNE_HEAVY_SHADOW][255], 255);
    EXPECT_EQ(tables[SMARTTUNE_HEAVY_SHADOW][64], 94);
    EXPECT_EQ(tables[SMARTTUNE_LIGHT_SHADOW][128], 140);
    EXPECT_EQ(tables[SMARTTUNE_DAYLIGHT_CLOUDY][192], 241);
}

} // namespace

} // namespace lacewyn
