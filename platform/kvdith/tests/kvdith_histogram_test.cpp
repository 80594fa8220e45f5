/*
 * Tests the histogram from row counting through median cut to the finished palette. The fixture
 * keeps one histogram locked for the whole test, and Add feeds it runs of a single colour, so each
 * test knows exactly which bins are filled. Expected colours are bin centres rather than the
 * colours added.
 */
#include <platform/kvdith/kvdith.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

class Histogram : public testing::Test {
protected:
    void SetUp() override {
        handle = KDAllocDiscardableHistogram();
        data = KDLockHistogram(handle);
        ASSERT_NE(data, nullptr);
    }
    // Also runs when SetUp fails; unlocking and freeing both accept a null handle.
    void TearDown() override {
        KDUnlockHistogram(handle);
        KDFreeHistogram(handle);
    }
    void Add(uint8_t r, uint8_t g, uint8_t b, int times) {
        std::vector<uint8_t> row(static_cast<size_t>(3 * times));
        for (size_t i = 0; i < row.size(); i += 3) {
            // Rows are stored blue first, the reverse of this helper's parameters.
            row[i] = b;
            row[i + 1] = g;
            row[i + 2] = r;
        }
        ASSERT_EQ(KDGetRowStatistic(row.data(), times, data), 1);
    }
    KDHISTOGRAM handle = nullptr;
    KDHISTOGRAMDATA *data = nullptr;
    std::array<KDHISTOGRAMBOX, kKdMaxBoxes> boxes{};
};

TEST_F(Histogram, RowsFillTheirBinsAndSaturate) {
    Add(0x12, 0x34, 0x56, 3);
    EXPECT_EQ(data->bins[KDHistogramBin(0x12, 0x34, 0x56)], 3);
    EXPECT_EQ(KDHistogramBin(0x12, 0x34, 0x56), 5 * 256 + 3 * 16 + 1);
    // Bin 7 is red level 7 with green and blue 0, which is where the pixel below, red 0x70, is
    // counted.
    data->bins[7] = 0xFFFF;
    const uint8_t pixel[] = {0, 0, 0x70};
    KDGetRowStatistic(pixel, 1, data);
    EXPECT_EQ(data->bins[7], 0xFFFF);
    EXPECT_EQ(KDGetRowStatistic(pixel, 1, nullptr), 0);
    EXPECT_EQ(KDLockHistogram(nullptr), nullptr);
}

TEST_F(Histogram, MedianCutSeparatesClustersAndIsDeterministic) {
    Add(250, 10, 10, 100);
    Add(10, 250, 10, 50);
    Add(10, 10, 250, 25);
    Add(128, 128, 128, 5);
    // The first cut splits off red (100), the second green (50), and the third parts blue (25)
    // from grey (5), leaving one bin in each box.
    const int made = KDDivideHistogram(data, boxes.data(), 4);
    ASSERT_EQ(made, 4);
    LOGPALETTE palette{};
    KDFillPalette(data, &palette, boxes.data(), made);
    EXPECT_EQ(palette.palVersion, 0x300);
    EXPECT_EQ(palette.palNumEntries, 4);
    std::vector<std::array<int, 3>> colours;
    uint32_t total = 0;
    for (int i = 0; i < made; ++i) {
        colours.push_back(
            {palette.palPalEntry[i].peRed, palette.palPalEntry[i].peGreen, palette.palPalEntry[i].peBlue});
        total += boxes[static_cast<size_t>(i)].count;
    }
    EXPECT_EQ(total, 180u);
    // Level 15 averages to 248, level 0 to 8 and level 8 to 136, so 250 comes back as 248 and 128
    // as 136.
    for (const std::array<int, 3> expected :
         {std::array{248, 8, 8}, {8, 248, 8}, {8, 8, 248}, {136, 136, 136}})
        EXPECT_NE(std::find(colours.begin(), colours.end(), expected), colours.end())
            << expected[0] << "," << expected[1] << "," << expected[2];

    std::array<KDHISTOGRAMBOX, kKdMaxBoxes> again{};
    ASSERT_EQ(KDDivideHistogram(data, again.data(), 4), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(std::memcmp(&again[static_cast<size_t>(i)], &boxes[static_cast<size_t>(i)],
                              sizeof(KDHISTOGRAMBOX)),
                  0);
}

TEST_F(Histogram, FewerBoxesThanWantedWhenBinsRunOut) {
    EXPECT_EQ(KDDivideHistogram(data, boxes.data(), 8), 0); // empty
    Add(1, 2, 3, 10);
    Add(200, 2, 3, 10);
    // Red 1 and red 200 fall in levels 0 and 12. Only two bins are filled, so two boxes is the
    // most that eight can yield.
    EXPECT_EQ(KDDivideHistogram(data, boxes.data(), 8), 2);
    EXPECT_EQ(KDDivideHistogram(data, boxes.data(), 0), 0);
    EXPECT_EQ(KDDivideHistogram(data, boxes.data(), 1), 1);
    EXPECT_EQ(boxes[0].count, 20u);
}

} // namespace
