/*
 * Checks how a packed DIB block is turned into a layout: row stride, colour table length, offset
 * of the pixel rows and row order. Each block is built from a DibSpec with BuildDib and then
 * handed to ReadPackedDib, or to ReadDibLayout in the last test. Malformed headers must throw
 * DibError. The channel masks used for 16-bit and 32-bit pixels are tested apart from any block.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "../picture_fixtures.h"
#include "lacewyn/picture/dib_header.h"

namespace lacewyn {

namespace {

// Ten pixels of 4 bits take 5 bytes, which round up to a stride of 8. Sixteen table entries of 4
// bytes follow the 40-byte header, so the rows start at 104. Row numbers count from the bottom, so
// row 2 lies at 2 × 8.
TEST(DibHeader, LaysOutABottomUpPaletteDib) {
    DibSpec dib = DibSpec(10, 3, 4);
    dib.table.resize(16);
    dib.rows.assign(3, std::vector<uint8_t>(8));
    const std::vector<uint8_t> block = BuildDib(dib);
    const DibLayout layout = ReadPackedDib(block);
    EXPECT_EQ(layout.stride, 8u);
    EXPECT_EQ(layout.tableEntries, 16u);
    EXPECT_EQ(layout.bitsOffset, 40u + 64u);
    EXPECT_FALSE(layout.topDown);
    EXPECT_EQ(layout.RowOffset(2), 16u);
}

// Row 0 is still the bottom row, so with a stride of 4 it lies at (3 - 1) × 4.
TEST(DibHeader, NegativeHeightIsTopDown) {
    DibSpec dib = DibSpec(1, -3, 24);
    dib.rows.assign(3, std::vector<uint8_t>(4));
    const DibLayout layout = ReadPackedDib(BuildDib(dib));
    EXPECT_TRUE(layout.topDown);
    EXPECT_EQ(layout.height, 3);
    EXPECT_EQ(layout.RowOffset(0), 8u); // the bottom row is stored last
}

// Three entries of 4 bytes put the rows at 40 + 12.
TEST(DibHeader, ColoursUsedSetsTheTableLength) {
    DibSpec dib = DibSpec(4, 1, 8).ColoursUsed(3);
    dib.table = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    dib.rows = {{0, 1, 2, 2}};
    const std::vector<uint8_t> block = BuildDib(dib);
    const DibLayout layout = ReadPackedDib(block);
    EXPECT_EQ(layout.tableEntries, 3u);
    EXPECT_EQ(layout.bitsOffset, 52u);
    EXPECT_EQ(ReadDibColourTable(block, layout)[2].rgbRed, 9);
    // At 24 bits a set count still places the rows after that many entries.
    DibSpec colour = DibSpec(1, 1, 24).ColoursUsed(2);
    colour.table.resize(2);
    colour.rows = {{1, 2, 3}};
    EXPECT_EQ(ReadPackedDib(BuildDib(colour)).bitsOffset, 48u);
}

// Fields narrower than 8 bits are moved to the top of the byte with zeros below: six set bits give
// 0xFC, not 0xFF. Wider fields lose their low bits.
TEST(DibHeader, MasksGiveTheirTopEightBits) {
    EXPECT_EQ(DibChannel::FromMask(0xF800).Extract(0xF800), 0xF8);
    EXPECT_EQ(DibChannel::FromMask(0x07E0).Extract(0x07E0), 0xFC);
    EXPECT_EQ(DibChannel::FromMask(0x001F).Extract(0x0010), 0x80);
    EXPECT_EQ(DibChannel::FromMask(0).Extract(0xFFFFFFFF), 0);
    EXPECT_EQ(DibChannel::FromMask(0xFFF00000).Extract(0xABC00000), 0xAB); // 12 bits wide
    EXPECT_EQ(DibChannel::FromMask(0x80000000).Extract(0x80000000), 0x80);
    EXPECT_EQ(DibChannel::FromMask(0xFFFFFFFF).Extract(0x12345678), 0x12);
}

struct BadCase {
    const char *name;
    DibSpec dib;
    size_t cut = 0; // bytes dropped from the end
};

// Rows and tables are supplied only where the case needs them: two 24-bit rows need 8 bytes but
// get 4, and cutting 30 bytes from a 44-byte block leaves less than a header.
std::vector<BadCase> BadCases() {
    std::vector<std::vector<uint8_t>> oneRow = {std::vector<uint8_t>(4)};
    return {
        {"header_size_39", DibSpec(1, 1, 24).HeaderSize(39)},
        {"rle8", DibSpec(1, 1, 8).Compression(1)},
        {"bitfields_at_24_bits", DibSpec(1, 1, 24).Compression(3)},
        {"colours_used_300", DibSpec(1, 1, 8).ColoursUsed(300)},
        {"bit_count_2", DibSpec(1, 1, 2)},
        {"width_0", DibSpec(0, 1, 24)},
        {"height_0", DibSpec(1, 0, 24)},
        {"width_0x40000000", DibSpec(0x40000000, 1, 24)},
        {"rows_past_the_block", DibSpec(1, 2, 24).Rows(oneRow)},
        {"table_past_the_block", DibSpec(1, 1, 8).Rows(oneRow)},
        {"masks_missing", DibSpec(1, 1, 16).Compression(3)},
        {"truncated_header", DibSpec(1, 1, 24).Rows(oneRow), 30},
    };
}

class DibHeaderRejects : public testing::TestWithParam<BadCase> {};

TEST_P(DibHeaderRejects, WithADibError) {
    std::vector<uint8_t> block = BuildDib(GetParam().dib);
    // The minimum keeps the unsigned subtraction from wrapping when a block is shorter than its
    // cut.
    block.resize(block.size() - std::min(block.size(), GetParam().cut));
    EXPECT_THROW(ReadPackedDib(block), DibError);
}

// The case name becomes part of the test name, so it must be unique and hold only letters, digits
// and underscores.
INSTANTIATE_TEST_SUITE_P(Table, DibHeaderRejects, testing::ValuesIn(BadCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// INT32_MIN cannot be negated in 32 bits, so a top-down height of this value has no row count. It
// is written straight over the height field at byte 8.
TEST(DibHeader, MinimumIntHeightIsRejected) {
    DibSpec dib;
    std::vector<uint8_t> block = BuildDib(dib);
    const int32_t height = INT32_MIN;
    std::memcpy(block.data() + 8, &height, 4);
    EXPECT_THROW(ReadDibLayout(block), DibError);
}

} // namespace

} // namespace lacewyn
