/*
 * Checks how pixels are counted into colour bins and how a palette is picked from the fullest
 * ones. The fixture allocates and locks a histogram for each test, and the tests fill its bins
 * through the pixel functions or directly. Expected bins are found with the same index function
 * that takes red, green and blue.
 */
#include <lacewyn/picture/colour_histogram.h>

#include <gtest/gtest.h>

#include <memory>

namespace lacewyn {

namespace {

struct HistogramFixture : testing::Test {
    void SetUp() override { data = KDLockHistogram(handle); }
    // The lock must end before the handle is freed, and the data pointer is not used after that.
    void TearDown() override {
        KDUnlockHistogram(handle);
        KDFreeHistogram(handle);
    }
    KDHISTOGRAM handle = KDAllocDiscardableHistogram();
    KDHISTOGRAMDATA *data = nullptr;
};

// The caller owns the returned reference and must release it. Whole lines are filled, padding
// included.
KvWA2000::WA *Picture(int type, int width, int height, uint8_t value) {
    auto *wa = new KvWA2000::WA(type, width, height, nullptr, true);
    auto access = wa->GetAccess();
    for (int y = 0; y < height; ++y)
        std::fill_n(access->GetWriteRow(y), wa->GetBPLine(), value);
    return wa;
}

TEST_F(HistogramFixture, GreyAndColourPicturesFillTheirBins) {
    for (int ownBins : {0, 1}) {
        // The counts below are absolute, 3 * 2 = 6 and 2 * 2 = 4, so the second round needs empty
        // bins.
        std::fill_n(data->bins, kKdHistogramBins, 0);
        KvWA2000::WA *grey = Picture(WA_GRAY, 3, 2, 0x45);
        KvWA2000::WA *colour = Picture(WA_RGB, 2, 2, 0xA0);
        EXPECT_EQ(ComputeColorHistogram(grey, data, ownBins), 1);
        EXPECT_EQ(ComputeColorHistogram(colour, data, ownBins), 1);
        EXPECT_EQ(data->bins[KDHistogramBin(0x45, 0x45, 0x45)], 6);
        EXPECT_EQ(data->bins[KDHistogramBin(0xA0, 0xA0, 0xA0)], 4);
        EXPECT_EQ(ComputeColorHistogram(colour, nullptr, ownBins), 0);
        grey->Release();
        colour->Release();
    }
}

TEST_F(HistogramFixture, CountersSaturate) {
    data->bins[KDHistogramBin(0, 0, 0x10)] = 0xFFFF;
    // Bytes run blue, green, red. Blue 0x10 lands in bin 256, which is already full and must not
    // wrap to 0.
    const uint8_t row[] = {0x10, 0, 0};
    EXPECT_EQ(AddRowToHistogram4096(row, 1, data), 1);
    EXPECT_EQ(data->bins[256], 0xFFFF);
}

TEST_F(HistogramFixture, PopularColoursTakeTheFullestBinsThenBinZero) {
    data->bins[KDHistogramBin(0x35, 0x80, 0xF0)] = 9;
    data->bins[KDHistogramBin(0x10, 0x20, 0x30)] = 9;
    data->bins[KDHistogramBin(0xFF, 0xFF, 0xFF)] = 4;
    LOGPALETTE palette{};
    PickPopularColors(data, &palette, nullptr, 5);
    EXPECT_EQ(palette.palVersion, 0x300);
    EXPECT_EQ(palette.palNumEntries, 5);
    // Equal counts go to the lower bin first, and colours lose their low four bits: 0x35 becomes
    // 0x30.
    const int expected[5][3] = {
        {0x10, 0x20, 0x30}, {0x30, 0x80, 0xF0}, {0xF0, 0xF0, 0xF0}, {0, 0, 0}, {0, 0, 0}};
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(palette.palPalEntry[i].peRed, expected[i][0]) << i;
        EXPECT_EQ(palette.palPalEntry[i].peGreen, expected[i][1]) << i;
        EXPECT_EQ(palette.palPalEntry[i].peBlue, expected[i][2]) << i;
    }
}

} // namespace

} // namespace lacewyn
