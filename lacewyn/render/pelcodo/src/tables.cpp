/*
 * Supplies the constant data of baseline JPEG coding: the scan order, the base quantisation
 * tables, the standard Huffman tables, and the scale and colour tables worked out from formulas.
 * The literal arrays are plain constants, while the Huffman, scale and colour tables are each
 * built on the first call of their accessor and kept in a function-local static. Later calls
 * return a reference to that same object, which stays valid until the program ends and is not
 * written again. The language makes that first build thread-safe, so accessors may be called in
 * any order.
 */
#include "tables.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace Pelcodo::detail {

// Position 2 holds 8, which is row 1, column 0. The mapping is not its own inverse (position 8
// holds 17), so reading and writing a stream must apply it in opposite directions.
const std::array<std::uint8_t, 64> kZigzag = {0,  1,  8,  16, 9,  2,  3,  10, 17, 24, 32, 25, 18, 11, 4,  5,
                                              12, 19, 26, 33, 40, 48, 41, 34, 27, 20, 13, 6,  7,  14, 21, 28,
                                              35, 42, 49, 56, 57, 50, 43, 36, 29, 22, 15, 23, 30, 37, 44, 51,
                                              58, 59, 52, 45, 38, 31, 39, 46, 53, 60, 61, 54, 47, 55, 62, 63};

// Natural order, row by row, whereas a DQT segment carries its entries in zigzag order. The table
// is not symmetric, so a swap of rows and columns would change the picture.
const std::array<std::uint8_t, 64> kLuminanceQuantBase = {
    16, 11,  10,  16, 24, 40, 51, 61, 12,  12,  14,  19,  26, 58, 60, 55,  14,  13,  16,  24, 40, 57,
    69, 56,  14,  17, 22, 29, 51, 87, 80,  62,  18,  22,  37, 56, 68, 109, 103, 77,  24,  35, 55, 64,
    81, 104, 113, 92, 49, 64, 78, 87, 103, 121, 120, 101, 72, 92, 95, 98,  112, 100, 103, 99};

// Also in natural order, but symmetric, so a mistaken transposition would not show here.
const std::array<std::uint8_t, 64> kChrominanceQuantBase = {
    17, 18, 24, 47, 99, 99, 99, 99, 18, 21, 26, 66, 99, 99, 99, 99, 24, 26, 56, 99, 99, 99,
    99, 99, 47, 66, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99,
    99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99, 99};

// The unsigned start value makes the sum run in unsigned, not in a byte; sixteen counts can reach
// 16 * 255 = 4080, more than symbols holds.
unsigned HuffmanTable::SymbolCount() const {
    return std::accumulate(counts.begin(), counts.end(), 0u);
}

// Only the symbols in use are compared, so leftovers behind them don't matter. The cap of 256
// keeps the comparison inside the array when the counts add up to more.
bool HuffmanTable::operator==(const HuffmanTable &other) const {
    const unsigned n = SymbolCount();
    return counts == other.counts && n == other.SymbolCount() &&
           std::equal(symbols.begin(), symbols.begin() + std::min(n, 256u), other.symbols.begin());
}

