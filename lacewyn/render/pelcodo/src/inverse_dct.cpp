#include "inverse_dct.h"

#include "tables.h"

#include <algorithm>

namespace Pelcodo::detail {

namespace {

inline std::int64_t Multiply(std::int64_t x, std::int64_t constant) {
    return ((x + 128) >> 8) * constant;
}

constexpr std::int64_t k1_414213562 = 362;
constexpr std::int64_t k2_613125930 = 669;
constexpr std::int64_t k1_082392200 = 277;
constexpr std::int64_t k0_765366865 = 196;

// One 8-point pass of the AAN scaled inverse DCT over d[0], d[stride], ...
inline void Butterfly(std::int64_t *d, int stride) {
    if (d[stride] == 0 && d[2 * stride] == 0 && d[3 * stride] == 0 && d[4 * stride] == 0 &&
        d[5 * stride] == 0 && d[6 * stride] == 0 && d[7 * stride] == 0) {
        for (int i = 1; i < 8; ++i)
            d[i * stride] = d[0];
        return;
    }
    std::int64_t tmp0 = d[0], tmp1 = d[2 * stride], tmp2 = d[4 * stride], tmp3 = d[6 * stride];
    const std::int64_t tmp10 = tmp0 + tmp2;
    const std::int64_t tmp11 = tmp0 - tmp2;
    const std::int64_t tmp13 = tmp1 + tmp3;
    const std::int64_t tmp12 = Multiply(tmp1 - tmp3, k1_414213562) - tmp13;
    tmp0 = tmp10 + tmp13;
    tmp3 = tmp10 - tmp13;
    tmp1 = tmp11 + tmp12;
    tmp2 = tmp11 - tmp12;

    const std::int64_t z13 = d[5 * stride] + d[3 * stride];
    const std::int64_t z10 = d[5 * stride] - d[3 * stride];
    const std::int64_t z11 = d[stride] + d[7 * stride];
    const std::int64_t z12 = d[stride] - d[7 * stride];
    const std::int64_t tmp7 = z11 + z13;
    const std::int64_t odd11 = Multiply(z11 - z13, k1_414213562);
    const std::int64_t z5 = Multiply(z10 - z12, k0_765366865);
    const std::int64_t odd10 = z5 - Multiply(z10, k2_613125930);
    const std::int64_t odd12 = Multiply(z12, k1_082392200) - z5;
    const std::int64_t tmp6 = odd12 - tmp7;
    const std::int64_t tmp5 = odd11 - tmp6;
    const std::int64_t tmp4 = odd10 + tmp5;

    d[0] = tmp0 + tmp7;
    d[7 * stride] = tmp0 - tmp7;
    d[stride] = tmp1 + tmp6;
    d[6 * stride] = tmp1 - tmp6;
    d[2 * stride] = tmp2 + tmp5;
    d[5 * stride] = tmp2 - tmp5;
    d[4 * stride] = tmp3 + tmp4;
    d[3 * stride] = tmp3 - tmp4;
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
    std::int64_t work[64];
    for (int i = 0; i < 64; ++i)
        work[i] = coefficients[i] * multipliers[i];
    for (int row = 0; row < 8; ++row)
        Butterfly(work + row * 8, 1);
    for (int column = 0; column < 8; ++column)
        Butterfly(work + column, 8);
    for (int i = 0; i < 64; ++i)
        samples[i] =
            static_cast<std::uint8_t>(std::clamp<std::int64_t>(((work[i] + 32768) >> 16) + 128, 0, 255));
}

} // namespace Pelcodo::detail
