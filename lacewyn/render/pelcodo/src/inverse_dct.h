#pragma once
#include <array>
#include <cstdint>

namespace Pelcodo::detail {

// Dequantisation multipliers: the table entries times the AAN factors scaled by 8192.
using Multipliers = std::array<std::int64_t, 64>;
Multipliers MakeMultipliers(const std::array<std::uint16_t, 64> &quant);

// Dequantises and inverse-transforms one block of coefficients (natural order) into 64
// samples. Works in 64 bits so that no corrupt coefficient can overflow.
void InverseTransformBlock(const std::int16_t *coefficients, const Multipliers &multipliers,
                           std::uint8_t *samples);

} // namespace Pelcodo::detail
