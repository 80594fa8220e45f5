#include "forward_dct.h"

#include "lanes.h"
#include "tables.h"

#include <bit>
#include <cstring>

namespace Pelcodo::detail {

namespace {

constexpr std::int32_t k0_707106781 = 181;
constexpr std::int32_t k0_382683433 = 98;
constexpr std::int32_t k0_541196100 = 139;
constexpr std::int32_t k1_306562965 = 334;

// One 8-point pass of the Arai-Agui-Nakajima scaled DCT over d[0], d[stride], ... T is a
// 32-bit integer or a vector of them, so the vector path does the very same arithmetic.
template <typename T> inline void Butterfly(T *d, int stride) {
    const T tmp0 = d[0] + d[7 * stride];
    const T tmp7 = d[0] - d[7 * stride];
    const T tmp1 = d[stride] + d[6 * stride];
    const T tmp6 = d[stride] - d[6 * stride];
    const T tmp2 = d[2 * stride] + d[5 * stride];
    const T tmp5 = d[2 * stride] - d[5 * stride];
    const T tmp3 = d[3 * stride] + d[4 * stride];
    const T tmp4 = d[3 * stride] - d[4 * stride];

    T tmp10 = tmp0 + tmp3;
    const T tmp13 = tmp0 - tmp3;
    T tmp11 = tmp1 + tmp2;
    T tmp12 = tmp1 - tmp2;
    d[0] = tmp10 + tmp11;
    d[4 * stride] = tmp10 - tmp11;
    const T z1 = Multiply(tmp12 + tmp13, k0_707106781);
    d[2 * stride] = tmp13 + z1;
    d[6 * stride] = tmp13 - z1;

    tmp10 = tmp4 + tmp5;
    tmp11 = tmp5 + tmp6;
    tmp12 = tmp6 + tmp7;
    const T z5 = Multiply(tmp10 - tmp12, k0_382683433);
    const T z2 = Multiply(tmp10, k0_541196100) + z5;
    const T z4 = Multiply(tmp12, k1_306562965) + z5;
    const T z3 = Multiply(tmp11, k0_707106781);
    const T z11 = tmp7 + z3;
    const T z13 = tmp7 - z3;
    d[5 * stride] = z13 + z2;
    d[3 * stride] = z13 - z2;
    d[stride] = z11 + z4;
    d[7 * stride] = z11 - z4;
}

// Rounds to nearest with halves away from zero.
inline std::int16_t Quantise(std::int32_t v, const Divisor &d) {
    if (v >= 0) {
        const std::uint64_t n = static_cast<std::uint32_t>(v) + d.half;
        return static_cast<std::int16_t>((n * d.reciprocal) >> d.shift);
    }
    const std::uint64_t n = d.half + static_cast<std::uint32_t>(-v);
    return static_cast<std::int16_t>(-static_cast<std::int32_t>((n * d.reciprocal) >> d.shift));
}

void QuantiseBlock(const std::int32_t *work, std::int16_t *block, const Divisors &divisors) {
    for (int i = 0; i < 64; ++i)
        block[i] = Quantise((work[i] + 8) >> 4, divisors[i]);
}

// Both passes on eight lanes at once: the rows pass works on the transposed block, so every
// lane holds one row, and the columns pass on the block as it is.
__attribute__((target("avx2"))) void ForwardTransformBlockAvx2(std::int16_t *block,
                                                               const Divisors &divisors) {
    alignas(32) std::int32_t work[64];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            work[c * 8 + r] = (static_cast<std::int32_t>(block[r * 8 + c]) - 128) * 65536;
    Lanes8 v[8];
    std::memcpy(v, work, sizeof work);
    Butterfly(v, 1);
    std::memcpy(work, v, sizeof work);
    alignas(32) std::int32_t rows[64];
    for (int u = 0; u < 8; ++u)
        for (int r = 0; r < 8; ++r)
            rows[r * 8 + u] = work[u * 8 + r];
    std::memcpy(v, rows, sizeof rows);
    Butterfly(v, 1);
    std::memcpy(rows, v, sizeof rows);
    QuantiseBlock(rows, block, divisors);
}

} // namespace

Divisors MakeDivisors(const std::array<std::uint16_t, 64> &quant) {
    const auto &scales = AanScales32768();
    Divisors out;
    for (int i = 0; i < 64; ++i) {
        Divisor &d = out[i];
        d.value = static_cast<std::uint32_t>(quant[i]) * static_cast<std::uint32_t>(scales[i]);
        d.half = d.value / 2;
        // Exact for numerators below 2^31: shift = 31 + ceil(log2(value)).
        d.shift = 31 + static_cast<int>(std::bit_width(d.value - 1));
        d.reciprocal = ((std::uint64_t{1} << d.shift) + d.value - 1) / d.value;
    }
    return out;
}

void ForwardTransformBlockScalar(std::int16_t *block, const Divisors &divisors) {
    std::int32_t work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = (static_cast<std::int32_t>(block[i]) - 128) * 65536;
    for (int row = 0; row < 8; ++row)
        Butterfly(work + row * 8, 1);
    for (int column = 0; column < 8; ++column)
        Butterfly(work + column, 8);
    QuantiseBlock(work, block, divisors);
}

void ForwardTransformBlock(std::int16_t *block, const Divisors &divisors) {
    if (HasAvx2())
        ForwardTransformBlockAvx2(block, divisors);
    else
        ForwardTransformBlockScalar(block, divisors);
}

} // namespace Pelcodo::detail
