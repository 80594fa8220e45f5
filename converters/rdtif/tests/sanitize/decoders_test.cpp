/*
 * Runs the CCITT, LZW and PackBits decoders and the predictor on hand-made data, mostly as whole
 * files through readWhole or readCode, so that strips and directory fields take part too.
 * BitWriter puts CCITT codes together bit by bit; lzwEncode packs pixels, while lzwCodes packs a
 * chosen list of codes, valid or not. Some tests call a decoder or helper directly to see which
 * bytes it leaves untouched.
 */
#include "ccitt_decoder.h"
#include "lzw_decoder.h"
#include "packbits_block.h"
#include "row_filters.h"
#include "tiff_builder.h"

#include <gtest/gtest.h>

#include <cstring>

namespace rdtif {
namespace {

using test::BitWriter;
using test::Bytes;
using test::TiffBuilder;

Bytes bilevel(uint32_t width, uint32_t height, uint32_t compression, Bytes data,
              std::vector<std::pair<uint16_t, uint32_t>> extra = {}) {
    TiffBuilder b;
    b.longs(256, {width}).longs(257, {height}).shorts(258, {1}).shorts(259, {compression}).shorts(262, {0});
    for (auto [tag, value] : extra)
        b.longs(tag, {value});
    b.strips({std::move(data)});
    return b.build();
}

// Three rows of five pixels: white; two white and three black; five black.
void putFiveWideRows(BitWriter &w, bool endOfLines) {
    // A row starts with a white run, so the all-black row needs the code for zero white pixels,
    // 00110101, before black 5.
    const char *rows[] = {"1100", "0111 10", "00110101 0011"};
    for (const char *row : rows) {
        if (endOfLines)
            w.putBits("000000000001");
        w.putBits(row);
        if (!endOfLines)
            w.align();
    }
}

// White is 1, and the three spare bits are 1 as well: 11 000 111 is 0xC7, and five black pixels
// give 00000 111, or 0x07.
const Bytes kFiveWideExpected = {0xFF, 0xC7, 0x07};

TEST(CcittDecoder, ModifiedHuffmanRowsRealignToBytes) {
    BitWriter w;
    putFiveWideRows(w, false);
    EXPECT_EQ(test::readWhole(bilevel(5, 3, 2, w.take())).rows, kFiveWideExpected);
}

TEST(CcittDecoder, T4RowsRunOnAfterEndOfLineCodes) {
    BitWriter w;
    putFiveWideRows(w, true);
    EXPECT_EQ(test::readWhole(bilevel(5, 3, 3, w.take())).rows, kFiveWideExpected);
}

TEST(CcittDecoder, LeastSignificantBitFirstReversesEveryByte) {
    BitWriter w;
    putFiveWideRows(w, false);
    Bytes data = w.take();
    for (uint8_t &b : data) {
        // Mirrors the byte, so 1100 0000 becomes 0000 0011; FillOrder 2 in the file makes the
        // decoder turn it back.
        uint8_t r = 0;
        for (int i = 0; i < 8; ++i)
            r = uint8_t(r | ((b >> i) & 1) << (7 - i));
        b = r;
    }
    EXPECT_EQ(test::readWhole(bilevel(5, 3, 2, data, {{266, 2}})).rows, kFiveWideExpected);
}

TEST(CcittDecoder, FillBitsBeforeEndOfLineNeedTheOption) {
    BitWriter w;
    for (int row = 0; row < 3; ++row) {
        w.putBits("0000 000000000001"); // four fill bits, then the end-of-line code
        w.putBits("1100");
    }
    const Bytes data = w.take();
    // A row takes 20 bits, so the second end-of-line code ends at bit 36, inside a byte. The
    // decoder must therefore skip zeros up to the code and cannot rely on byte alignment.
    EXPECT_EQ(test::readCode(bilevel(5, 3, 3, data)), kBadCcittCode);
    EXPECT_EQ(test::readWhole(bilevel(5, 3, 3, data, {{292, 4}})).rows, (Bytes{0xFF, 0xFF, 0xFF}));
}

TEST(CcittDecoder, RefusesBadCodes) {
    struct Case {
        const char *name;
        const char *bits;
        uint32_t compression;
    };
    const Case cases[] = {
        {"end of line inside a row", "000000000001 0111 000000000001 10", 3},
        {"end of line with modified Huffman", "000000000001 1100", 2},
        {"run beyond the row", "0111 0011", 2}, // white 2, black 5 in a row of 5
        {"no such code", "00000000 00000000", 2},
    };
    for (const Case &c : cases) {
        BitWriter w;
        w.putBits(c.bits);
        // Further valid codes follow, so the failure comes from the bad code and not from running
        // out of data.
        for (int i = 0; i < 8; ++i)
            w.putBits("1100 0000");
        EXPECT_EQ(test::readCode(bilevel(5, 3, c.compression, w.take())), kBadCcittCode) << c.name;
    }
}

TEST(CcittDecoder, LongRunsUseMakeUpAndExtendedCodes) {
    // 2600 white: extended make-up 2560 (0000 0001 1111), then terminating 40 (0010 1001).
    BitWriter w;
    for (int row = 0; row < 3; ++row) {
        w.putBits("000000011111 00101001");
        w.align();
    }
    const auto decoded = test::readWhole(bilevel(2600, 3, 2, w.take()));
    EXPECT_EQ(decoded.rows, Bytes(3 * 325, 0xFF));
}

TEST(CcittDecoder, ClearBitsHandlesEveryAlignment) {
    for (uint32_t from = 0; from < 20; ++from) {
        // Covers runs inside one byte, runs over several bytes and a count of 0, which must change
        // nothing. The sum never passes the 40 bits of the row.
        for (uint32_t count = 0; from + count <= 40; ++count) {
            Bytes row(5, 0xFF);
            clearBits(row.data(), from, count);
            for (uint32_t x = 0; x < 40; ++x) {
                const bool set = (row[x / 8] >> (7 - x % 8)) & 1;
                ASSERT_EQ(set, x < from || x >= from + count) << from << " " << count << " " << x;
            }
        }
    }
}

Bytes patternRows(size_t bytes) {
    Bytes data(bytes);
    // Starts 200, 1, 2, 204 and repeats after 195 bytes, so LZW strings recur at places unrelated
    // to the row length.
    for (size_t i = 0; i < bytes; ++i)
        data[i] = uint8_t((i * 7 / 5) % 13 + (i % 3 == 0 ? 200 : 0));
    return data;
}

TEST(LzwDecoder, DecodesStripsWhoseStringsCrossRows) {
    const Bytes pixels = patternRows(41 * 9);
    TiffBuilder b = TiffBuilder::grey(41, 9, 8, test::lzwEncode(pixels));
    b.shorts(259, {5});
    EXPECT_EQ(test::readWhole(b.build(), 4).rows, pixels);
}

TEST(LzwDecoder, DecodesARepeatedByteThroughTheKwKwKCase) {
    // With one byte repeated, the encoder sends a string in the very step that creates it. The
    // decoder meets a code one ahead of its table and must build it from the previous string plus
    // that string's first byte.
    const Bytes pixels(30 * 30, 0x61);
    TiffBuilder b = TiffBuilder::grey(30, 30, 8, test::lzwEncode(pixels));
    b.shorts(259, {5});
    EXPECT_EQ(test::readWhole(b.build()).rows, pixels);
}

TEST(LzwDecoder, TableFullWithoutClearIsABadCode) {
    // The first code adds no entry and each later one adds one from 258 on, so 3838 codes reach
    // entry 4094, where TIFF's early change would ask for 13 bits. With 3837 the table ends at
    // 4093.
    std::vector<uint16_t> codes(3838);
    for (size_t i = 0; i < codes.size(); ++i)
        codes[i] = uint16_t(i % 256);
    TiffBuilder b = TiffBuilder::grey(4000, 3, 8, test::lzwCodes(codes));
    b.shorts(259, {5});
    EXPECT_EQ(test::readCode(b.build()), kBadLzwCode);
    codes.pop_back(); // one code fewer stays inside 12 bits
    codes.push_back(257);
    TiffBuilder fits = TiffBuilder::grey(4000, 3, 8, test::lzwCodes(codes));
    fits.shorts(259, {5});
    // Code 257 ends the strip before the first row is full, and that is not an error.
    EXPECT_EQ(test::readCode(fits.build()), 0);
}

TEST(LzwDecoder, CodeBeyondTheNextFreeIsABadCode) {
    // After A and B entry 258 exists, and 259 is the highest code that could still be built.
    TiffBuilder b = TiffBuilder::grey(8, 3, 8, test::lzwCodes({'A', 'B', 300}));
    b.shorts(259, {5});
    EXPECT_EQ(test::readCode(b.build()), kBadLzwCode);
    // The first code of a strip has no previous string to build on, so the next free code is not
    // allowed here.
    TiffBuilder afterClear = TiffBuilder::grey(8, 3, 8, test::lzwCodes({258}));
    afterClear.shorts(259, {5});
    EXPECT_EQ(test::readCode(afterClear.build()), kBadLzwCode);
}

TEST(LzwDecoder, EndOfInformationMidRowLeavesTheRestUntouched) {
    const Bytes data = test::lzwCodes({'A', 'B', 258, 257});
    MemorySource source(data);
    LzwDecoder decoder(source, 64);
    decoder.restart(0, data.size());
    Bytes row(6, 0xEE);
    decoder.decodeRow(row.data(), 6, 6);
    // Code 258 stands for AB. The 0xEE bytes show what was not written: two here, and the whole
    // next row, since a call after the end neither writes nor fails.
    EXPECT_EQ(row, (Bytes{'A', 'B', 'A', 'B', 0xEE, 0xEE}));
    Bytes next(6, 0xEE);
    decoder.decodeRow(next.data(), 6, 6);
    EXPECT_EQ(next, Bytes(6, 0xEE));
}

TEST(LzwDecoder, RunningOutOfDataIsUnexpectedEnd) {
    Bytes data = test::lzwEncode(patternRows(64));
    // Halving the strip also takes away its end code, which is what separates this case from a
    // proper early end.
    data.resize(data.size() / 2);
    TiffBuilder b = TiffBuilder::grey(8, 8, 8, data);
    b.shorts(259, {5});
    EXPECT_EQ(test::readCode(b.build()), kUnexpectedEof);
}

TEST(PackBitsDecoder, RunsContinueIntoTheNextRow) {
    // 0x04 copies 5 bytes, 0xFD repeats 9 for 257 - 253 = 4 times, 0x80 does nothing, 0x00 copies
    // one byte and 0xFF repeats 6 twice. The nines start in row 2 and fill row 3.
    const Bytes data = {0x04, 1, 2, 3, 4, 5, 0xFD, 9, 0x80, 0x00, 7, 0xFF, 6};
    TiffBuilder b = TiffBuilder::grey(3, 4, 8, data);
    b.shorts(259, {32773});
    EXPECT_EQ(test::readWhole(b.build(), 2).rows, (Bytes{1, 2, 3, 4, 5, 9, 9, 9, 9, 7, 6, 6}));
}

TEST(PackBitsBlock, UnpacksAndRefusesATruncatedRun) {
    Bytes out(6);
    // The run of four finds room for three and is cut off at the end of the output.
    unpackBitsBlock(Bytes{0x02, 1, 2, 3, 0xFD, 4}, out);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 4, 4}));
    // Six literals announced but two present, a repeat without its byte, and input that ends while
    // output is still to be filled.
    for (const Bytes &bad : {Bytes{0x05, 1, 2}, Bytes{0xFD}, Bytes{0x00, 1}}) {
        try {
            unpackBitsBlock(bad, out);
            ADD_FAILURE() << "accepted a truncated block";
        } catch (const Failure &f) {
            EXPECT_EQ(f.code(), kPackBitsError);
        }
    }
}

