/*
 * Pins the resampler's integer arithmetic to values that can be worked out by hand. Sources are
 * filled from simple formulas, resized either into a new work area by ResampleWA or into a
 * prepared one by ResampleWAInto, and read back sample by sample or as row bytes. Where a quotient
 * is not whole, the expected values are cut, not rounded, so a change of rounding shows up here.
 * The tests share no state.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lacewyn/picture/resample.h"
#include "picture_fixtures.h"

namespace lacewyn {

namespace {

// Passes no callback and a 0 flag. The result is null when the resize is refused, so tests assert
// it before reading samples.
OwnedWorkArea Resampled(const KvWA2000::ReadWA &src, int width, int height, int method) {
    return OwnedWorkArea(ResampleWA(&src, width, height, method, 0, {}, nullptr, nullptr));
}

TEST(Resample, SameSizeWithoutCallbackCopiesExactly) {
    OwnedWorkArea src = MakeWorkArea(WA_RGB, 5, 3);
    // The largest value is 4 × 31 + 2 × 7 + 2 × 3 = 144, so nothing wraps in a byte.
    FillWorkArea(*src, [](int x, int y, int c) { return x * 31 + y * 7 + c * 3; });
    OwnedWorkArea dst = Resampled(*src, 5, 3, RESAMPLE_BILINEAR);
    ASSERT_TRUE(dst);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(RowBytes(*dst, y), RowBytes(*src, y));
}

TEST(Resample, SameSizeWithCallbackReportsEveryRow) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 4, 3);
    FillWorkArea(*src, [](int x, int y, int) { return 10 * y + x; });
    std::vector<std::pair<int, int>> calls;
    // The range equals the three rows, so the reports should run from 1 of 3 to 3 of 3, and the
    // counter should be left at 3.
    int range = 3, counter = 0;
    OwnedWorkArea dst(ResampleWA(
        src.get(), 4, 3, RESAMPLE_BILINEAR, 1,
        [&](int position, int r) {
            calls.emplace_back(position, r);
            return 1;
        },
        &range, &counter));
    ASSERT_TRUE(dst);
    EXPECT_EQ(calls, (std::vector<std::pair<int, int>>{{1, 3}, {2, 3}, {3, 3}}));
    EXPECT_EQ(counter, 3);
    EXPECT_EQ(RowBytes(*dst, 2), RowBytes(*src, 2));
}

TEST(Resample, CallbackIgnoredWithoutTheFlag) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 4, 4);
    int calls = 0;
    // The callback answers 0 where the one above answers 1 to go on. With the flag at 0 it must
    // not be called at all, and the range and counter may be null.
    OwnedWorkArea dst(ResampleWA(
        src.get(), 2, 2, RESAMPLE_BILINEAR, 0,
        [&](int, int) {
            ++calls;
            return 0;
        },
        nullptr, nullptr));
    EXPECT_TRUE(dst);
    EXPECT_EQ(calls, 0);
}

// Sample values that sum linearly, so a window's average is easy to work out by hand.
uint32_t Ramp64(int x, int y, int c) {
    // The remainders keep the sum at 63 + 63 + 2 = 128 or less, so it fits a byte at this picture
    // size. The ramp is linear only inside a 64-pixel tile, so a checked window must not cross a
    // tile edge.
    return x % 64 + y % 64 + c;
}

TEST(Resample, HalvingAveragesAnOddWindowCentredOnTheDoubledPosition) {
    OwnedWorkArea src = MakeWorkArea(WA_RGB, 640, 480);
    FillWorkArea(*src, Ramp64);
    OwnedWorkArea dst = Resampled(*src, 320, 240, RESAMPLE_BILINEAR);
    ASSERT_TRUE(dst);
    struct Case {
        // Target position; the window is centred on twice these values, so 10, 7 looks around
        // source 20, 14.
        int x, y;
        uint32_t red; // channel 2 of B, G, R
    };
    // Window columns 19..21 and rows 13..15: (60 × 3 + 42 × 3) / 9 = 34, plus channel 2.
    // At (0, 5) the window's left column repeats column 0: (3 × 1 + 3 × 30) / 9 = 10 (truncated).
    // At (0, 0) both edges repeat: (3 × 1 + 3 × 1) / 9 = 0.
    // At (319, 239): columns 637..639 are 61..63, rows 477..479 are 29..31: (558 + 270) / 9 = 92.
    for (const Case &c : {Case{10, 7, 36}, Case{0, 5, 12}, Case{0, 0, 2}, Case{319, 239, 94}})
        EXPECT_EQ(SampleAt(*dst, c.x, c.y, 2), c.red) << c.x << ", " << c.y;
    // Same window as the first case without the 2 that channel 2 adds, which shows that channels
    // are averaged separately.
    EXPECT_EQ(SampleAt(*dst, 10, 7, 0), 34u);
}

// The slopes differ, so mixing up x and y changes the result. On a 100 × 100 picture the top
// value, 297, wraps to 41 in a grey byte.
uint32_t TwiceXPlusY(int x, int y, int) {
    return 2 * x + y;
}

TEST(Resample, EnlargingBlendsSixteenthsWithWeightsOverFifteen) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 100, 100);
    FillWorkArea(*src, TwiceXPlusY);
    OwnedWorkArea dst = Resampled(*src, 150, 150, RESAMPLE_BILINEAR);
    ASSERT_TRUE(dst);
    // x = 1: c = 1600 / 150 = 10, so fx = 10 between columns 0 and 1; on row 0 fy = 0:
    // (0 × 75 + 2 × 150) / 225 = 1.
    EXPECT_EQ(SampleAt(*dst, 1, 0), 1u);
    // (1, 1): fx = fy = 10; samples 0, 2, 1, 3 with weights 25, 50, 50, 100: 450 / 225 = 2.
    EXPECT_EQ(SampleAt(*dst, 1, 1), 2u);
    // The last column and row have no right or lower neighbour and repeat the last sample.
    EXPECT_EQ(SampleAt(*dst, 149, 0), 198u);
    // The corner was stored as 41 and stands in for its missing neighbours, so blending four equal
    // samples gives 41 again.
    EXPECT_EQ(SampleAt(*dst, 149, 149), 297u % 256);
}

TEST(Resample, FractionFifteenTakesTheSecondSampleWhole) {
    OwnedWorkArea src = MakeWorkArea(WA_16GRAY, 16, 1);
    // Steps of 1000 need both bytes of a sample, so this covers the wide path as well.
    FillWorkArea(*src, [](int x, int, int) { return 1000u * x; });
    OwnedWorkArea dst = Resampled(*src, 17, 1, RESAMPLE_BILINEAR);
    ASSERT_TRUE(dst);
    EXPECT_EQ(SampleAt(*dst, 1, 0), 1000u); // c = 256 / 17 = 15
    // c = 16 × 256 / 17 = 240, which is column 15 with fraction 0.
    EXPECT_EQ(SampleAt(*dst, 16, 0), 15000u);
}

TEST(Resample, ShrinkingOneWayAndGrowingTheOtherIsBilinear) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 100, 50);
    FillWorkArea(*src, TwiceXPlusY);
    // The width halves while the height doubles. The exact value at the point checked below is
    // 1020 / 225 = 4.53, cut to 4.
    OwnedWorkArea dst = Resampled(*src, 50, 100, RESAMPLE_BILINEAR);
    ASSERT_TRUE(dst);
    // (1, 1): column 2 exactly (c = 32); g = 8, so fy = 8 between rows 0 and 1:
    // (4 × 105 + 5 × 120) / 225 = 4.
    EXPECT_EQ(SampleAt(*dst, 1, 1), 4u);
}

TEST(Resample, BicubicHasNoHalfPixelOffsetAndClamps) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 4, 2);
    // Row 0 is an even ramp that checks the weights; row 1 jumps from 0 to 255 so that the
    // negative weights overshoot at both ends. The height stays 2, leaving only horizontal
    // filtering to check.
    const uint32_t rows[2][4] = {{0, 10, 20, 30}, {0, 0, 255, 255}};
    FillWorkArea(*src, [&](int x, int y, int) { return rows[y][x]; });
    OwnedWorkArea dst = Resampled(*src, 8, 2, RESAMPLE_BICUBIC);
    ASSERT_TRUE(dst);
    // Position 0.5: taps 0, 0, 1, 2 (the first clamped) weigh -0.0625, 0.5625, 0.5625, -0.0625.
    EXPECT_EQ(SampleAt(*dst, 1, 0), 4u); // 5.625 - 1.25
    // Position 1.5 uses all four columns: 5.625 + 11.25 - 1.875 = 15.
    EXPECT_EQ(SampleAt(*dst, 3, 0), 15u);
    EXPECT_EQ(SampleAt(*dst, 7, 0), 30u); // 30.625 with the right edge repeated
    EXPECT_EQ(SampleAt(*dst, 0, 0), 0u);
    EXPECT_EQ(SampleAt(*dst, 1, 1), 0u);   // 255 × -0.0625 clamps to 0
    EXPECT_EQ(SampleAt(*dst, 3, 1), 127u); // 255 × 0.5
    EXPECT_EQ(SampleAt(*dst, 5, 1), 255u); // 255 × 1.0625 clamps to 255
}

TEST(Resample, PalettePictureGoesNearestAndKeepsItsPalette) {
    std::vector<PALETTEENTRY> palette(256);
    for (int i = 0; i < 256; ++i)
        palette[i] = {static_cast<BYTE>(i), static_cast<BYTE>(255 - i), 7, 0};
    OwnedWorkArea src = MakeWorkArea(WA_8BIT, 4, 4, palette.data());
    FillWorkArea(*src, [](int x, int y, int) { return 4 * y + x; });
    // Samples are palette indices, and a blend of two indices could name an unrelated colour.
    // Nearest is therefore expected although bicubic is asked for.
    OwnedWorkArea dst = Resampled(*src, 2, 2, RESAMPLE_BICUBIC);
    ASSERT_TRUE(dst);
    EXPECT_EQ(SampleAt(*dst, 0, 0), 0u);
    EXPECT_EQ(SampleAt(*dst, 1, 0), 2u);
    // Target 1, 1 takes source 2, 2: 4 × 2 + 2 = 10.
    EXPECT_EQ(SampleAt(*dst, 1, 1), 10u);
    std::vector<PALETTEENTRY> kept(256);
    ASSERT_EQ(dst->GetPaletteEntries(0, 256, kept.data()), 256);
    // The entry's three channels are 200, 55 and 7, so swapped channels would be noticed.
    EXPECT_EQ(kept[200].peRed, 200);
    EXPECT_EQ(kept[200].peGreen, 55);
    EXPECT_EQ(kept[200].peBlue, 7);
}

TEST(Resample, OneBitRowOfTenGetsEveryPixelWritten) {
    OwnedWorkArea src = MakeWorkArea(WA_1BIT, 20, 1);
    FillWorkArea(*src, [](int x, int, int) { return x % 3 == 0; });
    // Ten pixels fill one byte and two bits of the next, so the row's incomplete last byte is
    // tested too.
    OwnedWorkArea dst = MakeWorkArea(WA_1BIT, 10, 1);
    FillWorkArea(*dst, [](int, int, int) { return 1; }); // cleared bits must be written too
    int cancelled = 0;
    ASSERT_EQ(ResampleWAInto(dst.get(), src.get(), RESAMPLE_BILINEAR, {}, nullptr, nullptr, &cancelled), 1);
    // Target x reads source 2x: 3 reads 6, a multiple of three, and is set; 4 reads 8 and is
    // clear.
    const uint32_t expected[10] = {1, 0, 0, 1, 0, 0, 1, 0, 0, 1};
    for (int x = 0; x < 10; ++x)
        EXPECT_EQ(SampleAt(*dst, x, 0), expected[x]) << x;
}

TEST(Resample, FourBitNearestWritesBothNibbles) {
    std::vector<PALETTEENTRY> palette(16);
    OwnedWorkArea src = MakeWorkArea(WA_4BIT, 3, 1, palette.data());
    FillWorkArea(*src, [](int x, int, int) { return 5 + x; });
    OwnedWorkArea dst = MakeWorkArea(WA_4BIT, 6, 1, palette.data());
    // No expected value is 15, so a nibble left unwritten stands out.
    FillWorkArea(*dst, [](int, int, int) { return 15; });
    ASSERT_EQ(ResampleWAInto(dst.get(), src.get(), RESAMPLE_NEAREST, {}, nullptr, nullptr, nullptr), 1);
    // Two targets share each source pixel: 2 and 3 both read column 1, which holds 6.
    const uint32_t expected[6] = {5, 5, 6, 6, 7, 7};
    for (int x = 0; x < 6; ++x)
        EXPECT_EQ(SampleAt(*dst, x, 0), expected[x]) << x;
}

TEST(Resample, RefusesWhatItCannotDo) {
    OwnedWorkArea grey = MakeWorkArea(WA_GRAY, 4, 4);
    OwnedWorkArea colour = MakeWorkArea(WA_RGB, 2, 2);
    OwnedWorkArea larger = MakeWorkArea(WA_GRAY, 8, 8);
    // The sizes would allow this reduction; the differing pixel types are what rules it out.
    EXPECT_EQ(ResampleWAInto(colour.get(), grey.get(), RESAMPLE_BILINEAR, {}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ResampleWAInto(nullptr, grey.get(), RESAMPLE_BILINEAR, {}, nullptr, nullptr, nullptr), 0);
    // This method and ResampleBoxReduce can only shrink, and 4 to 8 enlarges.
    EXPECT_EQ(ResampleWAInto(larger.get(), grey.get(), RESAMPLE_BOX_ONLY, {}, nullptr, nullptr, nullptr), 0);
    // 9 is not a known method and is refused rather than replaced by a default.
    EXPECT_EQ(ResampleWAInto(larger.get(), grey.get(), 9, {}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ResampleWAInto(colour.get(), grey.get(), RESAMPLE_DOUBLING, {}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(ResampleBoxReduce(larger.get(), grey.get(), {}, nullptr, nullptr, nullptr), 0);
    // A zero or negative size gives a null result, as does a null source.
    EXPECT_FALSE(Resampled(*grey, 0, 3, RESAMPLE_BILINEAR));
    EXPECT_FALSE(Resampled(*grey, -2, 3, RESAMPLE_BILINEAR));
    EXPECT_FALSE(ResampleWA(nullptr, 3, 3, RESAMPLE_BILINEAR, 0, {}, nullptr, nullptr));
}

TEST(Resample, ReducingWithTheDoublingMethodUsesTheReducer) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 9, 9);
    FillWorkArea(*src, [](int x, int y, int) { return x + y; });
    OwnedWorkArea dst = Resampled(*src, 3, 3, RESAMPLE_DOUBLING);
    ASSERT_TRUE(dst);
    // The ramp is even around the centre, so the nine samples sum to 54 and average 6.
    EXPECT_EQ(SampleAt(*dst, 1, 1), 6u); // window 2..4 around (3, 3)
}

TEST(ProductTable, HoldsProducts) {
    // 225 is also the sum of the four bilinear weights used in the enlarging tests.
    EXPECT_EQ(kProductTable[15][15], 225);
    EXPECT_EQ(kProductTable[7][3], 21);
    EXPECT_EQ(kProductTable[0][9], 0);
}

} // namespace

} // namespace lacewyn
