/*
 * Decides which pixels are close enough to the seed's colour. The constructor prepares what the
 * pixel type needs: an index flag, a pass table per byte channel, or the seed's hue, saturation
 * and value. Row then tests pixels against that state without looking at the parameters' model
 * again. Comparisons are strict, so a tolerance of 0 rejects even the seed's own value on an
 * enabled channel.
 */
#include "wand_similarity.h"

#include <lacewyn/picture/hue_models.h>

#include <algorithm>
#include <cstdlib>

namespace lacewyn::wand {
namespace {

constexpr int kHueSteps = 1536;

// With seed 100 and tolerance 10 the values 91 to 109 pass. A disabled channel passes every value,
// so it has no say when Row combines the tables.
std::array<uint8_t, 256> PassTable(int seed, int tolerance, bool enabled) {
    std::array<uint8_t, 256> table{};
    for (int v = 0; v < 256; ++v)
        table[size_t(v)] = !enabled || std::abs(v - seed) < tolerance ? 1 : 0;
    return table;
}

// Components are cut to 0..63 before conversion, so colours that differ only in the low two bits
// of a channel compare as equal.
void HsvOf(int r, int g, int b, int *h, int *s, int *v) {
    RgbToHsvWide(uint32_t(r / 4), uint32_t(g / 4), uint32_t(b / 4), h, s, v);
}

} // namespace

} // namespace lacewyn::wand

namespace lacewyn {

// Takes the shorter way round the hue circle and scales it to 0..128. For 1500 and 30 the ways are
// 1470 and 66, so the distance is 66 / 6 = 11.
int WandHueDistance(int a, int b) {
    const int hi = std::max(a, b), lo = std::min(a, b);
    return std::min((hi - lo) % wand::kHueSteps, (lo - hi + wand::kHueSteps) % wand::kHueSteps) / 6;
}

} // namespace lacewyn

namespace lacewyn::wand {

Similarity::Similarity(int type, const WandParams &params, std::array<int, 3> seed)
    : type_(type), channels_(params.channels), tolerance_(params.tolerance), seed_(seed) {
    switch (type) {
    case WA_1BIT:
    case WA_4BIT:
    case WA_8BIT:
        selects_ = byIndex_ = true;
        break;
    case WA_GRAY:
        selects_ = true;
        tables_[0] = PassTable(seed[0], tolerance_, true);
        break;
    case WA_RGB:
        selects_ = true;
        hue_ = params.model == 1;
        if (hue_) {
            HsvOf(seed[0], seed[1], seed[2], &seedHue_, &seedSaturation_, &seedValue_);
        } else {
            // The seed comes red first while row bytes come blue first, hence the reversed
            // indices.
            tables_[0] = PassTable(seed[2], tolerance_, channels_ & kWandBlue);
            tables_[1] = PassTable(seed[1], tolerance_, channels_ & kWandGreen);
            tables_[2] = PassTable(seed[0], tolerance_, channels_ & kWandRed);
        }
        break;
    default: // 16-bit grey and 48-bit colour select nothing
        break;
    }
}

// Saturation and value are allowed twice the tolerance that hue gets. Channels switched off are
// skipped, so with none on every pixel passes.
bool Similarity::HuePasses(const uint8_t *bgr) const {
    int h = 0, s = 0, v = 0;
    HsvOf(bgr[2], bgr[1], bgr[0], &h, &s, &v);
    if ((channels_ & kWandHue) && WandHueDistance(h, seedHue_) >= tolerance_)
        return false;
    if ((channels_ & kWandSaturation) && std::abs(s - seedSaturation_) >= 2 * tolerance_)
        return false;
    return !(channels_ & kWandValue) || std::abs(v - seedValue_) < 2 * tolerance_;
}

void Similarity::Row(const uint8_t *pixels, uint8_t *mask, int width) const {
    if (type_ == WA_GRAY) {
        for (int x = 0; x < width; ++x)
            mask[x] = tables_[0][pixels[x]] ? 255 : 0;
        return;
    }
    for (int x = 0; x < width; ++x, pixels += 3) {
        const bool similar =
            hue_ ? HuePasses(pixels)
                 : (tables_[0][pixels[0]] & tables_[1][pixels[1]] & tables_[2][pixels[2]]) != 0;
        mask[x] = similar ? 255 : 0;
    }
}

} // namespace lacewyn::wand
