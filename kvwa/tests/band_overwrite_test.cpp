// Blocks for writers that fill whole rows: their page is not zero-filled first, yet every row they
// leave unwritten still reads as zeros, whoever looks and however the page travelled.
#include "../src/actual_wa.h"

#include <kvwa/band_overwrite.h>
#include <kvwa/kvwa.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <ostream>
#include <utility>
#include <vector>

using namespace KvWA2000;

namespace {

constexpr int kWidth = 16, kRows = 8;

// One band of eight 16-byte rows.
Ptr<ActualWA> SmallImage() {
    return Ptr<ActualWA>(new ActualWA(WA_GRAY, kWidth, kRows, {}, kRows));
}

// An image of the same size filled with 0xEE and dropped: without a memory limit its page is kept
// for the next page of that size, which so starts out with these bytes.
void LeaveDirtyMemory() {
    Ptr<ActualWA> dirty = SmallImage();
    auto band = dirty->GetBand(0, kRows, 0);
    std::memset(band->GetAddress(), 0xEE, static_cast<size_t>(kWidth * kRows));
}

uint8_t RowValue(int y) {
    return static_cast<uint8_t>(0x10 + y);
}

// Rows first to first+count-1 of a block starting at row first, each set to its value.
void FillRows(const ReadWriteWA::Band &band, int first, int count) {
    for (int y = 0; y < count; ++y)
        std::memset(band.GetAddress() + y * kWidth, RowValue(first + y), static_cast<size_t>(kWidth));
}

void Overwrite(ActualWA &wa, int first, int count) {
    FillRows(*wa.GetBand(first, count, BAND_OVERWRITE), first, count);
}

// Each row's bytes as a reader sees them: its value when all bytes hold it, else -1.
std::vector<int> Rows(const ReadWA &wa) {
    auto access = wa.GetReadAccess();
    std::vector<int> rows;
    for (int y = 0; y < kRows; ++y) {
        const uint8_t *row = access->GetReadRow(y);
        const bool even = std::all_of(row, row + kWidth, [&](uint8_t b) { return b == row[0]; });
        rows.push_back(even ? row[0] : -1);
    }
    return rows;
}

std::vector<int> Expected(const std::vector<std::pair<int, int>> &blocks) {
    std::vector<int> rows(kRows, 0);
    for (const auto &[first, count] : blocks)
        for (int y = first; y < first + count; ++y)
            rows[static_cast<size_t>(y)] = RowValue(y);
    return rows;
}

struct OverwriteCase {
    const char *name;
    std::vector<std::pair<int, int>> blocks; // first row, row count
};

void PrintTo(const OverwriteCase &c, std::ostream *os) {
    *os << c.name;
}

class BandOverwrite : public testing::TestWithParam<OverwriteCase> {};

TEST_P(BandOverwrite, RowsNotWrittenReadAsZeros) {
    LeaveDirtyMemory();
    Ptr<ActualWA> wa = SmallImage();
    for (const auto &[first, count] : GetParam().blocks)
        Overwrite(*wa, first, count);
    EXPECT_EQ(Rows(*wa), Expected(GetParam().blocks));
}

INSTANTIATE_TEST_SUITE_P(Orders, BandOverwrite,
                         testing::Values(OverwriteCase{"LastRows", {{6, 2}}},
                                         OverwriteCase{"FirstRows", {{0, 2}}},
                                         OverwriteCase{"MiddleRows", {{3, 2}}},
                                         OverwriteCase{"UpwardsLikeAScan", {{6, 2}, {4, 2}, {2, 2}}},
                                         OverwriteCase{"DownwardsWithAGap", {{0, 2}, {4, 2}}},
                                         OverwriteCase{"BothEndsThenInside", {{0, 2}, {6, 2}, {3, 1}}},
                                         OverwriteCase{"OverlappingBlocks", {{5, 3}, {4, 3}}},
                                         OverwriteCase{"WholeBand", {{0, kRows}}},
                                         OverwriteCase{"TwiceTheSameRows", {{2, 3}, {2, 3}}}),
                         [](const testing::TestParamInfo<OverwriteCase> &info) { return info.param.name; });

TEST(BandOverwriteTravel, ACopyMadeWhileTheBlockIsHeldAndOneMadeAfterSeeZeros) {
    LeaveDirtyMemory();
    Ptr<ActualWA> wa = SmallImage();
    Ptr<ActualWA> copyWhileHeld;
    {
        auto band = wa->GetBand(6, 2, BAND_OVERWRITE);
        FillRows(*band, 6, 2);
        copyWhileHeld = new ActualWA(*wa);
    }
    Ptr<ActualWA> copyAfter(new ActualWA(*wa));
    const std::vector<int> expected = Expected({{6, 2}});
    EXPECT_EQ(Rows(*copyWhileHeld), expected);
    EXPECT_EQ(Rows(*copyAfter), expected);
    EXPECT_EQ(Rows(*wa), expected);
}

TEST(BandOverwriteTravel, APageSwappedOutWithRowsUnwrittenComesBackWithZeros) {
    LeaveDirtyMemory();
    Ptr<ActualWA> wa = SmallImage();
    wa->MM_Enable(true);
    Overwrite(*wa, 0, 3);
    ReadWA::MM_OnTerminateThread();
    ReadWA::MM_FreePhysicalStorage();
    ASSERT_EQ(wa->Bands()[0]->CurrentPage()->data, nullptr);
    EXPECT_EQ(Rows(*wa), Expected({{0, 3}}));
}

TEST(BandOverwriteTravel, AnOrdinaryWriterAfterwardsFindsZerosBesideTheWrittenRows) {
    LeaveDirtyMemory();
    Ptr<ActualWA> wa = SmallImage();
    Overwrite(*wa, 5, 3);
    auto access = wa->GetAccess();
    access->SetPixel(0, 0, 0x7F, 0, 0);
    std::vector<int> expected = Expected({{5, 3}});
    expected[0] = -1; // one pixel of row 0 set, the rest still zero
    EXPECT_EQ(Rows(*wa), expected);
    EXPECT_EQ(access->GetReadRow(0)[0], 0x7F);
    EXPECT_EQ(access->GetReadRow(0)[1], 0);
}

} // namespace
