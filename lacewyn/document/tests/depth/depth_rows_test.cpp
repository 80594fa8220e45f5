/*
 * Checks row unpacking, row packing and the grey lookup against bytes worked out by hand. The
 * colour cases share one loop and one small palette, with the work-area type choosing the
 * decoding. Grey unpacking takes two steps, a lookup built from type and palette and then a row
 * pass that reads through it, so the lookups made early in the grey test also feed its later row
 * checks.
 */
#include <lacewyn/document/depth/depth_rows.h>

#include <kvwa/work_area.h>

#include <gtest/gtest.h>

#include <vector>

namespace lacewyn {
namespace {

const std::vector<PALETTEENTRY> kRowsTestPalette = {
    {0, 0, 0, 0}, {10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}};

struct UnpackCase {
    const char *name;
    int type;
    std::vector<uint8_t> row;
    int width;
    std::vector<uint8_t> bgr;
};

TEST(DepthRows, EveryTypeUnpacksToThreeBytesPerPixel) {
    // In the 1-bit row 0xA0 is 1010 0000 and 0x40 is 0100 0000, so pixels 0, 2 and 9 are white and
    // the last six bits lie beyond the width.
    const UnpackCase cases[] = {
        {"1-bit, most significant bit first, partial last byte",
         WA_1BIT,
         {0xA0, 0x40},
         10,
         {255, 255, 255, 0, 0, 0, 255, 255, 255, 0, 0, 0, 0,   0,   0,
          0,   0,   0,   0, 0, 0, 0,   0,   0,   0, 0, 0, 255, 255, 255}},
        {"4-bit, high nibble first, palette bytes reversed",
         WA_4BIT,
         {0x12, 0x30},
         3,
         {30, 20, 10, 60, 50, 40, 90, 80, 70}},
        {"8-bit palette, bytes reversed", WA_8BIT, {3, 1}, 2, {90, 80, 70, 30, 20, 10}},
        {"8-bit grey, repeated", WA_GRAY, {7, 200}, 2, {7, 7, 7, 200, 200, 200}},
        {"16-bit grey, high byte",
         WA_16GRAY,
         {0x34, 0x12, 0xFF, 0xAB},
         2,
         {0x12, 0x12, 0x12, 0xAB, 0xAB, 0xAB}},
        {"24-bit unchanged", WA_RGB, {1, 2, 3, 4, 5, 6}, 2, {1, 2, 3, 4, 5, 6}},
        {"48-bit, high byte of each channel",
         WA_48RGB,
         {0x01, 0x10, 0x02, 0x20, 0x03, 0x30},
         1,
         {0x10, 0x20, 0x30}},
    };
    for (const UnpackCase &c : cases) {
        // The non-zero fill makes a black pixel that was left unwritten fail the comparison.
        std::vector<uint8_t> out(c.bgr.size(), 0x5A);
        UnpackRowToBgr(c.type, c.row.data(), c.width, kRowsTestPalette, out.data());
        EXPECT_EQ(out, c.bgr) << c.name;
    }
}

TEST(DepthRows, GreyLookupAveragesTheEntryAndRampsTheGreyTypes) {
    const std::vector<PALETTEENTRY> palette = {{10, 20, 31, 0}, {255, 255, 255, 0}, {0, 0, 1, 0}};
    const GreyLookup indexed = MakeGreyLookup(WA_8BIT, palette);
    EXPECT_EQ(indexed[0], 20); // (10 + 20 + 31 + 1) / 3
    EXPECT_EQ(indexed[1], 255);
    EXPECT_EQ(indexed[2], 0);
    EXPECT_EQ(indexed[3], 0); // beyond the palette
    const GreyLookup ramp = MakeGreyLookup(WA_16GRAY, {});
    EXPECT_EQ(ramp[0], 0);
    EXPECT_EQ(ramp[200], 200);
    EXPECT_EQ(GreyOfColour(10, 20, 31), indexed[0]);

    const uint8_t nibbles[] = {0x01, 0x20};
    uint8_t grey[3];
    UnpackRowToGrey(WA_4BIT, nibbles, 3, indexed, grey);
    EXPECT_EQ(grey[0], 20);
    EXPECT_EQ(grey[1], 255);
    EXPECT_EQ(grey[2], 0);
    // Samples are stored low byte first, so the grey comes from 0x40 and 0x80 while 0xFF and 0x00
    // drop out.
    const uint8_t samples[] = {0xFF, 0x40, 0x00, 0x80};
    UnpackRowToGrey(WA_16GRAY, samples, 2, ramp, grey);
    EXPECT_EQ(grey[0], 0x40);
    EXPECT_EQ(grey[1], 0x80);
}

TEST(DepthRows, PackersSetBitsForNonZeroIndicesAndOrNibblesIntoAZeroedRow) {
    const uint8_t indices[] = {0, 2, 0, 1, 0, 0, 0, 0, 5};
    // Starts with every bit set, so the zero bits in 0x50 and 0x80 show that the packer clears
    // what was there.
    uint8_t bits[2] = {0xFF, 0xFF};
    PackRow1(indices, 9, bits);
    EXPECT_EQ(bits[0], 0x50);
    EXPECT_EQ(bits[1], 0x80);

    const uint8_t four[] = {1, 2, 15};
    uint8_t nibbles[2] = {0xEE, 0xEE};
    PackRow4(four, 3, nibbles);
    EXPECT_EQ(nibbles[0], 0x12);
    EXPECT_EQ(nibbles[1], 0xF0);
}

} // namespace
} // namespace lacewyn
