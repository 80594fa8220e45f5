#pragma once
#include <array>
#include <cstdint>

namespace Pelcodo::detail {

// Divisor of one coefficient position, with a reciprocal that gives the same quotient as the
// integer division for every numerator below 2^31.
struct Divisor {
    std::uint32_t value = 1;
    std::uint32_t half = 0;
    std::uint64_t reciprocal = 0;
    int shift = 0;
};

using Divisors = std::array<Divisor, 64>;

// Divisors of a quantisation table: each entry times the scaled AAN factor of its position.
Divisors MakeDivisors(const std::array<std::uint16_t, 64> &quant);

// Transforms one 8x8 block of samples (natural order) and quantises it in place, on eight
// lanes at once where the processor allows; the result never depends on the path.
void ForwardTransformBlock(std::int16_t *block, const Divisors &divisors);
// The plain one-lane path, kept callable so tests can hold the two paths equal.
void ForwardTransformBlockScalar(std::int16_t *block, const Divisors &divisors);

} // namespace Pelcodo::detail
