/*
 * Decides which pixels are close enough to the seed colour. The constructor prepares the limit,
 * the seed's HSV values and lookup tables; Row then picks a kernel by pixel type and colour model
 * and writes a mask, while Similar answers for a single pixel. Colour rows store blue first, and
 * the component arrays hold red first, so the kernels swap the order on reading.
 */
#include "wand_similarity.h"

#include "hsv.h"

#include <kvwa/work_area.h>

#include <cstdlib>
#include <cstring>

namespace kvapi::selection {
namespace {

// The comparison is strict: a limit of 0 accepts nothing, not even the seed's own value, and a
// limit of 1 accepts just the equal value.
bool Within(int64_t a, int64_t b, int64_t limit) {
    return std::llabs(a - b) < limit;
}

// Copying the bytes avoids any demand on the row's alignment; the word is taken in the machine's
// byte order.
uint16_t WordAt(const uint8_t *p) {
    uint16_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

} // namespace

WandSimilarity::WandSimilarity(int type, const WandStyle &style, const std::array<int, 3> &seed)
    : type_(type), hsv_(style.model == 1), channels_(style.channels), seed_(seed) {
    // A tolerance of 10 becomes a limit of 2560 for 16-bit components. The product is formed in 64
    // bits, so a large tolerance cannot overflow it.
    const bool wide = type == WA_16GRAY || type == WA_48RGB;
    limit_ = wide ? int64_t{style.tolerance} * 256 : int64_t{style.tolerance};
    if (hsv_ && type == WA_RGB) {
        const Hsv hsv = HsvOf8(seed[0], seed[1], seed[2]);
        seedHue_ = hsv.hue, seedSaturation_ = hsv.saturation, seedValue_ = hsv.value;
    } else if (hsv_ && type == WA_48RGB) {
        const Hsv hsv = HsvOf16(seed[0], seed[1], seed[2]);
        seedHue_ = hsv.hue, seedSaturation_ = hsv.saturation, seedValue_ = hsv.value;
    }
    // Rows of 8-bit grey and 24-bit RGB in the RGB model go through tables, exact and branch-free.
    for (int v = 0; v < 256; ++v) {
        // This grey table is overwritten with blue's below when the type is 24-bit RGB.
        tables_[0][size_t(v)] = Within(v, seed[0], limit_) ? 0xFF : 0;
        if (type == WA_RGB) {
            // A channel that is switched off passes for each value, so its table is all 0xFF and
            // has no effect when the three are combined.
            const auto pass = [&](int32_t bit, int c) { return !(channels_ & bit) || Within(v, c, limit_); };
            tables_[0][size_t(v)] = pass(kWandBlue, seed[2]) ? 0xFF : 0;
            tables_[1][size_t(v)] = pass(kWandGreen, seed[1]) ? 0xFF : 0;
            tables_[2][size_t(v)] = pass(kWandRed, seed[0]) ? 0xFF : 0;
        }
    }
}

bool WandSimilarity::ChannelsPass(const std::array<int, 3> &pixel) const {
    return (!(channels_ & kWandRed) || Within(pixel[0], seed_[0], limit_)) &&
           (!(channels_ & kWandGreen) || Within(pixel[1], seed_[1], limit_)) &&
           (!(channels_ & kWandBlue) || Within(pixel[2], seed_[2], limit_));
}

// Saturation and value may differ by up to twice the limit, hue by the limit itself. Channels that
// are switched off are not tested.
bool WandSimilarity::HsvPasses(const std::array<int, 3> &pixel) const {
    const bool wide = type_ == WA_48RGB;
    const Hsv hsv = wide ? HsvOf16(pixel[0], pixel[1], pixel[2]) : HsvOf8(pixel[0], pixel[1], pixel[2]);
    if (channels_ & kWandHue) {
        const int64_t distance = wide ? HueDistance16(hsv.hue, seedHue_) : HueDistance8(hsv.hue, seedHue_);
        if (distance >= limit_)
            return false;
    }
    return (!(channels_ & kWandSaturation) || Within(hsv.saturation, seedSaturation_, 2 * limit_)) &&
           (!(channels_ & kWandValue) || Within(hsv.value, seedValue_, 2 * limit_));
}

bool WandSimilarity::Similar(const std::array<int, 3> &pixel) const {
    switch (type_) {
    case WA_GRAY:
    case WA_16GRAY:
        return Within(pixel[0], seed_[0], limit_);
    case WA_RGB:
    case WA_48RGB:
        return hsv_ ? HsvPasses(pixel) : ChannelsPass(pixel);
    default:
        return false;
    }
}

void WandSimilarity::TableRow(const uint8_t *pixels, uint8_t *mask, int width) const {
    if (type_ == WA_GRAY) {
        for (int x = 0; x < width; ++x)
            mask[x] = tables_[0][pixels[x]];
        return;
    }
    // The entries are 0xFF or 0, so the AND is 0xFF just when the three channels pass. With seed
    // red 100 and tolerance 10, red passes from 91 to 109.
    for (int x = 0; x < width; ++x, pixels += 3)
        mask[x] = tables_[0][pixels[0]] & tables_[1][pixels[1]] & tables_[2][pixels[2]];
}

void WandSimilarity::Row(const uint8_t *pixels, uint8_t *mask, int width) const {
    switch (type_) {
    case WA_GRAY:
        TableRow(pixels, mask, width);
        return;
    case WA_RGB:
        // The HSV values depend on the three components together, so that model cannot use one
        // table per channel.
        if (!hsv_) {
            TableRow(pixels, mask, width);
            return;
        }
        for (int x = 0; x < width; ++x, pixels += 3)
            mask[x] = HsvPasses({pixels[2], pixels[1], pixels[0]}) ? 0xFF : 0;
        return;
    case WA_16GRAY:
        for (int x = 0; x < width; ++x)
            mask[x] = Within(WordAt(pixels + 2 * x), seed_[0], limit_) ? 0xFF : 0;
        return;
    case WA_48RGB:
        for (int x = 0; x < width; ++x, pixels += 6) {
            const std::array<int, 3> pixel{WordAt(pixels + 4), WordAt(pixels + 2), WordAt(pixels)};
            mask[x] = (hsv_ ? HsvPasses(pixel) : ChannelsPass(pixel)) ? 0xFF : 0;
        }
        return;
    // Types without a kernel match nothing, in agreement with Similar.
    default:
        std::memset(mask, 0, size_t(width));
        return;
    }
}

} // namespace kvapi::selection
