#pragma once
// Per-channel monitor gamma tables.
#include <array>
#include <cstdint>

namespace kvblit {

using GammaTable = std::array<uint8_t, 256>;

// Entry i = round(255 (i / 255) ^ (g / 100)); values below 1 count as 1 (no infinite exponent).
GammaTable MakeGammaTable(int hundredths);

} // namespace kvblit
