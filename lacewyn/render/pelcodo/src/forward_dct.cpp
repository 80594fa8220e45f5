#include "forward_dct.h"

#include "lanes.h"
#include "tables.h"
#include "transpose_lanes.h"

#include <algorithm>
#include <bit>

#include <immintrin.h>

namespace Pelcodo::detail {

namespace {

constexpr std::int32_t k0_707106781 = 181;
constexpr std::int32_t k0_382683433 = 98;
constexpr std::int32_t k0_541196100 = 139;
constexpr std::int32_t k1_306562965 = 334;

// Every operand of a multiply here is a multiple of 256: the samples enter as multiples of
// 65536, and the first pass's products as multiples of 256. So the rounding to 8 fractional
// bits that the inverse transform needs never acts, and a plain shift gives the same result.
template <typename T> inline T MultiplyExact(T x, std::int32_t constant) {
    return (x >> 8) * constant;
}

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
    const T z1 = MultiplyExact(tmp12 + tmp13, k0_707106781);
    d[2 * stride] = tmp13 + z1;
    d[6 * stride] = tmp13 - z1;

    tmp10 = tmp4 + tmp5;
    tmp11 = tmp5 + tmp6;
    tmp12 = tmp6 + tmp7;
    const T z5 = MultiplyExact(tmp10 - tmp12, k0_382683433);
    const T z2 = MultiplyExact(tmp10, k0_541196100) + z5;
    const T z4 = MultiplyExact(tmp12, k1_306562965) + z5;
    const T z3 = MultiplyExact(tmp11, k0_707106781);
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

// All 64 samples equal, as on the blank parts of a page.
inline bool IsFlat(const std::int16_t *block) {
    const __m128i first = _mm_set1_epi16(block[0]);
    __m128i differ = _mm_setzero_si128();
    for (int i = 0; i < 8; ++i)
        differ = _mm_or_si128(
            differ, _mm_xor_si128(first, _mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i * 8))));
    return _mm_movemask_epi8(_mm_cmpeq_epi8(differ, _mm_setzero_si128())) == 0xFFFF;
}

void QuantiseBlock(const std::int32_t *work, std::int16_t *block, const Divisors &divisors) {
    for (int i = 0; i < 64; ++i)
        block[Transposed(i)] = Quantise((work[i] + 8) >> 4, divisors[i]);
}

// Eight rows of 16-bit samples, each widened to the 32-bit operand of the first pass,
// (sample - 128) * 65536.
__attribute__((target("avx2"))) inline void LoadRows(const std::int16_t *block, __m256i *v) {
    const __m256i bias = _mm256_set1_epi32(128);
    for (int i = 0; i < 8; ++i) {
        const __m256i row =
            _mm256_cvtepi16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i *>(block + i * 8)));
        v[i] = _mm256_slli_epi32(_mm256_sub_epi32(row, bias), 16);
    }
}

template <typename Entry>
__attribute__((target("avx2"))) inline __m256i LoadLanes(const std::array<Entry, 256 / sizeof(Entry)> &a,
                                                         int at) {
    return _mm256_load_si256(reinterpret_cast<const __m256i *>(a.data() + at));
}

// Quantise on eight lanes: the one-lane path's rounding and division as one multiplication by
// the lane reciprocal of 16 * value and a shift. The numerators stay below 2^30.
__attribute__((target("avx2"))) inline __m256i QuantiseLanes(__m256i v, const Divisors &divisors, int at) {
    const __m256i sign = _mm256_srai_epi32(v, 31);
    const __m256i n =
        _mm256_add_epi32(_mm256_add_epi32(_mm256_abs_epi32(v), sign), LoadLanes(divisors.bias, at));
    const __m256i even = _mm256_srlv_epi64(_mm256_mul_epu32(n, LoadLanes(divisors.multiplier, at)),
                                           LoadLanes(divisors.evenShift, at / 2));
    const __m256i odd =
        _mm256_srlv_epi64(_mm256_mul_epu32(_mm256_srli_epi64(n, 32), LoadLanes(divisors.oddMultiplier, at)),
                          LoadLanes(divisors.oddShift, at / 2));
    const __m256i q = _mm256_blend_epi32(even, odd, 0xAA);
    return _mm256_sub_epi32(_mm256_xor_si256(q, sign), sign);
}

// Both passes on eight lanes at once, columns first: every operand of the rounding multiply is a
// multiple of 256 in either order, so the transform is exact and the order free. The columns
// pass works on the rows as loaded, the rows pass on their transpose, which leaves the block
// transposed without turning it back.
__attribute__((target("avx2"))) void ForwardTransformBlockAvx2(std::int16_t *block,
                                                               const Divisors &divisors) {
    __m256i v[8];
    LoadRows(block, v);
    Butterfly(reinterpret_cast<Lanes8 *>(v), 1);
    TransposeLanes(v);
    Butterfly(reinterpret_cast<Lanes8 *>(v), 1);
    for (int r = 0; r < 8; r += 2) {
        const __m256i packed = _mm256_packs_epi32(QuantiseLanes(v[r], divisors, r * 8),
                                                  QuantiseLanes(v[r + 1], divisors, r * 8 + 8));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(block + r * 8),
                            _mm256_permute4x64_epi64(packed, 0xD8));
    }
}

