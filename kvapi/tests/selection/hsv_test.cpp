/*
 * Checks the colour conversion and hue distance at 8 and 16 bits against fixed tables. Hue runs
 * round a circle of 240 steps at 8 bits and 61440 at 16, with the primaries a third apart, so
 * distances have to be measured the short way round. Greys have hue and saturation 0.
 */
#include "selection/hsv.h"

#include <kvapi_selection.h>

#include <gtest/gtest.h>

namespace kvapi::selection {
namespace {

TEST(WandHsv, EightBitTable) {
    struct Row {
        int r, g, b, h, s, v;
    };
    // In the last row the value is the largest channel, 200, and the saturation is 150 * 255 / 200
    // = 191.25, cut to 191.
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0},
        {255, 255, 255, 0, 0, 255},
        {128, 128, 128, 0, 0, 128},
        {255, 0, 0, 0, 255, 255},
        {0, 255, 0, 80, 255, 255},
        {0, 0, 255, 160, 255, 255},
        {255, 255, 0, 40, 255, 255},
        {0, 255, 255, 120, 255, 255},
        {255, 0, 255, 200, 255, 255},
        // Red with a little blue: Bc - Gc is negative and wraps to just below 240.
        {255, 0, 10, 238, 255, 255},
        {200, 100, 50, 14, 191, 200},
    };
    for (const Row &row : rows) {
        // No expected result is negative, so an output left unwritten fails.
        int h = -1, s = -1, v = -1;
        RGBToHSV8(row.r, row.g, row.b, &h, &s, &v);
        EXPECT_EQ(h, row.h) << row.r << "," << row.g << "," << row.b;
        EXPECT_EQ(s, row.s);
        EXPECT_EQ(v, row.v);
    }
}

TEST(WandHsv, SixteenBitTable) {
    struct Row {
        int r, g, b, h, s, v;
    };
    const Row rows[] = {
        {0, 0, 0, 0, 0, 0},
        {65535, 0, 0, 0, 65535, 65535},
        {0, 65535, 0, 20480, 65535, 65535},
        {0, 0, 65535, 40960, 65535, 65535},
        {65535, 0, 2570, 61038, 65535, 65535},
        {30000, 30000, 30000, 0, 0, 30000},
    };
    for (const Row &row : rows) {
        int h = -1, s = -1, v = -1;
        RGBToHSV16(row.r, row.g, row.b, &h, &s, &v);
        EXPECT_EQ(h, row.h) << row.r << "," << row.g << "," << row.b;
        EXPECT_EQ(s, row.s);
        EXPECT_EQ(v, row.v);
    }
}

TEST(WandHsv, HueDistanceGoesRoundTheCircle) {
    // 2 and 238 lie either side of red: 4 steps apart on the hue circle.
    EXPECT_LT(HueDistance8(2, 238), 5);
    EXPECT_EQ(HueDistance8(2, 238), HueDistance8(238, 2));
    // 120 is half the circle, the greatest distance, and comes to 128.
    EXPECT_EQ(HueDistance8(0, 120), 1536 / 2 / 6);
    EXPECT_EQ(HueDistance8(7, 7), 0);
    // Through the wrap at 61440, 512 and 61000 are only 952 apart, against 29488 for the other
    // pair.
    EXPECT_LT(HueDistance16(512, 61000), HueDistance16(512, 30000));
    EXPECT_EQ(HueDistance16(0, 30720), 393216 / 2 / 6);
}

} // namespace
} // namespace kvapi::selection
