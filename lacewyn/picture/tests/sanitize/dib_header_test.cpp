#include <gtest/gtest.h>

#include "../picture_fixtures.h"
#include "lacewyn/picture/dib_header.h"

namespace {

TEST(DibHeader, LaysOutABottomUpPaletteDib) {
    DibSpec spec{.width = 10, .height = 3, .bits = 4};
    spec.table.resize(16);
    spec.rows.assign(3, std::vector<uint8_t>(8));
    const std::vector<uint8_t> block = BuildDib(spec);
    const DibLayout layout = ReadPackedDib(block);
    EXPECT_EQ(layout.stride, 8u);
    EXPECT_EQ(layout.tableEntries, 16u);
    EXPECT_EQ(layout.bitsOffset, 40u + 64u);
    EXPECT_FALSE(layout.topDown);
    EXPECT_EQ(layout.RowOffset(2), 16u);
}

TEST(DibHeader, NegativeHeightIsTopDown) {
    DibSpec spec{.width = 1, .height = -3, .bits = 24};
    spec.rows.assign(3, std::vector<uint8_t>(4));
    const DibLayout layout = ReadPackedDib(BuildDib(spec));
    EXPECT_TRUE(layout.topDown);
    EXPECT_EQ(layout.height, 3);
    EXPECT_EQ(layout.RowOffset(0), 8u); // the bottom row is stored last
}

TEST(DibHeader, ColoursUsedSetsTheTableLength) {
    DibSpec spec{.width = 4, .height = 1, .bits = 8, .coloursUsed = 3};
    spec.table = {{1, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}};
    spec.rows = {{0, 1, 2, 2}};
    const std::vector<uint8_t> block = BuildDib(spec);
    const DibLayout layout = ReadPackedDib(block);
    EXPECT_EQ(layout.tableEntries, 3u);
    EXPECT_EQ(layout.bitsOffset, 52u);
    EXPECT_EQ(ReadDibColourTable(block, layout)[2].rgbRed, 9);
    // At 24 bits a set count still places the rows after that many entries.
    DibSpec colour{.width = 1, .height = 1, .bits = 24, .coloursUsed = 2};
    colour.table.resize(2);
    colour.rows = {{1, 2, 3}};
    EXPECT_EQ(ReadPackedDib(BuildDib(colour)).bitsOffset, 48u);
}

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
    const char* name;
    DibSpec spec;
    size_t cut = 0; // bytes dropped from the end
};

std::vector<BadCase> BadCases() {
    std::vector<std::vector<uint8_t>> oneRow = {std::vector<uint8_t>(4)};
    return {
        {"header_size_39", {.headerSize = 39}},
        {"rle8", {.bits = 8, .compression = 1}},
        {"bitfields_at_24_bits", {.bits = 24, .compression = 3}},
        {"colours_used_300", {.bits = 8, .coloursUsed = 300}},
        {"bit_count_2", {.bits = 2}},
        {"width_0", {.width = 0}},
        {"height_0", {.height = 0}},
        {"width_0x40000000", {.width = 0x40000000}},
        {"rows_past_the_block", {.width = 1, .height = 2, .rows = oneRow}},
        {"table_past_the_block", {.bits = 8, .rows = oneRow}},
        {"masks_missing", {.bits = 16, .compression = 3}},
        {"truncated_header", {.rows = oneRow}, 30},
    };
}

class DibHeaderRejects : public testing::TestWithParam<BadCase> {};

TEST_P(DibHeaderRejects, WithADibError) {
    std::vector<uint8_t> block = BuildDib(GetParam().spec);
    block.resize(block.size() - std::min(block.size(), GetParam().cut));
    EXPECT_THROW(ReadPackedDib(block), DibError);
}

INSTANTIATE_TEST_SUITE_P(Table, DibHeaderRejects, testing::ValuesIn(BadCases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DibHeader, MinimumIntHeightIsRejected) {
    DibSpec spec;
    std::vector<uint8_t> block = BuildDib(spec);
    const int32_t height = INT32_MIN;
    std::memcpy(block.data() + 8, &height, 4);
    EXPECT_THROW(ReadDibLayout(block), DibError);
}

} // namespace