// Sixteen lanes: two blocks side by side, the first in the low half of every vector and the
// second in the high half, each half doing the eight-lane path's arithmetic.
using Lanes16 = std::int32_t __attribute__((vector_size(64)));
// The zero-masked forms with every lane selected: GCC 12's plain forms start from an undefined
// vector that -Wuninitialized reports.
constexpr __mmask16 kAllLanes = 0xFFFF;
constexpr __mmask8 kAllPairs = 0xFF;

// Row i of both blocks, widened to the first pass's operands as LoadRows does.
__attribute__((target("avx512f,avx512bw"))) inline void LoadRowPairs(const std::int16_t *first,
                                                                     const std::int16_t *second, __m512i *v) {
    const __m512i bias = _mm512_set1_epi32(128);
    for (int i = 0; i < 8; ++i) {
        const __m256i rows = _mm256_inserti128_si256(
            _mm256_castsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i *>(first + i * 8))),
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(second + i * 8)), 1);
        v[i] = _mm512_maskz_slli_epi32(
            kAllLanes, _mm512_sub_epi32(_mm512_maskz_cvtepi16_epi32(kAllLanes, rows), bias), 16);
    }
}

// Transposes each half's 8x8 block, as TransposeLanes does for one.
__attribute__((target("avx512f,avx512bw"))) inline void TransposeLanePairs(__m512i *rows) {
    __m512i t[8], u[8];
    for (int i = 0; i < 4; ++i) {
        t[2 * i] = _mm512_maskz_unpacklo_epi32(kAllLanes, rows[2 * i], rows[2 * i + 1]);
        t[2 * i + 1] = _mm512_maskz_unpackhi_epi32(kAllLanes, rows[2 * i], rows[2 * i + 1]);
    }
    for (int i = 0; i < 2; ++i) {
        u[4 * i] = _mm512_maskz_unpacklo_epi64(kAllPairs, t[4 * i], t[4 * i + 2]);
        u[4 * i + 1] = _mm512_maskz_unpackhi_epi64(kAllPairs, t[4 * i], t[4 * i + 2]);
        u[4 * i + 2] = _mm512_maskz_unpacklo_epi64(kAllPairs, t[4 * i + 1], t[4 * i + 3]);
        u[4 * i + 3] = _mm512_maskz_unpackhi_epi64(kAllPairs, t[4 * i + 1], t[4 * i + 3]);
    }
    // Within each half: the low 128 bits of u[i] and u[i + 4], then their high 128 bits.
    const __m512i lows = _mm512_setr_epi64(0, 1, 8, 9, 4, 5, 12, 13);
    const __m512i highs = _mm512_setr_epi64(2, 3, 10, 11, 6, 7, 14, 15);
    for (int i = 0; i < 4; ++i) {
        rows[i] = _mm512_permutex2var_epi64(u[i], lows, u[i + 4]);
        rows[i + 4] = _mm512_permutex2var_epi64(u[i], highs, u[i + 4]);
    }
}

template <typename Entry>
__attribute__((target("avx512f,avx512bw"))) inline __m512i
LoadLanePairs(const std::array<Entry, 256 / sizeof(Entry)> &a, int at) {
    return _mm512_maskz_broadcast_i64x4(kAllPairs,
                                        _mm256_load_si256(reinterpret_cast<const __m256i *>(a.data() + at)));
}

// QuantiseLanes on both halves.
__attribute__((target("avx512f,avx512bw"))) inline __m512i
QuantiseLanePairs(__m512i v, const Divisors &divisors, int at) {
    const __m512i sign = _mm512_maskz_srai_epi32(kAllLanes, v, 31);
    const __m512i n = _mm512_add_epi32(_mm512_add_epi32(_mm512_maskz_abs_epi32(kAllLanes, v), sign),
                                       LoadLanePairs(divisors.bias, at));
    const __m512i even = _mm512_maskz_srlv_epi64(
        kAllPairs, _mm512_maskz_mul_epu32(kAllPairs, n, LoadLanePairs(divisors.multiplier, at)),
        LoadLanePairs(divisors.evenShift, at / 2));
    const __m512i odd =
        _mm512_maskz_srlv_epi64(kAllPairs,
                                _mm512_maskz_mul_epu32(kAllPairs, _mm512_maskz_srli_epi64(kAllPairs, n, 32),
                                                       LoadLanePairs(divisors.oddMultiplier, at)),
                                LoadLanePairs(divisors.oddShift, at / 2));
    const __m512i q = _mm512_mask_blend_epi32(0xAAAA, even, odd);
    return _mm512_sub_epi32(_mm512_xor_si512(q, sign), sign);
}

