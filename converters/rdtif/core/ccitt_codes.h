#pragma once

#include <cstdint>

namespace rdtif {

// One entry of the T.4 modified-Huffman code lookup: what the next code is, and how long.
struct CcittCode {
    enum Kind : uint8_t { kInvalid, kTerminating, kMakeUp, kEndOfLine };
    uint16_t run = 0;
    uint8_t length = 0;
    Kind kind = kInvalid;
};

constexpr int kCcittPeekBits = 13;

// Lookup by the next 13 bits (most significant first) for white (0) or black (1) runs.
const CcittCode &ccittLookup(int colour, uint32_t next13Bits);

} // namespace rdtif
