/*
 * Converts small DIBs with DIBToWA and compares samples, palette entries and work area types with
 * the bytes that went in. FromDib builds the block and holds the result, while SampleAt and
 * ColourAt read it back. Row 0 of a work area is the bottom row, and colour samples lie in blue,
 * green, red order, which the expected values rely on. Input that cannot be converted has to give
 * a null pointer.
 */
#include <gtest/gtest.h>

#include <vector>

#include "../picture_fixtures.h"
#include "lacewyn/picture/dib_to_wa.h"

namespace lacewyn {

namespace {

// Takes ownership of the converted work area, so the tests need no release of their own. A failed
// conversion shows up as an empty holder, hence the ASSERT_TRUE before each use.
OwnedWorkArea FromDib(const DibSpec &dib) {
    return OwnedWorkArea(DIBToWA(BuildDib(dib)));
}

// Entry i has all three channels equal to i, the one table that the tests expect to turn an 8-bit
// DIB into WA_GRAY.
std::vector<RGBQUAD> GreyRamp() {
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = {static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    return table;
}

struct Rgb {
    uint32_t r, g, b;
    bool operator==(const Rgb &) const = default;
};

// Channel 2 holds red and channel 0 blue, so the order is reversed here to let the tests write
// colours as red, green, blue.
Rgb ColourAt(const KvWA2000::ReadWA &wa, int x, int y) {
    return {SampleAt(wa, x, y, 2), SampleAt(wa, x, y, 1), SampleAt(wa, x, y, 0)};
}

// The leftmost pixel is the highest bit. Pixel 9 is therefore the second-highest bit of the second
// byte, which is set in both rows.
TEST(DibToWa, OneBitKeepsItsBits) {
    DibSpec dib = DibSpec(10, 2, 1);
    dib.table = {{0, 0, 0, 0}, {255, 255, 255, 0}};
    dib.rows = {{0b10100000, 0b01000000}, {0xFF, 0xC0}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_1BIT);
    EXPECT_EQ(SampleAt(*wa, 0, 0), 1u);
    EXPECT_EQ(SampleAt(*wa, 1, 0), 0u);
    EXPECT_EQ(SampleAt(*wa, 9, 0), 1u);
    EXPECT_EQ(SampleAt(*wa, 9, 1), 1u);
}

// The high nibble comes first: 0xC3 gives 12 and 3, and 0x50 gives 5 with its low nibble unused.
// An RGBQUAD starts with blue, so {30, 20, 10} must read back as red 10.
TEST(DibToWa, FourBitKeepsNibblesAndPalette) {
    DibSpec dib = DibSpec(3, 1, 4);
    dib.table.resize(16);
    dib.table[12] = {30, 20, 10, 0};
    dib.rows = {{0xC3, 0x50}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_4BIT);
    EXPECT_EQ(SampleAt(*wa, 0, 0), 12u);
    EXPECT_EQ(SampleAt(*wa, 1, 0), 3u);
    EXPECT_EQ(SampleAt(*wa, 2, 0), 5u);
    PALETTEENTRY entry{};
    ASSERT_EQ(wa->GetPaletteEntries(12, 1, &entry), 1);
    EXPECT_EQ(entry.peRed, 10);
    EXPECT_EQ(entry.peGreen, 20);
    EXPECT_EQ(entry.peBlue, 30);
}

TEST(DibToWa, PerfectGreyRampBecomesGrey) {
    DibSpec dib = DibSpec(2, 1, 8).Table(GreyRamp());
    dib.rows = {{7, 200}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_GRAY);
    EXPECT_EQ(SampleAt(*wa, 1, 0), 200u);
}

TEST(DibToWa, OneEntryOffTheRampKeepsThePalette) {
    DibSpec dib = DibSpec(2, 1, 8).Table(GreyRamp());
    // A single channel one step off is enough to lose WA_GRAY, because the indexes would no longer
    // equal the brightness.
    dib.table[77].rgbGreen = 78;
    dib.rows = {{77, 3}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_8BIT);
    PALETTEENTRY entry{};
    wa->GetPaletteEntries(77, 1, &entry);
    EXPECT_EQ(entry.peGreen, 78);
    EXPECT_EQ(SampleAt(*wa, 0, 0), 77u);
}

// Only entries 0 and 1 exist in the DIB, so entry 2 must read as black and not as the pixel bytes
// that follow the table.
TEST(DibToWa, ShortTableFromColoursUsedLeavesTheRestBlack) {
    DibSpec dib = DibSpec(1, 1, 8).ColoursUsed(2);
    dib.table = {{1, 2, 3, 0}, {4, 5, 6, 0}};
    dib.rows = {{1}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_8BIT);
    PALETTEENTRY entries[3]{};
    wa->GetPaletteEntries(0, 3, entries);
    EXPECT_EQ(entries[1].peRed, 6);
    EXPECT_EQ(entries[2].peRed, 0);
}

// The low byte comes first. The bytes are promoted to int before the shift, so the high byte is
// not lost.
uint16_t Le16Value(const std::vector<uint8_t> &row, int x) {
    return static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
}

// Without masks a 16-bit pixel is read as 5-5-5. Each field is shifted left by 3 and its low bits
// stay zero, so 31 becomes 248 and not 255.
TEST(DibToWa, FiveFiveFiveSpreadsEachFieldToEightBits) {
    DibSpec dib = DibSpec(2, 1, 16);
    const uint16_t pixel = (31 << 10) | (16 << 5) | 1; // red 31, green 16, blue 1
    dib.rows = {{static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8), 0, 0}};
    ASSERT_EQ(Le16Value(dib.rows[0], 0), pixel);
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_RGB);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{248, 128, 8}));
    EXPECT_EQ(ColourAt(*wa, 1, 0), (Rgb{0, 0, 0}));
}

