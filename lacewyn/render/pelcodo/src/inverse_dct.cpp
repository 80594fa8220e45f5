#include "inverse_dct.h"

#include "lanes.h"
#include "tables.h"

#include <algorithm>
#include <cstring>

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

bool NarrowScalar(std::int32_t *work, std::uint8_t *samples) {
    for (int row = 0; row < 8; ++row)
        ScalarPass(work + row * 8, 1);
    if (!Narrow(work))
        return false;
    for (int column = 0; column < 8; ++column)
        ScalarPass(work + column, 8);
    StoreSamples(work, samples);
    return true;
}

__attribute__((target("avx2"))) bool NarrowAvx2(std::int32_t *work, std::uint8_t *samples) {
    alignas(32) std::int32_t turned[64];
    for (int r = 0; r < 8; ++r)
        for (int c = 0; c < 8; ++c)
            turned[c * 8 + r] = work[r * 8 + c];
    Lanes8 v[8];
    std::memcpy(v, turned, sizeof turned);
    Butterfly(v, 1);
    std::memcpy(turned, v, sizeof turned);
    if (!Narrow(turned))
        return false;
    for (int x = 0; x < 8; ++x)
        for (int r = 0; r < 8; ++r)
            work[r * 8 + x] = turned[x * 8 + r];
    std::memcpy(v, work, sizeof v);
    Butterfly(v, 1);
    std::memcpy(work, v, sizeof v);
    StoreSamples(work, samples);
    return true;
}

// Corrupt data may dequantise far past any picture; 64 bits hold every case.
void WideTransform(const std::int16_t *coefficients, const Multipliers &multipliers, std::uint8_t *samples) {
    std::int64_t work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = coefficients[i] * multipliers[i];
    for (int row = 0; row < 8; ++row)
        ScalarPass(work + row * 8, 1);
    for (int column = 0; column < 8; ++column)
        ScalarPass(work + column, 8);
    StoreSamples(work, samples);
}

} // namespace

Multipliers MakeMultipliers(const std::array<std::uint16_t, 64> &quant) {
    const auto &scales = AanScales8192();
    Multipliers out{};
    for (int i = 0; i < 64; ++i)
        out[i] = static_cast<std::int64_t>(quant[i]) * scales[i];
    return out;
}

void InverseTransformBlock(const std::int16_t *coefficients, const Multipliers &multipliers,
                           std::uint8_t *samples) {
    alignas(32) std::int32_t work[64];
    bool narrow = true;
    for (int i = 0; i < 64; ++i) {
        const std::int64_t product = coefficients[i] * multipliers[i];
        narrow = narrow && product <= kNarrowLimit && product >= -kNarrowLimit;
        work[i] = static_cast<std::int32_t>(product);
    }
    if (narrow && (HasAvx2() ? NarrowAvx2(work, samples) : NarrowScalar(work, samples)))
        return;
    WideTransform(coefficients, multipliers, samples);
}

void InverseTransformBlockWide(const std::int16_t *coefficients, const Multipliers &multipliers,
                               std::uint8_t *samples) {
    WideTransform(coefficients, multipliers, samples);
}

} // namespace Pelcodo::detail