__attribute__((target("avx512f,avx512bw"))) void
ForwardTransformBlockPairAvx512(std::int16_t *first, std::int16_t *second, const Divisors &divisors) {
    __m512i v[8];
    LoadRowPairs(first, second, v);
    Butterfly(reinterpret_cast<Lanes16 *>(v), 1);
    TransposeLanePairs(v);
    Butterfly(reinterpret_cast<Lanes16 *>(v), 1);
    // The pack interleaves quarters of rows r and r + 1; the permute gathers each block's two rows.
    const __m512i gather = _mm512_setr_epi64(0, 2, 1, 3, 4, 6, 5, 7);
    for (int r = 0; r < 8; r += 2) {
        const __m512i packed = _mm512_maskz_permutexvar_epi64(
            kAllPairs, gather,
            _mm512_packs_epi32(QuantiseLanePairs(v[r], divisors, r * 8),
                               QuantiseLanePairs(v[r + 1], divisors, r * 8 + 8)));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(first + r * 8),
                            _mm512_maskz_extracti64x4_epi64(kAllPairs, packed, 0));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(second + r * 8),
                            _mm512_maskz_extracti64x4_epi64(kAllPairs, packed, 1));
    }
}

} // namespace

Divisors MakeDivisors(const std::array<std::uint16_t, 64> &quant) {
    const auto &scales = AanScales32768();
    Divisors out;
    for (int i = 0; i < 64; ++i) {
        Divisor &d = out.entries[i];
        d.value = static_cast<std::uint32_t>(quant[i]) * static_cast<std::uint32_t>(scales[i]);
        d.half = d.value / 2;
        // Exact for numerators below 2^31: shift = 31 + ceil(log2(value)).
        d.shift = 31 + static_cast<int>(std::bit_width(d.value - 1));
        d.reciprocal = ((std::uint64_t{1} << d.shift) + d.value - 1) / d.value;
        // Lanes: the rounding (v + 8) >> 4 followed by the division of |x| + half by value
        // equals one division of |v| + (v < 0 ? 7 : 8) + 16 * half by 16 * value, as nested
        // floor divisions merge. Its multiplier, ceil(2^(34 + l) / (16 * value)) with
        // l = ceil(log2(value)), exceeds 2^(34 + l) / (16 * value) by less than 1, so for
        // numerators below 2^30 the quotient's excess stays below 2^-(4 + l) <= 1 / (16 * value)
        // and the quotient is exact. Every value is at least 2494 (the smallest scale times an
        // entry of 1), so the multiplier fits 32 bits.
        const int lengthBits = static_cast<int>(std::bit_width(d.value - 1));
        const int lane = Transposed(i);
        const std::size_t pair = static_cast<std::size_t>(lane / 2);
        const auto multiplier =
            static_cast<std::uint32_t>(((std::uint64_t{1} << (30 + lengthBits)) + d.value - 1) / d.value);
        out.bias[lane] = 16 * d.half + 8;
        out.multiplier[lane] = multiplier;
        if (lane % 2 == 0) {
            out.evenShift[pair] = static_cast<std::uint64_t>(34 + lengthBits);
        } else {
            out.oddMultiplier[lane - 1] = multiplier;
            out.oddShift[pair] = static_cast<std::uint64_t>(2 + lengthBits);
        }
    }
    return out;
}

void ForwardTransformBlockScalar(std::int16_t *block, const Divisors &divisors) {
    // Rows first, as the reference order.
    std::int32_t work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = (static_cast<std::int32_t>(block[i]) - 128) * 65536;
    for (int row = 0; row < 8; ++row)
        Butterfly(work + row * 8, 1);
    for (int column = 0; column < 8; ++column)
        Butterfly(work + column, 8);
    QuantiseBlock(work, block, divisors);
}

void ForwardTransformBlockPair(std::int16_t *first, std::int16_t *second, const Divisors &divisors) {
    if (!HasAvx512Words() || IsFlat(first) || IsFlat(second)) {
        ForwardTransformBlock(first, divisors);
        ForwardTransformBlock(second, divisors);
        return;
    }
    ForwardTransformBlockPairAvx512(first, second, divisors);
}

void ForwardTransformBlocks(std::int16_t *blocks, int count, const Divisors &divisors) {
    int b = 0;
    for (; b + 2 <= count; b += 2)
        ForwardTransformBlockPair(blocks + b * 64, blocks + b * 64 + 64, divisors);
    if (b < count)
        ForwardTransformBlock(blocks + b * 64, divisors);
}

void ForwardTransformBlock(std::int16_t *block, const Divisors &divisors) {
    if (IsFlat(block)) {
        // Every difference of the butterflies is zero, so only the DC term is left: 64 times the
        // operand, (sample - 128) * 2^22. The other terms quantise to zero, as half < value.
        const std::int32_t dc = (static_cast<std::int32_t>(block[0]) - 128) * (1 << 22);
        block[0] = Quantise((dc + 8) >> 4, divisors[0]);
        std::fill(block + 1, block + 64, std::int16_t{0});
        return;
    }
    if (HasAvx2())
        ForwardTransformBlockAvx2(block, divisors);
    else
        ForwardTransformBlockScalar(block, divisors);
}

} // namespace Pelcodo::detail
