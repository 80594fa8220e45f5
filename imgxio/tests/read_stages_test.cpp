/*
 * Checks how one row of picture data is turned into a sink's row format in up to two stages. A
 * layout goes into ChooseStages, which yields a pair of routine numbers or says that no route
 * exists. Convert looks the routines up and runs them over one shared RowContext: the first fills
 * the intermediate row, the second writes the output. The palette tests cover the step before
 * that, where the colour planes settle the flags that a layout carries.
 */
#include "../src/palette.h"
#include "../src/read_stages.h"

#include <gtest/gtest.h>

#include <vector>

namespace imgxio {
namespace {

// One row of the selection table. The stage numbers count just when expected.possible is true, so
// the 3 in the impossible planar 4-bit case is not compared with anything.
struct StageCase {
    const char *name;
    ReadLayout layout;
    StageChoice expected;
};

// bits, multiPlane, packed, palette, inverted, bgr, alpha, sink format
const StageCase kStageCases[] = {
    {"1-bit packed into 1-bit, inverted", {1, false, true, false, true, false, false, 1}, {true, 0, 1}},
    {"1-bit packed into grey", {1, false, true, false, true, false, false, 8}, {true, 2, 2}},
    {"1-bit packed into 4-bit", {1, false, true, false, false, false, false, 2}, {true, 7, 0}},
    {"1-bit bytes into 1-bit", {1, false, false, false, false, false, false, 1}, {true, 1, 0}},
    {"1-bit packed into 24-bit", {1, false, true, false, false, false, false, 16}, {true, 2, 3}},
    {"2-bit packed is impossible", {2, false, true, true, false, false, false, 4}, {false, 0, 0}},
    {"4-bit packed into 8-bit index", {4, false, true, true, false, false, false, 4}, {true, 4, 0}},
    {"4-bit packed into 4-bit", {4, false, true, true, false, false, false, 2}, {true, 0, 0}},
    {"4-bit planes into 4-bit", {4, true, true, true, false, false, false, 2}, {true, 5, 0}},
    {"4-bit planes into 24-bit", {4, true, true, true, false, false, false, 16}, {true, 6, 3}},
    {"4-bit bytes planar is impossible", {4, true, false, true, false, false, false, 16}, {false, 0, 3}},
    {"grey ramp palette into grey", {8, false, true, false, false, false, false, 8}, {true, 0, 0}},
    {"irregular grey palette into grey", {8, false, true, true, false, false, false, 8}, {true, 0, 2}},
    {"inverted 8-bit grey into grey", {8, false, true, false, true, false, false, 8}, {true, 0, 2}},
    {"8-bit grey with alpha into grey", {8, false, true, false, false, false, true, 8}, {true, 0, 13}},
    {"8-bit into 24-bit", {8, false, true, true, false, false, false, 16}, {true, 0, 3}},
    {"grey and alpha into 24-bit", {8, false, true, false, false, false, true, 16}, {true, 0, 14}},
    {"16-bit grey into 24-bit", {16, false, true, false, false, false, false, 16}, {true, 0, 6}},
    {"16-bit grey into 16-bit", {16, false, true, false, false, false, false, 32}, {true, 0, 0}},
    {"RGB into 24-bit", {24, false, true, false, false, false, false, 16}, {true, 0, 4}},
    {"BGR into 24-bit", {24, false, true, false, false, true, false, 16}, {true, 0, 0}},
    {"RGBA into 24-bit", {24, false, true, false, false, false, true, 16}, {true, 0, 18}},
    {"BGRA into 24-bit", {24, false, true, false, false, true, true, 16}, {true, 0, 13}},
    {"planar RGB into 24-bit", {24, true, true, false, false, false, false, 16}, {true, 8, 0}},
    {"planar 48-bit into 48-bit", {48, true, true, false, false, false, false, 64}, {true, 9, 0}},
    {"48-bit RGBA into 24-bit", {48, false, true, false, false, false, true, 16}, {true, 0, 17}},
    {"48-bit BGR into 24-bit", {48, false, true, false, false, true, false, 16}, {true, 0, 7}},
    {"48-bit RGB into 48-bit", {48, false, true, false, false, false, false, 64}, {true, 0, 12}},
    {"RGB into 48-bit", {24, false, true, false, false, false, false, 64}, {true, 0, 11}},
    {"BGRA into 48-bit", {24, false, true, false, false, true, true, 64}, {true, 0, 21}},
    {"16-bit grey and alpha into 48-bit", {16, false, true, false, false, false, true, 64}, {true, 0, 20}},
};

// A stage 1 of 0 means that stage 2 reads the source row directly. Packed 4-bit data for an 8-bit
// index sink needs unpacking and gives 4 and 0, while 8-bit data for a 24-bit sink gives 0 and 3.
TEST(ReadStages, SelectionFollowsTheTable) {
    for (const StageCase &c : kStageCases) {
        StageChoice got = ChooseStages(c.layout);
        EXPECT_EQ(got.possible, c.expected.possible) << c.name;
        if (c.expected.possible) {
            EXPECT_EQ(got.stage1, c.expected.stage1) << c.name;
            EXPECT_EQ(got.stage2, c.expected.stage2) << c.name;
        }
    }
}

TEST(ReadStages, SinkFormatIsTheFirstAcceptedThatFits) {
    struct Case {
        // The accepted value is a mask built from the sink format values themselves: 0x7F admits 1
        // up to 64, 0x0F stops at 8.
        int bits, accepted;
        bool colour;
        int expected;
    } cases[] = {
        {1, 0x7F, false, 1},   {4, 0x7F, true, 2},    {8, 0x7F, false, 8},  {8, 0x7F, true, 4},
        {16, 0x7F, false, 32}, {24, 0x7F, true, 16},  {48, 0x7F, true, 64}, {48, 0x10, true, 16},
        {24, 0x0F, true, 0},   {16, 0x10, false, 16},
    };
    // An answer of 0 means no accepted format fits: 24-bit colour with mask 0x0F. 48-bit colour
    // gives 64 when that is accepted, but falls back to 16 when 0x10 is the whole mask.
    for (const Case &c : cases)
        EXPECT_EQ(ChooseSinkFormat(c.bits, c.accepted, c.colour), c.expected) << c.bits << " " << c.accepted;
}

// Runs both stages on one row as a read would.
std::vector<uint8_t> Convert(const ReadLayout &layout, const std::vector<uint8_t> &source, size_t width,
                             const uint8_t *palette, size_t planeStride = 0) {
    StageChoice stages = ChooseStages(layout);
    // An EXPECT, because the ASSERT macros can be used only in functions that return void.
    EXPECT_TRUE(stages.possible);
    size_t alphaOffset = 0;
    size_t outBytes = OutputRowBytes(layout.sinkFormat, layout.alpha, width, &alphaOffset);
    // The extra byte keeps the vector from being empty when the computed size is zero.
    std::vector<uint8_t> intermediate(IntermediateRowBytes(stages, layout.sinkFormat, layout.alpha, width) +
                                      1);
    // The 0xEE fill makes a byte that a routine forgets to write differ from the expected row,
    // where a zero might pass unnoticed. The 32 bytes past outBytes are cut off again before the
    // row is returned.
    std::vector<uint8_t> output(outBytes + 32, 0xEE);
    RowContext c;
    c.source = source.data();
    // Without stage 1 nothing fills the intermediate buffer, so stage 2 gets the source row in its
    // place. The cast is needed because the field is a pointer to writable bytes.
    c.intermediate = stages.stage1 ? intermediate.data() : const_cast<uint8_t *>(source.data());
    c.output = output.data();
    c.width = width;
    // The length of the colour part alone, without alpha, which has its own offset.
    c.sinkRowLength = PackedRowBytes(SinkBits(layout.sinkFormat), width);
    c.planeStride = planeStride;
    c.alphaOffset = alphaOffset;
    c.palette = palette;
    if (stages.stage1)
        Stage1Routine(stages.stage1)(c);
    // Stage 2 runs for number 0 as well, unlike stage 1, and has to come second because it
    // consumes what stage 1 left in the intermediate row.
    Stage2Routine(stages.stage2)(c);
    output.resize(outBytes);
    return output;
}

TEST(ReadStages, WhiteBlackOneBitPaletteIntoOneBitAndGrey) {
    uint8_t planes[768] = {};
    // The palette is stored as three planes of 256 bytes, so entry n has its components at n, 256
    // + n and 512 + n.
    planes[0] = planes[256] = planes[512] = 255; // entry 0 white, entry 1 black
    PaletteFlags flags{true, true, false};
    // White in entry 0 and black in entry 1 is plain black and white with the bits reversed, so
    // the palette flag is dropped and inversion takes its place.
    ClassifyPalette(1, planes, flags);
    EXPECT_TRUE(flags.inverted);
    EXPECT_FALSE(flags.palette);
    SettlePalettePlanes(1, planes, flags);
    EXPECT_EQ(planes[0], 255);
    EXPECT_EQ(planes[1], 0);
    // Pixels: black, white, black, black, white, white, white, black (bits 1 0 1 1 0 0 0 1).
    const std::vector<uint8_t> row = {0xB1};
    // 0xB1 is 10110001; with the bits flipped it is 01001110, or 0x4E.
    EXPECT_EQ(Convert({1, false, true, false, true, false, false, 1}, row, 8, planes),
              std::vector<uint8_t>{0x4E});
    // Here the bits become bytes: a 1 gives planes[1], which is 0, and a 0 gives planes[0], which
    // is 255.
    EXPECT_EQ(Convert({1, false, true, false, true, false, false, 8}, row, 8, planes),
              (std::vector<uint8_t>{0, 255, 0, 0, 255, 255, 255, 0}));
}

TEST(ReadStages, GreyRampPaletteBecomesGrey) {
    uint8_t planes[768];
    // With entry i equal to i in all three planes, an index already is its grey value and needs no
    // lookup.
    for (int i = 0; i < 256; ++i)
        planes[i] = planes[256 + i] = planes[512 + i] = static_cast<uint8_t>(i);
    PaletteFlags flags{true, true, false};
    ClassifyPalette(8, planes, flags);
    EXPECT_FALSE(flags.colour);
    EXPECT_FALSE(flags.palette);
    EXPECT_EQ(ChooseSinkFormat(8, 0x7F, flags.colour), 8);
    // The three components still agree, so the palette remains colourless, but index 7 now stands
    // for grey 9 and must be looked up.
    planes[7] = planes[256 + 7] = planes[512 + 7] = 9; // an irregular grey palette stays a palette
    PaletteFlags irregular{true, true, false};
    ClassifyPalette(8, planes, irregular);
    EXPECT_TRUE(irregular.palette);
    EXPECT_FALSE(irregular.colour);
}

TEST(ReadStages, FourBitOddWidthUnpacksFiveValues) {
    uint8_t planes[768] = {};
    // Values of ten times the index make a mistaken lookup visible: it would give 10 to 50 instead
    // of 1 to 5.
    for (int i = 0; i < 16; ++i)
        planes[i] = planes[256 + i] = planes[512 + i] = static_cast<uint8_t>(i * 10);
    // Into 8-bit indexed: the indices themselves, the last from the third byte's high nibble.
    EXPECT_EQ(Convert({4, false, true, true, false, false, false, 4}, {0x12, 0x34, 0x5F}, 5, planes),
              (std::vector<uint8_t>{1, 2, 3, 4, 5}));
}

TEST(ReadStages, RgbaSixtyFourIntoTwentyFourWithAlpha) {
    // One pixel: red 0x1122, green 0x3344, blue 0x5566, alpha 0x7788 (little-endian samples).
    std::vector<uint8_t> row = {0x22, 0x11, 0x44, 0x33, 0x66, 0x55, 0x88, 0x77};
    // The high byte of each sample is kept, colours come out as blue, green, red, and the alpha
    // byte follows the colour row.
    EXPECT_EQ(Convert({48, false, true, false, false, false, true, 16}, row, 1, nullptr),
              (std::vector<uint8_t>{0x55, 0x33, 0x11, 0x77}));
}

TEST(ReadStages, PlanarFortyEightBitTakesPlanesOneStrideApart) {
    // Two pixels, planes red, green, blue, each 4 bytes and a stride of 6.
    std::vector<uint8_t> row = {1, 0, 2, 0, 9, 9, 3, 0, 4, 0, 9, 9, 5, 0, 6, 0, 9, 9};
    // Green starts at byte 6 and blue at byte 12. The 9s are filler between planes and would turn
    // up in the output if the planes were taken to lie 4 bytes apart.
    EXPECT_EQ(Convert({48, true, true, false, false, false, false, 64}, row, 2, nullptr, 6),
              (std::vector<uint8_t>{5, 0, 3, 0, 1, 0, 6, 0, 4, 0, 2, 0}));
}

TEST(ReadStages, GreyAlphaSplitsIntoGreyAndAlpha) {
    // The pairs (10, 200) and (20, 100) are pulled apart: both greys first, then both alphas from
    // offset 2.
    EXPECT_EQ(Convert({8, false, true, false, false, false, true, 8}, {10, 200, 20, 100}, 2, nullptr),
              (std::vector<uint8_t>{10, 20, 200, 100}));
}

} // namespace
} // namespace imgxio
