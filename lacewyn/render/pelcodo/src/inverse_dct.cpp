#include "inverse_dct.h"

#include "lanes.h"
#include "tables.h"
#include "transpose_lanes.h"

#include <algorithm>
#include <cstring>

#include <immintrin.h>

namespace Pelcodo::detail {

namespace {

constexpr std::int32_t k1_414213562 = 362;
constexpr std::int32_t k2_613125930 = 669;
constexpr std::int32_t k1_082392200 = 277;
constexpr std::int32_t k0_765366865 = 196;

// One pass grows its inputs by at most 28 times, so inputs up to 2^26 cannot overflow 32 bits.
constexpr std::int64_t kNarrowLimit = std::int64_t{1} << 26;

// One 8-point pass of the AAN scaled inverse DCT over d[0], d[stride], ... T is a 32- or
// 64-bit integer or a vector of 32-bit ones: the same arithmetic on every path.
template <typename T> inline void Butterfly(T *d, int stride) {
    T tmp0 = d[0], tmp1 = d[2 * stride], tmp2 = d[4 * stride], tmp3 = d[6 * stride];
    const T tmp10 = tmp0 + tmp2;
    const T tmp11 = tmp0 - tmp2;
    const T tmp13 = tmp1 + tmp3;
    const T tmp12 = Multiply<T>(tmp1 - tmp3, k1_414213562) - tmp13;
    tmp0 = tmp10 + tmp13;
    tmp3 = tmp10 - tmp13;
    tmp1 = tmp11 + tmp12;
    tmp2 = tmp11 - tmp12;

    const T z13 = d[5 * stride] + d[3 * stride];
    const T z10 = d[5 * stride] - d[3 * stride];
    const T z11 = d[stride] + d[7 * stride];
    const T z12 = d[stride] - d[7 * stride];
    const T tmp7 = z11 + z13;
    const T odd11 = Multiply<T>(z11 - z13, k1_414213562);
    const T z5 = Multiply<T>(z10 - z12, k0_765366865);
    const T odd10 = z5 - Multiply<T>(z10, k2_613125930);
    const T odd12 = Multiply<T>(z12, k1_082392200) - z5;
    const T tmp6 = odd12 - tmp7;
    const T tmp5 = odd11 - tmp6;
    const T tmp4 = odd10 + tmp5;

    d[0] = tmp0 + tmp7;
    d[7 * stride] = tmp0 - tmp7;
    d[stride] = tmp1 + tmp6;
    d[6 * stride] = tmp1 - tmp6;
    d[2 * stride] = tmp2 + tmp5;
    d[5 * stride] = tmp2 - tmp5;
    d[4 * stride] = tmp3 + tmp4;
    d[3 * stride] = tmp3 - tmp4;
}

// A pass whose seven AC inputs are zero gives its DC to all eight outputs.
template <typename T> inline void ScalarPass(T *d, int stride) {
    for (int i = 1; i < 8; ++i)
        if (d[i * stride] != 0)
            return Butterfly(d, stride);
    for (int i = 1; i < 8; ++i)
        d[i * stride] = d[0];
}

template <typename T> void StoreSamples(const T *work, std::uint8_t *samples) {
    for (int i = 0; i < 64; ++i)
        samples[i] =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(((work[i] + 32768) >> 16) + 128, 0, 255));
}

bool Narrow(const std::int32_t *work) {
    for (int i = 0; i < 64; ++i)
        if (work[i] > kNarrowLimit || work[i] < -kNarrowLimit)
            return false;
    return true;
}

bool NarrowScalar(const std::int16_t *coefficients, const Multipliers &multipliers, std::uint8_t *samples) {
    std::int32_t work[64];
    for (int i = 0; i < 64; ++i) {
        const std::int64_t product = coefficients[i] * multipliers.wide[i];
        if (product > kNarrowLimit || product < -kNarrowLimit)
            return false;
        work[i] = static_cast<std::int32_t>(product);
    }
    for (int row = 0; row < 8; ++row)
        ScalarPass(work + row * 8, 1);
    if (!Narrow(work))
        return false;
    for (int column = 0; column < 8; ++column)
        ScalarPass(work + column, 8);
    StoreSamples(work, samples);
    return true;
}

__attribute__((target("avx2"))) inline void ButterflyLanes(__m256i *r) {
    Lanes8 v[8];
    for (int i = 0; i < 8; ++i)
        v[i] = reinterpret_cast<Lanes8>(r[i]);
    Butterfly(v, 1);
    for (int i = 0; i < 8; ++i)
        r[i] = reinterpret_cast<__m256i>(v[i]);
}

// Eight lanes: each column of coefficients is one vector, so the first pass runs along the
// rows, as the one-lane path does; one turn between the passes.
__attribute__((target("avx2"))) bool NarrowAvx2(const std::int16_t *transposed,
                                                const Multipliers &multipliers, std::uint8_t *samples) {
    __m256i over = _mm256_setzero_si256();
    for (int i = 0; i < 4; ++i) {
        const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i *>(transposed) + i);
        const __m256i limit = _mm256_loadu_si256(
            reinterpret_cast<const __m256i *>(multipliers.narrowLimitTransposed.data()) + i);
        over = _mm256_or_si256(over, _mm256_subs_epu16(_mm256_abs_epi16(c), limit));
    }
    if (!_mm256_testz_si256(over, over))
        return false;
    __m256i r[8];
    for (int i = 0; i < 8; ++i) {
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(transposed) + i);
        const __m256i m =
            _mm256_loadu_si256(reinterpret_cast<const __m256i *>(multipliers.narrowTransposed.data()) + i);
        r[i] = _mm256_mullo_epi32(_mm256_cvtepi16_epi32(c), m);
    }
    ButterflyLanes(r);
    // No first-pass output reaches -2^31, whose magnitude abs cannot give: the inputs are
    // within 2^26 and a pass grows them at most 28 times.
    __m256i largest = _mm256_abs_epi32(r[0]);
    for (int i = 1; i < 8; ++i)
        largest = _mm256_max_epi32(largest, _mm256_abs_epi32(r[i]));
    const __m256i past =
        _mm256_cmpgt_epi32(largest, _mm256_set1_epi32(static_cast<std::int32_t>(kNarrowLimit)));
    if (!_mm256_testz_si256(past, past))
        return false;
    TransposeLanes(r);
    ButterflyLanes(r);
    // ((x + 2^15) >> 16) + 128 in one add: the outputs stay within 28 * 2^26, so adding
    // 128 * 2^16 as well cannot overflow, and a whole multiple of 2^16 passes the shift intact.
    const __m256i roundAndLevel = _mm256_set1_epi32(32768 + (128 << 16));
    for (int i = 0; i < 8; ++i)
        r[i] = _mm256_srai_epi32(_mm256_add_epi32(r[i], roundAndLevel), 16);
    // Saturating packs clamp to 0..255 as the one-lane path does; the permute undoes the
    // packs' interleaving of the 128-bit halves.
    const __m256i order = _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7);
    for (int half = 0; half < 2; ++half) {
        const __m256i *q = r + 4 * half;
        const __m256i bytes =
            _mm256_packus_epi16(_mm256_packs_epi32(q[0], q[1]), _mm256_packs_epi32(q[2], q[3]));
        _mm256_storeu_si256(reinterpret_cast<__m256i *>(samples) + half,
                            _mm256_permutevar8x32_epi32(bytes, order));
    }
    return true;
}

