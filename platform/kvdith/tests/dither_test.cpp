/*
 * Checks the row dithering calls from the outside: which formats are accepted, what palettes are
 * filled in, and which output bytes given source rows produce. Most tests open a handle with
 * KDInitRowDithering, pass rows to KDDitherNextRow and close it with KDEndRowDithering. Colour
 * rows hold three bytes a pixel, blue first, and each indexed output pixel takes one byte.
 */
#include <gtest/gtest.h>
#include <kvdith/dither.h>
#include <vector>

struct FormatCase {
    int model;
    unsigned long colours;
    unsigned long flags;
    int accepted;
};

// The cases pair near neighbours. Under flags 5, 216 colours pass and 100 do not; with 216
// colours, adding 16 to the flags passes and adding 24 does not.
TEST(KvdithDither, FormatChecks) {
    const FormatCase cases[] = {
        {0, 2, 0, 1},        {0, 256, 2, 1},      {0, 257, 0, 0},     {1, 16777216, 1, 1}, {1, 300, 1, 0},
        {1, 216, 5 + 16, 1}, {1, 100, 5, 0},      {1, 235, 7 + 8, 1}, {1, 8, 7, 0},        {1, 16, 3, 1},
        {0, 16, 5, 0},       {1, 216, 5 + 24, 0}, {1, 16, 4, 0},
    };
    for (const FormatCase &c : cases)
        EXPECT_EQ(KDCheckRowFormat(c.model, c.colours, c.flags), c.accepted) << c.colours << " " << c.flags;
}

TEST(KvdithDither, PalettesAreFilledForTheirFormats) {
    // The palette belongs to the test, so its entries can be read after the handle is closed.
    KDLOGPALETTE palette;
    KDHANDLE h = KDInitRowDithering(1, 216, 5, 0, &palette, 0, 0, 0, 3, 0);
    ASSERT_NE(h, nullptr);
    KDEndRowDithering(h);
    EXPECT_EQ(palette.palNumEntries, 216);
    // Entry 215 is the last corner, 5 * 36 + 5 * 6 + 5, so its red is 5 * 51 = 255.
    EXPECT_EQ(palette.palPalEntry[215].peRed, 255);
    h = KDInitRowDithering(0, 4, 0, 0, &palette, 0, 0, 0, 3, 0);
    KDEndRowDithering(h);
    EXPECT_EQ(palette.palNumEntries, 4);
    // Four grey levels lie 85 apart: (255 + 1) / 3 = 85.
    EXPECT_EQ(palette.palPalEntry[1].peGreen, 85);
    // The image-palette and optimised kinds need a palette to dither to.
    EXPECT_EQ(KDInitRowDithering(1, 256, 7, 0, nullptr, 0, 0, 0, 3, 0), nullptr);
}

TEST(KvdithDither, MethodsKeepTheAverageOfAFlatGrey) {
    // A flat 50% grey in two levels: none gives one level, the others mix both about evenly.
    const std::vector<BYTE> source(64, 128);
    for (unsigned long method : {0ul, 1ul, 2ul}) {
        // The method sits above the low three bits of the flags, hence the factor 8. The 63 is one
        // less than the 64 pixels of a row.
        KDHANDLE h = KDInitRowDithering(0, 2, 0 + method * 8, 0, nullptr, 0, 0, 0, 63, 0);
        ASSERT_NE(h, nullptr);
        long sum = 0;
        std::vector<BYTE> out(64);
        for (int row = 0; row < 8; ++row) {
            KDDitherNextRow(source.data(), out.data(), h);
            for (BYTE b : out)
                sum += b;
        }
        KDEndRowDithering(h);
        // Eight rows of 64 pixels make 512 outputs of 0 or 1. Without dithering 128 goes to level
        // 1 everywhere, giving 512; an even mix gives about 256, with 16 allowed either way.
        if (method == 0)
            EXPECT_EQ(sum, 512) << method;
        else
            EXPECT_NEAR(sum, 256, 16) << method;
    }
}

