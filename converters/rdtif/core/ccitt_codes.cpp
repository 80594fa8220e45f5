/*
 * Builds one table per colour that maps any 13-bit window of the stream to the code it starts
 * with. The code lists are expanded so that each code fills all the slots sharing its leading
 * bits, which lets a caller identify a code of any length with a single index. Slots that no code
 * reaches remain invalid, and that is how bad data is noticed.
 */
#include "ccitt_codes.h"

#include <array>
#include <cstddef>
#include <vector>

namespace rdtif {

namespace {

// The value is right-aligned and the length supplies its leading zeros: {8, 0x35} is 00110101.
struct Code {
    uint8_t length;
    uint16_t bits;
};

// ITU-T T.4 terminating codes for runs 0..63.
constexpr Code kWhiteTerminating[64] = {
    {8, 0x35}, {6, 0x07}, {4, 0x07}, {4, 0x08}, {4, 0x0B}, {4, 0x0C}, {4, 0x0E}, {4, 0x0F},
    {5, 0x13}, {5, 0x14}, {5, 0x07}, {5, 0x08}, {6, 0x08}, {6, 0x03}, {6, 0x34}, {6, 0x35},
    {6, 0x2A}, {6, 0x2B}, {7, 0x27}, {7, 0x0C}, {7, 0x08}, {7, 0x17}, {7, 0x03}, {7, 0x04},
    {7, 0x28}, {7, 0x2B}, {7, 0x13}, {7, 0x24}, {7, 0x18}, {8, 0x02}, {8, 0x03}, {8, 0x1A},
    {8, 0x1B}, {8, 0x12}, {8, 0x13}, {8, 0x14}, {8, 0x15}, {8, 0x16}, {8, 0x17}, {8, 0x28},
    {8, 0x29}, {8, 0x2A}, {8, 0x2B}, {8, 0x2C}, {8, 0x2D}, {8, 0x04}, {8, 0x05}, {8, 0x0A},
    {8, 0x0B}, {8, 0x52}, {8, 0x53}, {8, 0x54}, {8, 0x55}, {8, 0x24}, {8, 0x25}, {8, 0x58},
    {8, 0x59}, {8, 0x5A}, {8, 0x5B}, {8, 0x4A}, {8, 0x4B}, {8, 0x32}, {8, 0x33}, {8, 0x34},
};

// The index is the run length, so the order of entries matters: entry 2, {2, 0x03}, is the code 11
// for two black pixels.
constexpr Code kBlackTerminating[64] = {
    {10, 0x37}, {3, 0x02},  {2, 0x03},  {2, 0x02},  {3, 0x03},  {4, 0x03},  {4, 0x02},  {5, 0x03},
    {6, 0x05},  {6, 0x04},  {7, 0x04},  {7, 0x05},  {7, 0x07},  {8, 0x04},  {8, 0x07},  {9, 0x18},
    {10, 0x17}, {10, 0x18}, {10, 0x08}, {11, 0x67}, {11, 0x68}, {11, 0x6C}, {11, 0x37}, {11, 0x28},
    {11, 0x17}, {11, 0x18}, {12, 0xCA}, {12, 0xCB}, {12, 0xCC}, {12, 0xCD}, {12, 0x68}, {12, 0x69},
    {12, 0x6A}, {12, 0x6B}, {12, 0xD2}, {12, 0xD3}, {12, 0xD4}, {12, 0xD5}, {12, 0xD6}, {12, 0xD7},
    {12, 0x6C}, {12, 0x6D}, {12, 0xDA}, {12, 0xDB}, {12, 0x54}, {12, 0x55}, {12, 0x56}, {12, 0x57},
    {12, 0x64}, {12, 0x65}, {12, 0x52}, {12, 0x53}, {12, 0x24}, {12, 0x37}, {12, 0x38}, {12, 0x27},
    {12, 0x28}, {12, 0x58}, {12, 0x59}, {12, 0x2B}, {12, 0x2C}, {12, 0x5A}, {12, 0x66}, {12, 0x67},
};

// Make-up codes for runs 64, 128, ..., 1728.
constexpr Code kWhiteMakeUp[27] = {
    {5, 0x1B}, {5, 0x12}, {6, 0x17}, {7, 0x37}, {8, 0x36}, {8, 0x37}, {8, 0x64}, {8, 0x65}, {8, 0x68},
    {8, 0x67}, {9, 0xCC}, {9, 0xCD}, {9, 0xD2}, {9, 0xD3}, {9, 0xD4}, {9, 0xD5}, {9, 0xD6}, {9, 0xD7},
    {9, 0xD8}, {9, 0xD9}, {9, 0xDA}, {9, 0xDB}, {9, 0x98}, {9, 0x99}, {9, 0x9A}, {6, 0x18}, {9, 0x9B},
};

// Entry i stands for 64 * (i + 1) pixels. The 13-bit codes here are the longest of all, so the
// lookup window cannot be narrower.
constexpr Code kBlackMakeUp[27] = {
    {10, 0x0F}, {12, 0xC8}, {12, 0xC9}, {12, 0x5B}, {12, 0x33}, {12, 0x34}, {12, 0x35},
    {13, 0x6C}, {13, 0x6D}, {13, 0x4A}, {13, 0x4B}, {13, 0x4C}, {13, 0x4D}, {13, 0x72},
    {13, 0x73}, {13, 0x74}, {13, 0x75}, {13, 0x76}, {13, 0x77}, {13, 0x52}, {13, 0x53},
    {13, 0x54}, {13, 0x55}, {13, 0x5A}, {13, 0x5B}, {13, 0x64}, {13, 0x65},
};

// Extended make-up codes for runs 1792, 1856, ..., 2560, shared by both colours.
constexpr Code kExtendedMakeUp[13] = {
    {11, 0x08}, {11, 0x0C}, {11, 0x0D}, {12, 0x12}, {12, 0x13}, {12, 0x14}, {12, 0x15},
    {12, 0x16}, {12, 0x17}, {12, 0x1C}, {12, 0x1D}, {12, 0x1E}, {12, 0x1F},
};

constexpr Code kEndOfLine = {12, 0x001};

using Table = std::vector<CcittCode>;

// Places the code at the top of the window and lets the free low bits take every value. {8, 0x35}
// leaves 5 bits free, so it fills the 32 slots from 0x6A0 to 0x6BF. No code is a prefix of
// another, so the order of calls does not matter.
void put(Table &table, Code code, CcittCode entry) {
    // The callers pass 0 as the length; the real one is set here.
    entry.length = code.length;
    const int free = kCcittPeekBits - code.length;
    const uint32_t base = uint32_t(code.bits) << free;
    for (uint32_t i = 0; i < (1u << free); ++i)
        table[base | i] = entry;
}

Table build(const Code (&terminating)[64], const Code (&makeUp)[27]) {
    // Default entries are kInvalid, which is what unfilled slots keep.
    Table table(size_t(1) << kCcittPeekBits);
    for (uint16_t run = 0; run < 64; ++run)
        put(table, terminating[run], {run, 0, CcittCode::kTerminating});
    for (uint16_t i = 0; i < 27; ++i)
        put(table, makeUp[i], {uint16_t(64 * (i + 1)), 0, CcittCode::kMakeUp});
    // The index runs from 1792 at i = 0 to 2560 at i = 12, and these codes go into the tables of
    // both colours.
    for (uint16_t i = 0; i < 13; ++i)
        put(table, kExtendedMakeUp[i], {uint16_t(1792 + 64 * i), 0, CcittCode::kMakeUp});
    put(table, kEndOfLine, {0, 0, CcittCode::kEndOfLine});
    return table;
}

} // namespace

const CcittCode &ccittLookup(int colour, uint32_t next13Bits) {
    // Built on the first call and kept until the program ends, so returned references stay valid.
    static const std::array<Table, 2> tables = {build(kWhiteTerminating, kWhiteMakeUp),
                                                build(kBlackTerminating, kBlackMakeUp)};
    // Nothing is range-checked: colour must be 0 or 1 and the window below 8192.
    return tables[colour][next13Bits];
}

} // namespace rdtif
