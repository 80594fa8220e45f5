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

// The divisors of the 64 positions, natural order, plus the whole quantisation of a transform
// result v laid out for eight lanes in transposed order. With n = |v| + bias + (v < 0 ? -1 : 0),
// the quotient is floor(n * multiplier / 2^shift): the rounding of v to 4 fewer fractional bits
// and the division merge into one division by 16 * value. Each 64-bit lane pair has the
// multiplier of its odd lane in the low half of oddMultiplier and the shifts that leave the
// even quotient in its low half (evenShift) and the odd one in its high half (oddShift).
struct Divisors {
    std::array<Divisor, 64> entries;
    alignas(32) std::array<std::uint32_t, 64> bias{};
    alignas(32) std::array<std::uint32_t, 64> multiplier{};
    alignas(32) std::array<std::uint32_t, 64> oddMultiplier{};
    alignas(32) std::array<std::uint64_t, 32> evenShift{};
    alignas(32) std::array<std::uint64_t, 32> oddShift{};

    const Divisor &operator[](int i) const { return entries[static_cast<std::size_t>(i)]; }
};

// Divisors of a quantisation table: each entry times the scaled AAN factor of its position.
Divisors MakeDivisors(const std::array<std::uint16_t, 64> &quant);

// Where transformed blocks keep the coefficient of natural position i (row * 8 + column): column
// by column, so that the eight-lane path needs no transpose back.
constexpr int Transposed(int i) {
    return (i % 8) * 8 + i / 8;
}

// Transforms one 8x8 block of samples (natural order) and quantises it in place, leaving the
// coefficients transposed; on eight lanes at once where the processor allows, and the result
// never depends on the path.
void ForwardTransformBlock(std::int16_t *block, const Divisors &divisors);
// Transforms two blocks with the same divisors as ForwardTransformBlock does each, both at once
// on sixteen lanes where the processor allows.
void ForwardTransformBlockPair(std::int16_t *first, std::int16_t *second, const Divisors &divisors);
// Transforms count consecutive blocks with the same divisors, two at a time.
void ForwardTransformBlocks(std::int16_t *blocks, int count, const Divisors &divisors);
// The plain one-lane path, kept callable so tests can hold the two paths equal.
void ForwardTransformBlockScalar(std::int16_t *block, const Divisors &divisors);

} // namespace Pelcodo::detail
