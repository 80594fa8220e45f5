/*
 * Exercises small picture helpers on hand-computed values: packing colours to and from 16-bit
 * channels, 16.16 fixed point, cutting one rectangle out of another, clearing and averaging 8-bit
 * pictures, and turning a callback's answer around.
 */
#include <lacewyn/picture/wa_helpers.h>

#include <gtest/gtest.h>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

TEST(WaHelpers, ColourValuesThroughSixteenBitChannels) {
    // Red is the low word, green the high word and blue the second argument. Keeping each high
    // byte turns 0xFFFF, 0x8080 and 771 (0x0303) into FF, 80 and 03.
    EXPECT_EQ(lacewyn::Rgb16ToColorRef(0xFFFF | 0x8080u << 16, 257 * 3), 0x0380FFu);
    const lacewyn::Rgb16 wide = lacewyn::ColorRefToRgb16(0x0380FF);
    EXPECT_EQ(wide.red, 65535);
    EXPECT_EQ(wide.green, 0x8080);
    EXPECT_EQ(wide.blue, 771);
}

TEST(WaHelpers, FixedPoint) {
    EXPECT_DOUBLE_EQ(lacewyn::FixedToFloat(0x00018000), 1.5);
    EXPECT_DOUBLE_EQ(lacewyn::FixedToFloat(static_cast<int32_t>(0xFFFF4000)), -0.75);
}

TEST(WaHelpers, SubtractRectGivesFourBands) {
    RECT top, left, right, bottom;
    // The top band takes the full outer width, so the left band must stop at the inner bottom, 8,
    // where the bottom band starts.
    lacewyn::SubtractRect({0, 0, 10, 10}, {2, 3, 6, 8}, &top, &left, &right, &bottom);
    EXPECT_EQ(top.bottom, 3);
    EXPECT_EQ(top.right, 10);
    EXPECT_EQ(left.right, 2);
    EXPECT_EQ(left.bottom, 8);
    EXPECT_EQ(right.left, 6);
    EXPECT_EQ(bottom.top, 8);
    lacewyn::SubtractRect({0, 0, 10, 10}, {-5, -5, 4, 4}, &top, &left, &right, &bottom);
    EXPECT_EQ(top.bottom, 0); // clamped into outer: no top band
    EXPECT_EQ(left.right, 0);
}

TEST(WaHelpers, ClearAndAverageEightBitPictures) {
    Ptr<WA> grey = new WA(8, 4, 3, nullptr, false);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            grey->GetAccess()->GetWriteRow(y)[x] = static_cast<uint8_t>(10 * (x + 1));
    EXPECT_EQ(lacewyn::BoxAverage8(grey.get(), 0, 0, 4, 3, 2, 2), 15);
    EXPECT_EQ(lacewyn::BoxAverage8(grey.get(), 3, 2, 4, 3, 3, 3), 40); // edges repeat
    // The right edge 9 is cut to the width of 4, so only columns 1 to 3 of row 1 become zero.
    ASSERT_TRUE(lacewyn::ClearWARect(grey.get(), {1, 1, 9, 2}));
    auto r = grey->GetReadAccess();
    EXPECT_EQ(r->GetReadRow(1)[0], 10);
    EXPECT_EQ(r->GetReadRow(1)[1], 0);
    EXPECT_EQ(r->GetReadRow(1)[3], 0);
    EXPECT_EQ(r->GetReadRow(0)[1], 20);
    Ptr<WA> colour = new WA(16, 2, 2, nullptr, false);
    EXPECT_FALSE(lacewyn::ClearWARect(colour.get(), {0, 0, 1, 1}));
}

TEST(WaHelpers, StopQueryAnswersTheStop) {
    EXPECT_EQ(lacewyn::StopQuery(nullptr, [](void *, int, int) { return 0; }), 1);
    EXPECT_EQ(lacewyn::StopQuery(nullptr, [](void *, int, int) { return 1; }), 0);
}

} // namespace