// Green has six bits here and moves up by 2, while red and blue move by 3: 21, 45 and 9 become
// 168, 180 and 72.
TEST(DibToWa, FiveSixFiveMasksShiftEachField) {
    DibSpec dib = DibSpec(1, 1, 16).Compression(3);
    dib.masks = {0xF800, 0x07E0, 0x001F};
    const uint16_t pixel = (21 << 11) | (45 << 5) | 9;
    dib.rows = {{static_cast<uint8_t>(pixel), static_cast<uint8_t>(pixel >> 8)}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{21 << 3, 45 << 2, 9 << 3}));
}

TEST(DibToWa, TwentyFourBitsCopyRowsBottomUp) {
    DibSpec dib = DibSpec(2, 2, 24);
    dib.rows = {{1, 2, 3, 4, 5, 6}, {7, 8, 9, 10, 11, 12}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 1, 0), (Rgb{6, 5, 4}));
    EXPECT_EQ(ColourAt(*wa, 0, 1), (Rgb{9, 8, 7}));
}

// The second stored row is the bottom one, so it has to arrive as row 0 of the work area.
TEST(DibToWa, TopDownRowsAreTurnedOver) {
    DibSpec dib = DibSpec(1, -2, 24);
    dib.rows = {{1, 2, 3}, {7, 8, 9}}; // stored top row first
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{9, 8, 7}));
    EXPECT_EQ(ColourAt(*wa, 0, 1), (Rgb{3, 2, 1}));
}

TEST(DibToWa, ThirtyTwoBitsDropTheFourthByte) {
    DibSpec dib = DibSpec(2, 1, 32);
    dib.rows = {{10, 20, 30, 99, 40, 50, 60, 77}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{30, 20, 10}));
    EXPECT_EQ(ColourAt(*wa, 1, 0), (Rgb{60, 50, 40}));
}

// These masks reverse the usual blue-first order, so a converter that ignored them would return
// 30, 20, 10.
TEST(DibToWa, ThirtyTwoBitMasksAreApplied) {
    DibSpec dib = DibSpec(1, 1, 32).Compression(3);
    dib.masks = {0x000000FF, 0x0000FF00, 0x00FF0000}; // red in the first byte
    dib.rows = {{10, 20, 30, 99}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{10, 20, 30}));
}

// An empty mask has no lowest bit to shift by. Its channel must come out as 0 even though every
// pixel bit is set.
TEST(DibToWa, ZeroMaskGivesZero) {
    DibSpec dib = DibSpec(1, 1, 16).Compression(3);
    dib.masks = {0xF800, 0, 0x001F};
    dib.rows = {{0xFF, 0xFF}};
    OwnedWorkArea wa = FromDib(dib);
    ASSERT_TRUE(wa);
    EXPECT_EQ(ColourAt(*wa, 0, 0), (Rgb{248, 0, 248}));
}

TEST(DibToWa, BadDibsComeBackNull) {
    const std::vector<std::vector<uint8_t>> oneRow = {std::vector<uint8_t>(4)};
    // The compression and colour count cases carry a full table and a row, so a lack of data is
    // not what rejects them. A width of 2^30 passes 32 bits when multiplied by 24. At 1 bit it
    // fits, but asks for 134217728 bytes a row, far more than the block holds.
    const DibSpec bad[] = {
        DibSpec(1, 1, 24).HeaderSize(39),
        DibSpec(1, 1, 8).Compression(1).Table(GreyRamp()).Rows(oneRow),
        DibSpec(1, 1, 8).ColoursUsed(300).Table(GreyRamp()).Rows(oneRow),
        DibSpec(1, 5, 24).Rows(oneRow),
        DibSpec(0x40000000, 1, 24).Rows({{1, 2, 3}}),
        DibSpec(0x40000000, 1, 1).Rows({{1, 2, 3}}),
    };
    for (const DibSpec &dib : bad)
        EXPECT_EQ(DIBToWA(BuildDib(dib)), nullptr);
    EXPECT_EQ(DIBToWA({}), nullptr);
}

} // namespace

} // namespace lacewyn
