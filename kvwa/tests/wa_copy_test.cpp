/*
 * Tests rectangle copies between images: clipping, answers for bad arguments, combination codes,
 * and overlapping copies within one image. Small cases have results worked out by hand, while the
 * overlap and random tests run a pixel model on a duplicate of the destination and compare the two
 * images. An answer of 1 means the arguments were accepted, even when clipping leaves nothing to
 * copy.
 */
#include "copy_model.h"

#include <kvwa/kvwa.h>

#include <gtest/gtest.h>

#include <climits>
#include <ostream>

using namespace KvWA2000;
using namespace kvwa_test;

namespace {

void Fill(WA &wa, unsigned short value) {
    auto access = wa.GetAccess();
    for (int y = 0; y < wa.GetH(); ++y)
        for (int x = 0; x < wa.GetW(); ++x)
            access->SetPixel(x, y, value, value, value);
}

// Looks at the first channel only, which is enough because Fill gives all three the same value.
int CountValue(const WA &wa, unsigned short value) {
    int count = 0;
    auto reader = wa.GetReadAccess();
    for (int y = 0; y < wa.GetH(); ++y)
        for (int x = 0; x < wa.GetW(); ++x) {
            unsigned short c = 0;
            reader->GetPixel(x, y, &c, nullptr, nullptr);
            count += c == value;
        }
    return count;
}

TEST(RectCopy, ClipsToTheSource) {
    WA src(WA_GRAY, 100, 100), dst(WA_GRAY, 100, 100);
    Fill(src, 5);
    // Of the 10 x 10 pixels asked for, only columns and rows 95 to 99 exist in the source, which
    // leaves 5 x 5 = 25.
    EXPECT_EQ(ReadWriteWA::Copy(&dst, POINT{0, 0}, &src, POINT{95, 95}, 10, 10, 12), 1);
    EXPECT_EQ(CountValue(dst, 5), 25);
    WA untouched(WA_GRAY, 100, 100);
    // A source point wholly outside still answers 1 and must leave the destination as it was.
    EXPECT_EQ(ReadWriteWA::Copy(&untouched, POINT{0, 0}, &src, POINT{200, 200}, 10, 10, 12), 1);
    EXPECT_EQ(CountValue(untouched, 5), 0);
}

TEST(RectCopy, NegativeDestinationTakesTheSourceFromTheMatchingOffset) {
    WA src(WA_16GRAY, 20, 20), dst(WA_16GRAY, 20, 20);
    auto writer = src.GetAccess();
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            writer->SetPixel(x, y, static_cast<unsigned short>(y * 20 + x), 0, 0);
    // Clipping three columns and rows off the destination moves the source start by the same
    // amount, so destination (0, 0) gets source (3, 3), whose value is 63.
    POINT dstPoint{-3, -3}, srcPoint{0, 0};
    EXPECT_EQ(ReadWriteWA::Copy(dst, &dstPoint, src, &srcPoint, 20, 20, 12), 1);
    auto reader = dst.GetReadAccess();
    unsigned short c = 0;
    reader->GetPixel(0, 0, &c, nullptr, nullptr);
    EXPECT_EQ(c, 3 * 20 + 3);
    reader->GetPixel(16, 16, &c, nullptr, nullptr);
    EXPECT_EQ(c, 19 * 20 + 19);
    // 17 x 17 pixels are copied. The only source pixel with value 0 is (0, 0), which is clipped
    // away, so the zeros counted are exactly the pixels not written.
    EXPECT_EQ(CountValue(dst, 0), 20 * 20 - 17 * 17);
}

TEST(RectCopy, EmptySizesAndTypeMismatchesAnswerZero) {
    WA indexed(WA_8BIT, 4, 4), gray(WA_GRAY, 4, 4);
    EXPECT_EQ(ReadWriteWA::Copy(&indexed, POINT{}, &gray, POINT{}, 4, 4, 12), 0);
    EXPECT_EQ(ReadWriteWA::Copy(&gray, POINT{}, &gray, POINT{}, 0, 4, 12), 0);
    EXPECT_EQ(ReadWriteWA::Copy(&gray, POINT{}, &gray, POINT{}, 4, -1, 12), 0);
    EXPECT_EQ(ReadWriteWA::Copy(nullptr, POINT{}, &gray, POINT{}, 4, 4, 12), 0);
    // With two valid images and sizes, the missing points alone make the answer 0.
    EXPECT_EQ(ReadWriteWA::Copy(gray, nullptr, gray, nullptr, 4, 4, 12), 0);
}

struct BitOpCase {
    int code;
    unsigned char expected;
};

void PrintTo(const BitOpCase &c, std::ostream *os) {
    *os << "code" << c.code;
}

class RectCopyOneBitCodes : public testing::TestWithParam<BitOpCase> {};

TEST_P(RectCopyOneBitCodes, CombineSourceAndDestinationBits) {
    WA src(WA_1BIT, 4, 1), dst(WA_1BIT, 4, 1);
    src.GetAccess()->GetWriteRow(0)[0] = 0xC0; // 1100
    dst.GetAccess()->GetWriteRow(0)[0] = 0xA0; // 1010
    EXPECT_EQ(ReadWriteWA::Copy(&dst, POINT{}, &src, POINT{}, 4, 1, GetParam().code), 1);
    // Four pixels fill the top half of the byte, so each expected value is the code shifted left
    // by 4. The mask drops the bits past the image width.
    EXPECT_EQ(dst.GetReadAccess()->GetReadRow(0)[0] & 0xF0, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(All, RectCopyOneBitCodes,
                         testing::Values(BitOpCase{12, 0xC0}, BitOpCase{14, 0xE0}, BitOpCase{8, 0x80},
                                         BitOpCase{6, 0x60}, BitOpCase{2, 0x20}, BitOpCase{10, 0xA0}));

TEST(RectCopy, UnalignedBitRunsLeaveTheBitsAroundThemAlone) {
    WA src(WA_1BIT, 32, 1), dst(WA_1BIT, 32, 1);
    std::fill_n(src.GetAccess()->GetWriteRow(0), 4, 0x00);
    std::fill_n(dst.GetAccess()->GetWriteRow(0), 4, 0xFF);
    ReadWriteWA::Copy(&dst, POINT{6, 0}, &src, POINT{3, 0}, 11, 1, 12);
    auto reader = dst.GetReadAccess();
    for (int x = 0; x < 32; ++x) {
        unsigned short bit = 0;
        reader->GetPixel(x, 0, &bit, nullptr, nullptr);
        // Zeros are copied into a row of ones, so the zeros mark exactly the 11 written pixels, 6
        // to 16.
        EXPECT_EQ(bit, x >= 6 && x < 17 ? 0 : 1) << x;
    }
}

TEST(RectCopy, NibblesFromAnOddSourceLandInTheRightHalves) {
    WA src(WA_4BIT, 8, 1), dst(WA_4BIT, 8, 1);
    unsigned char *s = src.GetAccess()->GetWriteRow(0);
    s[0] = 0x12;
    s[1] = 0x34;
    s[2] = 0x56;
    std::fill_n(dst.GetAccess()->GetWriteRow(0), 4, 0xEE);
    // Code 0 would clear one-bit pixels, but 4-bit images ignore the code and are copied. Source
    // pixels 1 to 3 hold 2, 3 and 4, and the low half of the last byte keeps its old E.
    ReadWriteWA::Copy(&dst, POINT{2, 0}, &src, POINT{1, 0}, 3, 1, 0);
    const unsigned char *d = dst.GetReadAccess()->GetReadRow(0);
    EXPECT_EQ(d[0], 0xEE);
    EXPECT_EQ(d[1], 0x23);
    EXPECT_EQ(d[2], 0x4E);
}

TEST(RectCopy, EightBitCodesApplyPerBitAndWideTypesIgnoreTheCode) {
    WA src(WA_8BIT, 1, 1), dst(WA_8BIT, 1, 1);
    src.GetAccess()->SetPixel(0, 0, 0x0F, 0, 0);
    dst.GetAccess()->SetPixel(0, 0, 0x30, 0, 0);
    // Code 14 is an or of the bits: 0x0F with 0x30 gives 0x3F.
    ReadWriteWA::Copy(&dst, POINT{}, &src, POINT{}, 1, 1, 14);
    EXPECT_EQ(dst.GetReadAccess()->GetReadRow(0)[0], 0x3F);

    WA rgbSrc(WA_RGB, 1, 1), rgbDst(WA_RGB, 1, 1);
    rgbSrc.GetAccess()->SetPixel(0, 0, 1, 2, 3);
    ReadWriteWA::Copy(&rgbDst, POINT{}, &rgbSrc, POINT{}, 1, 1, 0);
    EXPECT_EQ(FirstDifference(rgbSrc, rgbDst), -1);
}

TEST(RectCopy, OverlappingRectanglesInOneImageCopyAsIfTheSourceWasReadFirst) {
    for (int type : kAllTypes) {
        // The shifts move the rectangle both ways. 300 and -257 rows carry pixels across the
        // 256-row bands, and 300 also pushes most of the rectangle off the bottom: it starts at
        // row 580 of 600, so 20 rows remain. A shift of -5 starts at column -1 and clips on the
        // left.
        for (POINT shift :
             {POINT{3, 2}, POINT{-3, -2}, POINT{5, 0}, POINT{-5, 0}, POINT{0, 300}, POINT{1, -257}}) {
            std::mt19937 random(static_cast<unsigned>(type * 31 + shift.x * 7 + shift.y));
            WA wa(type, 40, 600);
            FillRandom(wa, random);
            // The model reads from snapshot and writes to expected, so it never meets a pixel it
            // has already replaced. Both must be taken before the copy changes wa.
            WA expected(wa), snapshot(wa);
            const POINT from{4, 280};
            const POINT to{from.x + shift.x, from.y + shift.y};
            ModelCopy(expected, to, snapshot, from, 30, 300, 12);
            EXPECT_EQ(ReadWriteWA::Copy(&wa, to, &wa, from, 30, 300, 12), 1);
            EXPECT_EQ(FirstDifference(wa, expected), -1) << type << " " << shift.x << "," << shift.y;
        }
    }
}

TEST(RectCopyProperty, MatchesThePixelModelOnRandomRectangles) {
    std::mt19937 random(20261216);
    // Together with the INT_MAX sizes below, these make sums such as point plus size exceed the
    // range of int, which clipping has to survive.
    const int extremes[] = {INT_MIN, INT_MIN + 1, -1, 0, INT_MAX - 1, INT_MAX};
    auto coordinate = [&](int size) {
        if (random() % 8 == 0)
            return extremes[random() % std::size(extremes)];
        // Spans -(size + 10) to size + 9, so rectangles start before, inside and past the image.
        // For size 40 that is -50 to 49.
        return static_cast<int>(random() % (2 * size + 20)) - size - 10;
    };
    for (int round = 0; round < 400; ++round) {
        const int type = kAllTypes[round % std::size(kAllTypes)];
        // Destinations of up to 300 rows can reach into a second band.
        WA src(type, 1 + random() % 70, 1 + random() % 40), dst(type, 1 + random() % 70, 1 + random() % 300);
        FillRandom(src, random);
        FillRandom(dst, random);
        WA expected(dst);
        const POINT dstPoint{coordinate(dst.GetW()), coordinate(dst.GetH())};
        const POINT srcPoint{coordinate(src.GetW()), coordinate(src.GetH())};
        const int width = random() % 10 == 0 ? INT_MAX : static_cast<int>(random() % 90) - 5;
        const int height = random() % 10 == 0 ? INT_MAX : static_cast<int>(random() % 60) - 5;
        const int code = static_cast<int>(random() % 16);
        // The model works on a duplicate of dst made before the real copy, and its answer has to
        // match as well as its pixels.
        const int answer = ModelCopy(expected, dstPoint, src, srcPoint, width, height, code);
        ASSERT_EQ(ReadWriteWA::Copy(&dst, dstPoint, &src, srcPoint, width, height, code), answer);
        ASSERT_EQ(FirstDifference(dst, expected), -1)
            << "type " << type << " dst " << dstPoint.x << "," << dstPoint.y << " src " << srcPoint.x << ","
            << srcPoint.y << " size " << width << "x" << height << " code " << code;
    }
}

} // namespace