TEST(KvdithDither, DirectColourQuantisesChannels) {
    const BYTE source[3] = {0x17, 0x80, 0xFF};
    BYTE out[3];
    KDHANDLE h = KDInitRowDithering(1, 32768, 1, 0, nullptr, 0, 0, 0, 0, 0);
    KDDitherNextRow(source, out, h);
    KDEndRowDithering(h);
    // 32768 colours leave five bits a channel, and the top bits are repeated below them. 0x17
    // keeps 0x10, whose shifted copy is 0; 0x80 becomes 0x80 | 0x04 = 0x84.
    EXPECT_EQ(out[0], 0x10 | 0x10 >> 5);
    EXPECT_EQ(out[1], 0x84);
    EXPECT_EQ(out[2], 0xFF);
}

TEST(KvdithDither, GreyLevelsTakeColourRowsThroughTheirAverage) {
    EXPECT_EQ(KDCheckRowFormat(1, 2, 0), 1);
    // (10 + 20 + 31 + 1) / 3 = 20 and (100 + 200 + 255 + 1) / 3 = 185 of two levels.
    const BYTE source[6] = {10, 20, 31, 100, 200, 255};
    BYTE out[2];
    KDHANDLE h = KDInitRowDithering(1, 2, 0, nullptr, nullptr, 0, 0, 0, 1, 0);
    ASSERT_NE(h, nullptr);
    KDDitherNextRow(source, out, h);
    KDEndRowDithering(h);
    EXPECT_EQ(out[0], 0);
    EXPECT_EQ(out[1], 1);
}

TEST(KvdithDither, UniformEightColoursAreTheCubeCorners) {
    EXPECT_EQ(KDCheckRowFormat(1, 8, 5), 1);
    KDLOGPALETTE palette;
    KDHANDLE h = KDInitRowDithering(1, 8, 5, nullptr, &palette, 0, 0, 0, 1, 0);
    ASSERT_NE(h, nullptr);
    // Blue, green, red: pure red and cyan.
    const BYTE source[6] = {10, 0, 250, 200, 220, 5};
    BYTE out[2];
    KDDitherNextRow(source, out, h);
    KDEndRowDithering(h);
    ASSERT_EQ(palette.palNumEntries, 8);
    // Pixel one has only red high, so its index is 4. Pixel two has green and blue high, so its
    // index is 2 + 1 = 3.
    EXPECT_EQ(out[0], 4);
    EXPECT_EQ(out[1], 3);
    EXPECT_EQ(palette.palPalEntry[4].peRed, 255);
    EXPECT_EQ(palette.palPalEntry[4].peBlue, 0);
    EXPECT_EQ(palette.palPalEntry[3].peGreen, 255);
    EXPECT_EQ(palette.palPalEntry[3].peBlue, 255);
}

TEST(KvdithDither, OptimisedPalettesAreSearchedOverTheirOfferedEntriesOnly) {
    // Sixteen colours asked for, three offered: the zeroed rest is never chosen.
    KDLOGPALETTE palette{};
    // Here the palette is input: palNumEntries has to be set before the handle is opened, as it
    // bounds the search.
    palette.palNumEntries = 3;
    palette.palPalEntry[0] = {200, 30, 30, 0};
    palette.palPalEntry[1] = {30, 200, 30, 0};
    palette.palPalEntry[2] = {30, 30, 200, 0};
    KDHANDLE h = KDInitRowDithering(1, 16, 7 + 8, nullptr, &palette, 0, 0, 0, 63, 0);
    ASSERT_NE(h, nullptr);
    // Black equals the zeroed entries exactly, so a search running past the third entry would find
    // a perfect match there and fail the test.
    const std::vector<BYTE> source(64 * 3, 0); // black, far from all three
    std::vector<BYTE> out(64);
    for (int row = 0; row < 4; ++row) {
        KDDitherNextRow(source.data(), out.data(), h);
        for (BYTE index : out)
            EXPECT_LT(index, 3);
    }
    KDEndRowDithering(h);
}