TEST(Predictor, EightBitRgbAddsTheSameSampleOfThePreviousPixel) {
    // Sums wrap at 256: red goes 200, then 300 - 256 = 44, then 47.
    const Bytes deltas = {200, 10, 20, 100, 1, 2, 3, 3, 3};
    Bytes file = deltas;
    for (int row = 1; row < 3; ++row)
        file.insert(file.end(), deltas.begin(), deltas.end());
    TiffBuilder b;
    b.longs(256, {3}).longs(257, {3}).shorts(258, {8, 8, 8}).shorts(259, {5}).shorts(262, {2});
    b.shorts(277, {3}).shorts(317, {2}).strips({test::lzwEncode(file)});
    const Bytes rows = test::readWhole(b.build()).rows;
    EXPECT_EQ(Bytes(rows.begin(), rows.begin() + 9), (Bytes{200, 10, 20, 44, 11, 22, 47, 14, 25}));
}

TEST(Predictor, SixteenBitBigEndianAccumulatesValuesNotBytes) {
    // Samples 0x01FF then +0x0001: the sum is 0x0200, which bytewise addition would not give.
    const Bytes strip = {0x01, 0xFF, 0x00, 0x01, 0x00, 0x01};
    Bytes all;
    for (int row = 0; row < 3; ++row)
        all.insert(all.end(), strip.begin(), strip.end());
    TiffBuilder b = TiffBuilder::grey(3, 3, 16, test::lzwEncode(all), true);
    b.shorts(259, {5}).shorts(317, {2});
    const Bytes rows = test::readWhole(b.build()).rows;
    uint16_t v[3];
    std::memcpy(v, rows.data(), 6);
    EXPECT_EQ(v[0], 0x01FF);
    EXPECT_EQ(v[1], 0x0200);
    EXPECT_EQ(v[2], 0x0201);
}

