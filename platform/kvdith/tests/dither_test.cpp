#include <gtest/gtest.h>
#include <kvdith/dither.h>
#include <vector>

struct FormatCase {
    int model;
    unsigned long colours;
    unsigned long flags;
    int accepted;
};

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
    KDLOGPALETTE palette;
    KDHANDLE h = KDInitRowDithering(1, 216, 5, 0, &palette, 0, 0, 0, 3, 0);
    ASSERT_NE(h, nullptr);
    KDEndRowDithering(h);
    EXPECT_EQ(palette.palNumEntries, 216);
    EXPECT_EQ(palette.palPalEntry[215].peRed, 255);
    h = KDInitRowDithering(0, 4, 0, 0, &palette, 0, 0, 0, 3, 0);
    KDEndRowDithering(h);
    EXPECT_EQ(palette.palNumEntries, 4);
    EXPECT_EQ(palette.palPalEntry[1].peGreen, 85);
    // The image-palette and optimised kinds need a palette to dither to.
    EXPECT_EQ(KDInitRowDithering(1, 256, 7, 0, nullptr, 0, 0, 0, 3, 0), nullptr);
}

TEST(KvdithDither, MethodsKeepTheAverageOfAFlatGrey) {
    // A flat 50% grey in two levels: none gives one level, the others mix both about evenly.
    const std::vector<BYTE> source(64, 128);
    for (unsigned long method : {0ul, 1ul, 2ul}) {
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
    EXPECT_EQ(out[0], 0x10 | 0x10 >> 5);
    EXPECT_EQ(out[1], 0x84);
    EXPECT_EQ(out[2], 0xFF);
}
