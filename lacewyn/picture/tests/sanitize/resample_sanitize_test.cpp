/*
 * Drives the resampler with sizes whose intermediate products and sums pass 32 bits, and with
 * callbacks that stop it early. Flat white input makes any lost carry or misplaced read visible,
 * since each output sample must be 65535 again.
 */
#include <gtest/gtest.h>

#include "../picture_fixtures.h"
#include "lacewyn/picture/resample.h"

namespace lacewyn {

namespace {

uint32_t White16(int, int, int) {
    return 65535;
}

TEST(ResampleLimits, WideEnlargementKeepsItsPositions) {
    // x × srcW × 16 passes 2^31 here.
    OwnedWorkArea src = MakeWorkArea(WA_16GRAY, 20000, 1);
    FillWorkArea(*src, White16);
    OwnedWorkArea dst(ResampleWA(src.get(), 40000, 1, RESAMPLE_BILINEAR, 0, {}, nullptr, nullptr));
    ASSERT_TRUE(dst);
    for (int x : {0, 1, 20000, 39998, 39999})
        EXPECT_EQ(SampleAt(*dst, x, 0), 65535u) << x;
}

TEST(ResampleLimits, WholePictureToOnePixelKeepsItsSum) {
    // 4001 × 3001 samples of 65535 sum past 2^32.
    OwnedWorkArea src = MakeWorkArea(WA_48RGB, 4000, 3000);
    FillWorkArea(*src, White16);
    OwnedWorkArea dst(ResampleWA(src.get(), 1, 1, RESAMPLE_BILINEAR, 0, {}, nullptr, nullptr));
    ASSERT_TRUE(dst);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(SampleAt(*dst, 0, 0, c), 65535u);
}

// The callback accepts position 1 and refuses position 2, so the counter ends at 2 and no work
// area is returned.
TEST(ResampleLimits, StopOnTheSecondRowGivesNullWithoutALeak) {
    OwnedWorkArea src = MakeWorkArea(WA_RGB, 10, 10);
    int range = 5, counter = 0;
    const OwnedWorkArea dst = ResampleWA(
        src.get(), 5, 5, RESAMPLE_BILINEAR, 1, [](int position, int) { return position < 2 ? 1 : 0; }, &range,
        &counter);
    EXPECT_EQ(dst, nullptr);
    EXPECT_EQ(counter, 2);
}

TEST(ResampleLimits, StopSetsTheCancelledFlag) {
    OwnedWorkArea src = MakeWorkArea(WA_GRAY, 3, 3);
    OwnedWorkArea dst = MakeWorkArea(WA_GRAY, 6, 6);
    int cancelled = 0, counter = 0, range = 6;
    // ResampleWAInto takes the counter before the range, the reverse of ResampleWA. Both are int
    // pointers, so the compiler does not notice a swap.
    EXPECT_EQ(
        ResampleWAInto(
            dst.get(), src.get(), RESAMPLE_BICUBIC, [](int, int) { return 0; }, &counter, &range, &cancelled),
        0);
    EXPECT_EQ(cancelled, 1);
}

} // namespace

} // namespace lacewyn
