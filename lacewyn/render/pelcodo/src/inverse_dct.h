#pragma once
#include <array>
#include <cstdint>

namespace Pelcodo::detail {

// Dequantisation multipliers: the table entries times the AAN factors scaled by 8192.
struct Multipliers {
    std::array<std::int64_t, 64> wide{};
    // The same values in 32 bits (table entries stay below 2^16, the factors below 2^14).
    alignas(32) std::array<std::int32_t, 64> narrow{};
    // The largest coefficient magnitude whose product stays within the 32-bit paths' range.
    alignas(32) std::array<std::uint16_t, 64> narrowLimit{};
    // narrow and narrowLimit in transposed (column-major) order.
    alignas(32) std::array<std::int32_t, 64> narrowTransposed{};
    alignas(32) std::array<std::uint16_t, 64> narrowLimitTransposed{};
};
Multipliers MakeMultipliers(const std::array<std::uint16_t, 64> &quant);

// A block whose AC coefficients are all zero, as most of a photograph's are: every sample is
// the DC's, in any width.
void InverseTransformDcBlock(std::int16_t dc, const Multipliers &multipliers, std::uint8_t *samples);
// Dequantises and inverse-transforms one block of coefficients in transposed order (entry
// column * 8 + row) into 64 samples (natural order). Blocks within picture range take 32 bits
// (eight lanes where AVX2 is present, which the transposed order spares a turn); any other
// block takes 64 bits, so no corrupt coefficient can overflow. All paths agree.
void InverseTransformBlock(const std::int16_t *transposed, const Multipliers &multipliers,
                           std::uint8_t *samples);
// The one-lane paths alone (32 bits, else 64) on coefficients in natural order, kept callable
// so tests can hold the paths equal.
void InverseTransformBlockScalar(const std::int16_t *coefficients, const Multipliers &multipliers,
                                 std::uint8_t *samples);
// The 64-bit path alone, natural order.
void InverseTransformBlockWide(const std::int16_t *coefficients, const Multipliers &multipliers,
                               std::uint8_t *samples);

} // namespace Pelcodo::detail