TEST(Predictor, OneAndFourBitRowsAccumulate) {
    // For single bits the sum is an exclusive or, so the second 1 switches the run of ones off
    // again.
    Bytes bits = {0b10000100, 0b00000000};
    undoPredictor(bits.data(), 16, 1, 1);
    EXPECT_EQ(bits, (Bytes{0b11111000, 0b00000000}));
    // Nibbles 1, 1, 15, 2, 0 add up modulo 16 to 1, 2, 1, 3, 3; the unused sixth stays 0.
    Bytes nibbles = {0x11, 0xF2, 0x00};
    undoPredictor(nibbles.data(), 5, 4, 1);
    EXPECT_EQ(nibbles, (Bytes{0x12, 0x13, 0x30}));
}

TEST(Predictor, EightBitRowsAccumulateEachSampleOverItsPixels) {
    // Sample k of pixel x is the byte sum of sample k of pixels 0..x, for every sample count.
    for (const uint32_t stride : {1u, 2u, 3u, 4u, 5u})
        for (const uint32_t width : {0u, 1u, 2u, 7u, 33u}) {
            SCOPED_TRACE(testing::Message() << stride << " samples, " << width << " pixels");
            Bytes row(size_t(width) * stride + 1, 0xAB); // one byte past the row stays as it is
            for (size_t i = 0; i + 1 < row.size(); ++i)
                row[i] = uint8_t(i * 37 + 200);
            Bytes expected = row;
            for (uint32_t k = 0; k < stride && width > 0; ++k) {
                uint8_t sum = 0;
                for (uint32_t x = 0; x < width; ++x)
                    expected[x * stride + k] = sum = uint8_t(sum + row[x * stride + k]);
            }
            undoPredictor(row.data(), width, 8, stride);
            EXPECT_EQ(row, expected);
        }
}

TEST(Predictor, FourBitLzwFileAccumulatesNibbles) {
    TiffBuilder b =
        TiffBuilder::grey(5, 3, 4, test::lzwEncode({0x11, 0xF2, 0x00, 0x11, 0xF2, 0x00, 0x10, 0x00, 0x00}));
    b.shorts(259, {5}).shorts(317, {2});
    // Each row starts its sum afresh: the second begins with 1, not with 3 + 1.
    EXPECT_EQ(test::readWhole(b.build()).rows, (Bytes{0x12, 0x13, 0x30, 0x12, 0x13, 0x30, 0x11, 0x11, 0x10}));
}

TEST(Predictor, OneBitLzwFileUsesTheExclusiveOr) {
    Bytes strip = {0b10000000, 0b10000000, 0b01000000};
    TiffBuilder b = TiffBuilder::grey(3, 3, 1, test::lzwEncode(strip));
    b.shorts(259, {5}).shorts(317, {2});
    EXPECT_EQ(test::readWhole(b.build()).rows, (Bytes{0b11100000, 0b11100000, 0b01100000}));
}

} // namespace
} // namespace rdtif
