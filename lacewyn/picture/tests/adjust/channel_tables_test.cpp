/*
 * Checks the 256-entry level tables against fixed input and output pairs, plus the clamp that
 * turns a double into a level.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "lacewyn/picture/channel_tables.h"

namespace lacewyn {

namespace {

using Pairs = std::vector<std::pair<int, int>>;

void ExpectMaps(const ChannelTable &table, const Pairs &pairs) {
    for (const auto &[in, out] : pairs)
        EXPECT_EQ(table[in], out) << "level " << in;
}

TEST(ChannelTables, ContrastStepOneSharpensAlongTheSCurve) {
    ExpectMaps(
        ContrastStepTable(1),
        {{0, 0}, {32, 21}, {64, 48}, {96, 82}, {128, 127}, {160, 172}, {192, 206}, {224, 233}, {255, 254}});
}

TEST(ChannelTables, ContrastStepMinusOneSoftens) {
    ExpectMaps(ContrastStepTable(-1),
               {{0, 0}, {1, 2}, {32, 59}, {64, 92}, {128, 127}, {192, 162}, {255, 254}});
}

// The pairs fit 127 + (level - 128) * (1 + x), clamped and truncated: for x = -0.5, level 255
// gives 127 + 63.5 = 190.5, so 190.
TEST(ChannelTables, StraightContrastSlopes) {
    ExpectMaps(StraightContrastTable(1, 1.0), {{0, 0}, {64, 0}, {128, 127}, {192, 255}});
    ExpectMaps(StraightContrastTable(1, -0.5), {{0, 63}, {128, 127}, {255, 190}});
}

// At x = -1 the slope is 0; below that it would turn negative and mirror the levels, so the table
// must stay flat at 127.
TEST(ChannelTables, ContrastBelowMinusFiftyFlattensInsteadOfInverting) {
    for (double x : {-1.0, -2.0, -100.0 / 50.0}) {
        const ChannelTable table = StraightContrastTable(1, x);
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(table[i], 127) << "x " << x << " level " << i;
    }
}

TEST(ChannelTables, BrightnessClampsAtBothEnds) {
    ExpectMaps(BrightnessTable(15), {{0, 15}, {10, 25}, {240, 255}, {250, 255}});
    ExpectMaps(BrightnessTable(-300), {{0, 0}, {128, 0}, {255, 0}});
}

// The huge inputs need a range check before the conversion, since turning an out-of-range double
// into an int is undefined.
TEST(ChannelTables, ClampLevelTruncatesInsideTheRange) {
    EXPECT_EQ(ClampLevel(-1e300), 0);
    EXPECT_EQ(ClampLevel(1e300), 255);
    EXPECT_EQ(ClampLevel(12.99), 12);
}

} // namespace

} // namespace lacewyn
