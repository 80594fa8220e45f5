#pragma once

#include <cstdint>
#include <span>

namespace rdtif {

// Unpacks a PackBits block held in memory until `out` is full; code 28 when the block ends
// first, inside a run or before it.
void unpackBitsBlock(std::span<const uint8_t> in, std::span<uint8_t> out);

} // namespace rdtif
