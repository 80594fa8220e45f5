#pragma once
// Read-only tables of the edge ramps.
#include <array>
#include <cstdint>

namespace kvfrg {

// Entry i: integer part of sqrt(i / 255) * 255 + 0.5.
const std::array<uint8_t, 256> &SquareRootTable();

} // namespace kvfrg
