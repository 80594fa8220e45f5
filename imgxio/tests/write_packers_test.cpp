/*
 * Checks the two decisions behind a written row, then the bytes that result. Table-driven tests
 * pin which packer ChoosePacker picks and which colour type and depth ChooseWrittenLayout settles
 * on. The tests in between run single packers through the Pack helper on rows short enough to work
 * out by hand.
 */
#include "../src/palette.h"
#include "../src/write_packers.h"
#include "../src/writer_choice.h"

#include <gtest/gtest.h>

#include <vector>

namespace imgxio {
namespace {

// Several rows differ in one argument, to show what it decides: 24 to 24 gives BgrToRgb with k
// false and Copy with k true, and adding a to the latter gives BgrAlphaToBgra.
TEST(WritePackers, ChoiceFollowsTheTable) {
    struct Case {
        int s, t;
        bool a, p, k;
        Packer expected;
    } cases[] = {
        {1, 1, false, false, false, Packer::Copy},
        {1, 4, false, false, false, Packer::Bits1ToNibbles},
        {1, 4, false, true, false, Packer::Bits1ToFourPlanes},
        {1, 8, false, false, false, Packer::Bits1ToBytes},
        {4, 4, false, true, false, Packer::Nibbles4ToBitPlanes},
        {4, 8, false, false, false, Packer::Nibbles4ToMappedBytes},
        {8, 24, false, false, false, Packer::Index8ToRgb},
        {24, 24, false, false, false, Packer::BgrToRgb},
        {24, 24, false, false, true, Packer::Copy},
        {24, 24, true, false, true, Packer::BgrAlphaToBgra},
        {24, 24, true, true, false, Packer::BgrAlphaToRgbaPlanes},
        {48, 48, true, false, false, Packer::Bgr48AlphaToRgba64},
        {8, 8, true, false, false, Packer::GreyAlphaPairs},
        {16, 16, true, false, false, Packer::Grey16AlphaPairs},
        {8, 8, false, false, false, Packer::Copy},
        {16, 48, false, false, false, Packer::Grey16ToRgb48},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ChoosePacker(c.s, c.t, c.a, c.p, c.k), c.expected) << c.s << "->" << c.t;
}

std::vector<uint8_t> Pack(Packer packer, const std::vector<uint8_t> &source, size_t width, size_t stride,
                          size_t destinationBytes, size_t alphaOffset = 0, const uint8_t *palette = nullptr) {
    std::vector<uint8_t> src(source);
    // Pads the source with zeros to at least 64 bytes past the alpha offset, so a packer that
    // reads ahead of these tiny rows stays inside the buffer.
    src.resize(std::max(src.size(), alphaOffset + 64), 0);
    // 0xEE marks bytes that the packer did not write, which makes gaps and short output visible in
    // the expected vectors.
    std::vector<uint8_t> dst(destinationBytes, 0xEE);
    WriteRowContext c;
    c.width = width, c.planeStride = stride, c.source = src.data(), c.destination = dst.data();
    c.palette = palette, c.alphaOffset = alphaOffset;
    PackRow(packer, c);
    return dst;
}

TEST(WritePackers, BgrWithAlphaToABgrWriterGivesFourBytes) {
    // Two pixels, colour then alpha three quarters into the source row (row length 8).
    std::vector<uint8_t> src = {1, 2, 3, 4, 5, 6, 100, 200};
    // The alpha offset is 6, two pixels of three bytes, so 100 and 200 are the alphas. Colour
    // order is kept here and reversed in the second check.
    EXPECT_EQ(Pack(Packer::BgrAlphaToBgra, src, 2, 6, 8, 6),
              (std::vector<uint8_t>{1, 2, 3, 100, 4, 5, 6, 200}));
    EXPECT_EQ(Pack(Packer::BgrAlphaToRgba, src, 2, 6, 8, 6),
              (std::vector<uint8_t>{3, 2, 1, 100, 6, 5, 4, 200}));
}

TEST(WritePackers, BgrToRgbPlanes) {
    // The stride of 3 is one more than the width, so each plane ends in an untouched 0xEE. Red
    // comes first: 3 and 6 are the last bytes of the two source pixels.
    EXPECT_EQ(Pack(Packer::BgrToRgbPlanes, {1, 2, 3, 4, 5, 6}, 2, 3, 9),
              (std::vector<uint8_t>{3, 6, 0xEE, 2, 5, 0xEE, 1, 4, 0xEE}));
}

TEST(WritePackers, OneBitToBytesAndNibbles) {
    // 0xA0 is 1010 0000 in binary, so the first three pixels are 1, 0, 1. As nibbles they are F,
    // 0, F, with a zero filling the last half byte.
    EXPECT_EQ(Pack(Packer::Bits1ToBytes, {0xA0}, 3, 1, 3), (std::vector<uint8_t>{255, 0, 255}));
    EXPECT_EQ(Pack(Packer::Bits1ToNibbles, {0xA0}, 3, 1, 2), (std::vector<uint8_t>{0xF0, 0xF0}));
}

TEST(WritePackers, FourBitPixelsThroughTheMap) {
    uint8_t planes[768] = {};
    for (int i = 0; i < 16; ++i)
        planes[i] = static_cast<uint8_t>(RampRounded(i, 16));
    // The nibbles are 0, 15 and 8, and the fourth lies beyond the width of 3. The ramp maps 8 to 8
    // × 255 / 15 = 136.
    EXPECT_EQ(Pack(Packer::Nibbles4ToMappedBytes, {0x0F, 0x80}, 3, 2, 3, 0, planes),
              (std::vector<uint8_t>{0, 255, 136}));
}

TEST(WriterChoice, MasksAndLayouts) {
    EXPECT_EQ(WriterFormatMask(1), 0x3F1u);
    EXPECT_EQ(WriterFormatMask(2), 0x3F0u);
    EXPECT_EQ(WriterFormatMask(4), 0x3E0u);
    EXPECT_EQ(WriterFormatMask(8), 0x3ECu);
    EXPECT_EQ(WriterFormatMask(16), 0x380u);
    EXPECT_EQ(WriterFormatMask(32), 0x18000u);
    EXPECT_EQ(WriterFormatMask(64), 0x10000u);
    // 3 is the one argument here that is not a power of two, and it yields an empty mask.
    EXPECT_EQ(WriterFormatMask(3), 0u);
    struct Case {
        uint32_t usable;
        int sourceBits, type, bits;
    } cases[] = {
        {0x8000, 16, 0, 16}, {0x10000, 16, 3, 48}, {0x4 | 0x20, 8, 0, 8},
        {0x20, 1, 2, 8},     {0x200, 24, 3, 24},   {0x10 | 0x20, 4, 2, 4},
    };
    for (const Case &c : cases) {
        WrittenLayout layout = ChooseWrittenLayout(c.usable, c.sourceBits);
        EXPECT_TRUE(layout.found);
        EXPECT_EQ(layout.colorType, c.type) << std::hex << c.usable;
        EXPECT_EQ(layout.bits, c.bits) << std::hex << c.usable;
    }
}

} // namespace
} // namespace imgxio