// Corrupt data may dequantise far past any picture; 64 bits hold every case.
void WideTransform(const std::int16_t *coefficients, const Multipliers &multipliers, std::uint8_t *samples) {
    std::int64_t work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = coefficients[i] * multipliers.wide[i];
    for (int row = 0; row < 8; ++row)
        ScalarPass(work + row * 8, 1);
    for (int column = 0; column < 8; ++column)
        ScalarPass(work + column, 8);
    StoreSamples(work, samples);
}

} // namespace

Multipliers MakeMultipliers(const std::array<std::uint16_t, 64> &quant) {
    const auto &scales = AanScales8192();
    Multipliers out;
    for (int i = 0; i < 64; ++i) {
        out.wide[i] = static_cast<std::int64_t>(quant[i]) * scales[i];
        out.narrow[i] = static_cast<std::int32_t>(out.wide[i]);
        out.narrowLimit[i] = static_cast<std::uint16_t>(
            out.wide[i] == 0 ? 32767 : std::min<std::int64_t>(32767, kNarrowLimit / out.wide[i]));
    }
    for (int i = 0; i < 64; ++i) {
        out.narrowTransposed[i] = out.narrow[TransposedIndex(i)];
        out.narrowLimitTransposed[i] = out.narrowLimit[TransposedIndex(i)];
    }
    return out;
}

void InverseTransformDcBlock(std::int16_t dc, const Multipliers &multipliers, std::uint8_t *samples) {
    const std::int64_t product = dc * multipliers.wide[0];
    std::memset(samples, static_cast<int>(std::clamp<std::int64_t>(((product + 32768) >> 16) + 128, 0, 255)),
                64);
}

void InverseTransformBlock(const std::int16_t *transposed, const Multipliers &multipliers,
                           std::uint8_t *samples) {
    if (HasAvx2() && NarrowAvx2(transposed, multipliers, samples))
        return;
    std::int16_t natural[64];
    for (int i = 0; i < 64; ++i)
        natural[i] = transposed[TransposedIndex(i)];
    InverseTransformBlockScalar(natural, multipliers, samples);
}

void InverseTransformBlockScalar(const std::int16_t *coefficients, const Multipliers &multipliers,
                                 std::uint8_t *samples) {
    if (!NarrowScalar(coefficients, multipliers, samples))
        WideTransform(coefficients, multipliers, samples);
}

void InverseTransformBlockWide(const std::int16_t *coefficients, const Multipliers &multipliers,
                               std::uint8_t *samples) {
    WideTransform(coefficients, multipliers, samples);
}

} // namespace Pelcodo::detail
