/*
 * Checks the combining of bit, nibble and byte runs between packed rows, first on small rows with
 * worked results and then on random ones. Bits are counted from the top of each byte, and the
 * helpers that place and read test bits use that same order. The random test hands the row
 * function and a slow bit-by-bit model the same starting row and compares the whole rows
 * afterwards, so a stray write outside the run fails just as a wrong result inside it does.
 */
#include "../src/rows/row_ops.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <string>
#include <vector>

namespace {

using KvWA2000::rows::CombineBits;
using KvWA2000::rows::CombineBytes;
using KvWA2000::rows::CopyNibbles;
using Bytes = std::vector<uint8_t>;

// Bit 0 is the top bit of byte 0, so i = 10 reads byte 1 shifted right by 5, the bit with mask
// 0x20. A negative i would not give a valid shift.
bool GetBit(const uint8_t *row, int64_t i) {
    return (row[i / 8] >> (7 - i % 8)) & 1;
}

void SetBit(uint8_t *row, int64_t i, bool value) {
    const uint8_t mask = static_cast<uint8_t>(0x80u >> (i % 8));
    row[i / 8] = value ? (row[i / 8] | mask) : (row[i / 8] & ~mask);
}

void PutBits(uint8_t *row, int64_t first, const std::string &bits) {
    for (size_t i = 0; i < bits.size(); ++i)
        SetBit(row, first + static_cast<int64_t>(i), bits[i] == '1');
}

std::string ReadBits(const uint8_t *row, int64_t first, int64_t count) {
    std::string bits;
    for (int64_t i = 0; i < count; ++i)
        bits += GetBit(row, first + i) ? '1' : '0';
    return bits;
}

// The model: every source bit is read before any destination bit is written.
void ModelCombineBits(uint8_t *dst, int64_t dstBit, const uint8_t *src, int64_t srcBit, int64_t count,
                      int code) {
    // Without this copy, an in-place run moving a few bits towards the end of the row would read
    // bits it had already overwritten.
    std::vector<bool> source;
    for (int64_t i = 0; i < count; ++i)
        source.push_back(GetBit(src, srcBit + i));
    for (int64_t i = 0; i < count; ++i) {
        const int s = source[static_cast<size_t>(i)];
        const int d = GetBit(dst, dstBit + i);
        // The code is a truth table of four bits indexed by 2 * s + d. Code 6 is binary 0110: s =
        // 1, d = 0 looks up bit 2 and gives 1, while s = 1, d = 1 looks up bit 3 and gives 0, an
        // exclusive or. Code 12 gives s whatever d is, a plain copy.
        SetBit(dst, dstBit + i, (code >> (2 * s + d)) & 1);
    }
}

// Source 1100 over destination 1010 meets the pairs (1,1), (1,0), (0,1) and (0,0), which select
// bits 3 down to 0 of the code. The expected string is therefore the code in binary, such as 0110
// for 6.
struct BitCase {
    int code;
    const char *expected;
};

void PrintTo(const BitCase &c, std::ostream *out) {
    *out << "code " << c.code;
}

class OneBitCodes : public testing::TestWithParam<BitCase> {};

TEST_P(OneBitCodes, CombineSource1100WithDestination1010) {
    // Aligned and unaligned starts, with the run crossing a byte boundary in the second case.
    for (const auto &[srcBit, dstBit] : {std::pair{0, 0}, std::pair{3, 6}, std::pair{7, 1}}) {
        // The fills mix ones and zeros, so that both a stray set and a stray clear can show beside
        // the run.
        Bytes src(4, 0x5A), dst(4, 0x3C);
        PutBits(src.data(), srcBit, "1100");
        PutBits(dst.data(), dstBit, "1010");
        const Bytes before = dst;
        CombineBits(dst.data(), dstBit, src.data(), srcBit, 4, GetParam().code);
        EXPECT_EQ(ReadBits(dst.data(), dstBit, 4), GetParam().expected)
            << "from " << srcBit << " to " << dstBit;
        EXPECT_EQ(ReadBits(dst.data(), 0, dstBit), ReadBits(before.data(), 0, dstBit));
        // The largest dstBit is 6, so this read ends before bit 6 + 4 + 20 = 30, inside the 32
        // bits of dst.
        EXPECT_EQ(ReadBits(dst.data(), dstBit + 4, 20), ReadBits(before.data(), dstBit + 4, 20));
    }
}

INSTANTIATE_TEST_SUITE_P(RowOps, OneBitCodes,
                         testing::Values(BitCase{12, "1100"}, BitCase{14, "1110"}, BitCase{8, "1000"},
                                         BitCase{6, "0110"}, BitCase{2, "0010"}, BitCase{10, "1010"},
                                         BitCase{0, "0000"}, BitCase{15, "1111"}),
                         [](const testing::TestParamInfo<BitCase> &info) {
                             return "Code" + std::to_string(info.param.code);
                         });

TEST(RowOps, OneBitCopyKeepsDestinationBitsOutsideTheRun) {
    Bytes src = {0xDE, 0xAD, 0xBE, 0xEF}, dst = {0x96, 0x69, 0xC3, 0x3C};
    const Bytes before = dst;
    // Bits 3 to 13 go to bits 6 to 16, so neither run starts or ends on a byte boundary. The
    // checks cover the whole row: 6 + 11 + 15 = 32.
    CombineBits(dst.data(), 6, src.data(), 3, 11, 12);
    EXPECT_EQ(ReadBits(dst.data(), 0, 6), ReadBits(before.data(), 0, 6));
    EXPECT_EQ(ReadBits(dst.data(), 6, 11), ReadBits(src.data(), 3, 11));
    EXPECT_EQ(ReadBits(dst.data(), 17, 15), ReadBits(before.data(), 17, 15));
}

// Nibble 0 is the high half of byte 0. In the first case nibbles 1 to 3 of 12 34 56 are 2, 3 and
// 4; they land in nibbles 2 to 4 and give FF 23 4F FF, where the F after the 4 is the old low
// half.
struct NibbleCase {
    const char *name;
    int64_t srcNibble;
    int64_t dstNibble;
    int64_t count;
    Bytes expected;
};

TEST(RowOps, NibblesLandInTheRightHalvesAndKeepTheOthers) {
    const Bytes src = {0x12, 0x34, 0x56};
    const NibbleCase cases[] = {
        {"odd to even", 1, 2, 3, {0xFF, 0x23, 0x4F, 0xFF}},
        {"even to odd", 0, 1, 4, {0xF1, 0x23, 0x4F, 0xFF}},
        {"odd to odd", 1, 3, 2, {0xFF, 0xF2, 0x3F, 0xFF}},
        {"even to even", 2, 0, 4, {0x34, 0x56, 0xFF, 0xFF}},
        {"one nibble", 5, 7, 1, {0xFF, 0xFF, 0xFF, 0xF6}},
    };
    for (const auto &c : cases) {
        Bytes dst(4, 0xFF);
        CopyNibbles(dst.data(), c.dstNibble, src.data(), c.srcNibble, c.count);
        EXPECT_EQ(dst, c.expected) << c.name;
    }
}

TEST(RowOps, BytesCombineEveryBitPosition) {
    const Bytes src = {0xF0, 0xCC, 0x00, 0xFF};
    const struct {
        int code;
        Bytes expected;
    } cases[] = {
        {12, {0xF0, 0xCC, 0x00, 0xFF}}, {14, {0xFA, 0xEE, 0xAA, 0xFF}}, {8, {0xA0, 0x88, 0x00, 0xAA}},
        {6, {0x5A, 0x66, 0xAA, 0x55}},  {2, {0x0A, 0x22, 0xAA, 0x00}},  {10, {0xAA, 0xAA, 0xAA, 0xAA}},
    };
    for (const auto &c : cases) {
        // One byte more than the count of 4, to catch a write past the end.
        Bytes dst(5, 0xAA);
        CombineBytes(dst.data(), src.data(), 4, c.code);
        EXPECT_EQ(Bytes(dst.begin(), dst.begin() + 4), c.expected) << "code " << c.code;
        EXPECT_EQ(dst[4], 0xAA) << "code " << c.code;
    }
}

TEST(RowOps, EmptyOrNegativeCountsWriteNothing) {
    const Bytes src(8, 0xFF);
    for (int64_t count : {0, -1, -100}) {
        Bytes dst(8, 0x00);
        CombineBits(dst.data(), 3, src.data(), 5, count, 12);
        // Code 15 sets bits whatever the source holds, so a stray write shows even if it depends
        // on no source bit.
        CombineBits(dst.data(), 3, src.data(), 5, count, 15);
        CombineBytes(dst.data(), src.data(), count, 12);
        CombineBytes(dst.data(), src.data(), count, 14);
        CopyNibbles(dst.data(), 1, src.data(), 2, count);
        EXPECT_EQ(dst, Bytes(8, 0x00)) << count;
    }
}

// One of the row functions seen as a run of units (bits, nibbles or bytes) of a row.
struct RunKind {
    const char *name;
    int64_t unitBits;
    // Offsets and count are in units. The lambdas used below capture nothing, which is what lets
    // them convert to this plain function pointer.
    void (*combine)(uint8_t *dst, int64_t dstUnit, const uint8_t *src, int64_t srcUnit, int64_t count,
                    int code);
    // False where the function has no code parameter; the model then gets 12, the copy.
    bool takesCode;
};

void PrintTo(const RunKind &kind, std::ostream *out) {
    *out << kind.name;
}

class RandomRuns : public testing::TestWithParam<RunKind> {
protected:
    static constexpr int64_t kRowBytes = 72;
    Bytes RandomRow() {
        Bytes row(kRowBytes);
        for (auto &b : row)
            b = static_cast<uint8_t>(rng() & 0xFF);
        return row;
    }
    int64_t Uniform(int64_t lo, int64_t hi) { return std::uniform_int_distribution<int64_t>(lo, hi)(rng); }
    // GoogleTest builds a new fixture for each parameter, so every kind starts from the same seed
    // and a failing trial comes back on the next run.
    std::mt19937_64 rng{20261216};
};

// Every code, offsets up to 200 bits, separate rows and one row combined into itself with runs
// that overlap either way, against the bit-by-bit model.
TEST_P(RandomRuns, MatchTheBitModel) {
    const RunKind &kind = GetParam();
    const int64_t rowUnits = kRowBytes * 8 / kind.unitBits;
    const int64_t maxOffset = 200 / kind.unitBits;
    for (int trial = 0; trial < 20000; ++trial) {
        const int code = kind.takesCode ? trial % 16 : 12;
        // 3 and 16 share no factor, so any 48 trials in a row pair each code with both in-place
        // and separate rows.
        const bool inPlace = trial % 3 == 0;
        const int64_t srcUnit = Uniform(0, maxOffset), dstUnit = Uniform(0, maxOffset);
        // The larger offset decides, which keeps both runs inside the row: with bit offsets 200
        // and 10 at most 576 - 200 = 376 bits are combined. Zero can be drawn too.
        const int64_t count = Uniform(0, rowUnits - std::max(srcUnit, dstUnit));
        const Bytes src = RandomRow();
        Bytes actual = RandomRow();
        // Must be copied before the call below, which changes actual, as the model needs the same
        // starting row.
        Bytes expected = actual;
        kind.combine(actual.data(), dstUnit, inPlace ? actual.data() : src.data(), srcUnit, count, code);
        ModelCombineBits(expected.data(), dstUnit * kind.unitBits, inPlace ? expected.data() : src.data(),
                         srcUnit * kind.unitBits, count * kind.unitBits, code);
        ASSERT_EQ(actual, expected) << "code " << code << " from " << srcUnit << " to " << dstUnit
                                    << " count " << count << (inPlace ? " in place" : "");
    }
}

INSTANTIATE_TEST_SUITE_P(
    RowOps, RandomRuns,
    testing::Values(RunKind{"Bits", 1, CombineBits, true},
                    RunKind{"Nibbles", 4,
                            [](uint8_t *dst, int64_t dstUnit, const uint8_t *src, int64_t srcUnit,
                               int64_t count, int) { CopyNibbles(dst, dstUnit, src, srcUnit, count); },
                            false},
                    RunKind{"Bytes", 8,
                            [](uint8_t *dst, int64_t dstUnit, const uint8_t *src, int64_t srcUnit,
                               int64_t count,
                               int code) { CombineBytes(dst + dstUnit, src + srcUnit, count, code); },
                            true}),
    [](const testing::TestParamInfo<RunKind> &info) { return std::string(info.param.name); });

} // namespace