namespace {

// Entries not listed stay zero. The copies are unchecked, so pass at most 16 counts and 256
// symbols, with as many symbols as the counts add up to.
HuffmanTable MakeTable(std::initializer_list<std::uint8_t> counts,
                       std::initializer_list<std::uint8_t> symbols) {
    HuffmanTable table;
    std::copy(counts.begin(), counts.end(), table.counts.begin());
    std::copy(symbols.begin(), symbols.end(), table.symbols.begin());
    return table;
}

const std::array<HuffmanTable, 2> &DcTables() {
    static const std::array<HuffmanTable, 2> tables = {
        MakeTable({0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
        MakeTable({0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}),
    };
    return tables;
}

// Symbols stand in order of code length, and codes are assigned in that order, so moving one
// changes the codes. In the first table 0x01 and 0x02 take the two 2-bit codes and 0x03 the single
// 3-bit one; the counts of either table add up to 162.
const std::array<HuffmanTable, 2> &AcTables() {
    static const std::array<HuffmanTable, 2> tables = {
        MakeTable({0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d},
                  {0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61,
                   0x07, 0x22, 0x71, 0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52,
                   0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72, 0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25,
                   0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45,
                   0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63, 0x64,
                   0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
                   0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99,
                   0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6,
                   0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3,
                   0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8,
                   0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}),
        MakeTable({0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77},
                  {0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61,
                   0x71, 0x13, 0x22, 0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33,
                   0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1, 0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18,
                   0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36, 0x37, 0x38, 0x39, 0x3a, 0x43, 0x44,
                   0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59, 0x5a, 0x63,
                   0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
                   0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97,
                   0x98, 0x99, 0x9a, 0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4,
                   0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca,
                   0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7,
                   0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa}),
    };
    return tables;
}

// The largest entry is at u = v = 1, about 1.924 times the scale: 15760 for 8192 and 63042 for
// 32768, which would not fit in 16 signed bits.
std::array<std::int32_t, 64> MakeAanScales(double scale) {
    const double pi = std::acos(-1.0);
    auto s = [pi](int k) { return k == 0 ? 1.0 : std::sqrt(2.0) * std::cos(k * pi / 16.0); };
    std::array<std::int32_t, 64> out{};
    for (int v = 0; v < 8; ++v)
        for (int u = 0; u < 8; ++u)
            out[v * 8 + u] = static_cast<std::int32_t>(std::lround(s(v) * s(u) * scale));
    return out;
}

} // namespace

// The id indexes the pair directly and must be 0 (luminance) or 1 (chrominance); the same holds
// for the AC tables.
const HuffmanTable &StandardDcTable(int id) {
    return DcTables()[id];
}
const HuffmanTable &StandardAcTable(int id) {
    return AcTables()[id];
}

const std::array<std::int32_t, 64> &AanScales32768() {
    static const auto table = MakeAanScales(32768.0);
    return table;
}

const std::array<std::int32_t, 64> &AanScales8192() {
    static const auto table = MakeAanScales(8192.0);
    return table;
}

const ForwardColourTables &ForwardColour() {
    static const ForwardColourTables tables = [] {
        ForwardColourTables t{};
        // Slot 0 would be d = -256, which two byte samples cannot produce, and stays zero.
        for (int d = -255; d <= 255; ++d) {
            // t1 and t2 hold four times the luminance weights (306 / 256 is about 4 * 0.299, 117 /
            // 256 about 4 * 0.114). The 2 is half of that four, added in t1 alone so that a sum of
            // both rounds once. For d = -255 the shift rounds down to -305, giving -303.
            t.t1[d + 256] = static_cast<std::int16_t>(((306 * d + 128) >> 8) + 2);
            t.t2[d + 256] = static_cast<std::int16_t>((117 * d + 128) >> 8);
            // t3 and t4 hold twice the chrominance weights (173 / 512 is about 2 * 0.169), so
            // their rounding half is 1.
            t.t3[d + 256] = static_cast<std::int16_t>(((256 - 173 * d) >> 9) + 1);
            t.t4[d + 256] = static_cast<std::int16_t>(((256 - 83 * d) >> 9) + 1);
        }
        return t;
    }();
    return tables;
}

const InverseColourTables &InverseColour() {
    static const InverseColourTables tables = [] {
        InverseColourTables t{};
        for (int sample = 0; sample < 256; ++sample) {
            const int v = sample - 128;
            // c1 and c2 are whole sample steps: 1436 / 1024 is about 1.402. The extremes come from
            // c2, -227 at sample 0 and 225 at sample 255.
            t.c1[sample] = static_cast<std::int16_t>((1436 * v + 512) >> 10);
            t.c2[sample] = static_cast<std::int16_t>((1815 * v + 512) >> 10);
            // c3 and c4 are in quarter steps, with the rounding 2 in c3 alone. Their sum must be
            // divided by four before it meets Clamp: at sample 0 they are 178 and 366, and 544 +
            // 255 would index past the table, while 544 / 4 = 136 fits.
            t.c3[sample] = static_cast<std::int16_t>(((-352 * v + 128) >> 8) + 2);
            t.c4[sample] = static_cast<std::int16_t>((-731 * v + 128) >> 8);
        }
        // Covers sums from -384 to 639; a sum of 300 lands on entry 684, which holds 255.
        for (int i = 0; i < 1024; ++i)
            t.clamp[i] = static_cast<std::uint8_t>(std::clamp(i - InverseColourTables::kClampOffset, 0, 255));
        return t;
    }();
    return tables;
}

} // namespace Pelcodo::detail
