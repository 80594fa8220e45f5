/*
 * Converts RGB to hue, saturation and value or lightness and back in integer arithmetic, on a hue
 * circle of 1536 steps, 256 to each sixth. RgbToHueTriple picks the model from the brightest
 * channel and records it in the triple, so HueTripleToRgb can undo the conversion with no other
 * state. RgbToHsvOrHls and HsvOrHlsToRgb pass bare numbers instead and share the model through
 * gLastModel, so the way back follows whichever forward call ran last in the process.
 */
#include "lacewyn/picture/hue_models.h"

#include <algorithm>
#include <atomic>

namespace lacewyn {

namespace {

constexpr int kSixth = 256;
constexpr int kCircle = 6 * kSixth;

// Hsv applies until the first RgbToHsvOrHls call. The atomic keeps each read whole across threads
// but does not tie a reading to one particular forward call.
std::atomic<HueModel> gLastModel{HueModel::Hsv};

// Hue from the three channel distances to the maximum; ties go to red, then green.
template <typename U> int HueFromDistances(U r, U g, U b, U max, U diff) {
    // diff must not be 0, so callers return early for greys. For (255, 128, 0) the distances are
    // 0, 127 and 256, which makes the hue 256 - 127 = 129.
    const U rc = static_cast<U>((max - r) * kSixth / diff);
    const U gc = static_cast<U>((max - g) * kSixth / diff);
    const U bc = static_cast<U>((max - b) * kSixth / diff);
    if (r == max)
        return static_cast<int>(bc) - static_cast<int>(gc);
    if (g == max)
        return static_cast<int>(rc) - static_cast<int>(bc) + 2 * kSixth;
    return static_cast<int>(gc) - static_cast<int>(rc) + 4 * kSixth;
}

int ClampLevel(int v) {
    return std::clamp(v, 0, 255);
}

// Returns false and leaves the outputs untouched when the hue lies outside 0 to 1536; a grey is
// written whatever its hue.
bool HsvToRgbWritten(int hue, int sat, int value, uint16_t *r, uint16_t *g, uint16_t *b) {
    if (sat == 0) {
        *r = *g = *b = static_cast<uint16_t>(value);
        return true;
    }
    if (hue == kCircle)
        hue = 0;
    if (hue < 0 || hue / kSixth > 5)
        return false;
    const int sector = hue / kSixth;
    const int64_t frac = hue % kSixth;
    const int64_t quarter = (value & 0xFFFF) / 4;
    const int64_t s = sat;
    // Working from a quarter of the value keeps the products small; the price is that the
    // non-maximum channels come out as multiples of 4.
    const auto p = static_cast<uint16_t>((256 - s) * quarter / 256 * 4);
    // Through a sector q falls while t rises. With value 255, sat 128 and frac 128, quarter is 63
    // and q is 192 * 63 / 256 = 47, times 4 = 188.
    const auto q = static_cast<uint16_t>((256 - s * frac / 256) * quarter / 256 * 4);
    const auto t = static_cast<uint16_t>((256 - s * (255 - frac) / 256) * quarter / 256 * 4);
    const auto v = static_cast<uint16_t>(value);
    const uint16_t table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    *r = table[sector][0];
    *g = table[sector][1];
    *b = table[sector][2];
    return true;
}

} // namespace

void RgbToHsv(int r, int g, int b, int *hue, int *sat, int *value) {
    const auto r16 = static_cast<uint16_t>(r), g16 = static_cast<uint16_t>(g), b16 = static_cast<uint16_t>(b);
    const int max = std::max({r16, g16, b16});
    const int min = std::min({r16, g16, b16});
    *value = max;
    *hue = 0;
    *sat = 0;
    if (max == 0)
        return;
    const int diff = max - min;
    *sat = diff * kSixth / max;
    // Also catches a spread too small to register, such as 3 in 1000 (768 / 1000 = 0), and keeps a
    // diff of 0 out of the hue division.
    if (*sat == 0)
        return;
    int h = HueFromDistances<int>(r16, g16, b16, max, diff);
    if (h < 0)
        h += kCircle;
    *hue = h;
}

void RgbToHls(int r, int g, int b, int *hue, int *sat, int *light) {
    const auto ru = static_cast<uint32_t>(r), gu = static_cast<uint32_t>(g), bu = static_cast<uint32_t>(b);
    const uint32_t max = std::max({ru, gu, bu});
    const uint32_t min = std::min({ru, gu, bu});
    const uint32_t l = (max + min + 1) / 2;
    *light = static_cast<int>(l);
    *hue = 0;
    *sat = 0;
    if (max == min)
        return;
    // (200, 100, 0) has lightness 100, so the divisor is 200, the saturation 256 and the hue 256 -
    // 128 = 128.
    const uint32_t diff = max - min;
    // Only channels beyond 8 bits can make the divisor wrap to 0.
    const uint32_t divisor = l <= 128 ? max + min : 512 - max - min;
    *sat = divisor == 0 ? 0 : static_cast<int>(diff * kSixth / divisor);
    int h = HueFromDistances<uint32_t>(ru, gu, bu, max, diff);
    while (h < 0)
        h += kCircle;
    *hue = h;
}

void HsvToRgb(int hue, int sat, int value, uint16_t *r, uint16_t *g, uint16_t *b) {
    HsvToRgbWritten(hue, sat, value, r, g, b);
}

// Gives one channel's level: it climbs from m1 to m2 over the first sixth, holds for two sixths,
// drops over the fourth and rests at m1 for the last two. HlsToRgb reads all three channels from
// this curve by shifting the hue a third of the circle.
int HlsHueLevel(int hue, int m1, int m2) {
    int h = hue % kCircle;
    if (h < 0)
        h += kCircle;
    if (h < kSixth)
        return m1 + (m2 - m1) * h / kSixth;
    if (h < 3 * kSixth)
        return m2;
    if (h > 4 * kSixth - 1)
        return m1;
    return m1 + (m2 - m1) * (4 * kSixth - h) / kSixth;
}

void HlsToRgb(int hue, int sat, int light, int *r, int *g, int *b) {
    if (sat == 0) {
        *r = *g = *b = ClampLevel(light);
        return;
    }
    // m2 is the highest level and m1 the lowest, placed evenly about the lightness. Light 100 with
    // sat 256 gives 200 and 0, and hue 128 then yields (200, 100, 0).
    const int m2 = light > 128 ? light + sat - sat * light / 256 : light * (sat + 256) / 256;
    const int m1 = 2 * light - m2;
    // A caller's saturation above 256 can push a level below 0; it stays dark rather than
    // wrapping to bright.
    *r = ClampLevel(HlsHueLevel(hue + 2 * kSixth, m1, m2));
    *g = ClampLevel(HlsHueLevel(hue, m1, m2));
    *b = ClampLevel(HlsHueLevel(hue - 2 * kSixth, m1, m2));
}

HueTriple RgbToHueTriple(int r, int g, int b) {
    HueTriple triple;
    // A brightest channel of exactly 200 still goes to HLS; third holds the value in one model and
    // the lightness in the other.
    if (std::max({r, g, b}) > 200) {
        triple.model = HueModel::Hsv;
        RgbToHsv(r, g, b, &triple.hue, &triple.sat, &triple.third);
    } else {
        triple.model = HueModel::Hls;
        RgbToHls(r, g, b, &triple.hue, &triple.sat, &triple.third);
    }
    return triple;
}

void HueTripleToRgb(const HueTriple &triple, int *r, int *g, int *b) {
    if (triple.model == HueModel::Hls) {
        HlsToRgb(triple.hue, triple.sat, triple.third, r, g, b);
        return;
    }
    // A hue off the circle leaves r, g and b as the caller had them, whereas the HLS branch wraps
    // it. RgbToHsv can give a saturation of 256, which is cut to 255 here.
    uint16_t r16 = 0, g16 = 0, b16 = 0;
    if (HsvToRgbWritten(triple.hue, std::min(triple.sat, 255), std::min(triple.third, 255), &r16, &g16,
                        &b16)) {
        *r = r16;
        *g = g16;
        *b = b16;
    }
}

void RgbToHsvOrHls(int r, int g, int b, int *hue, int *sat, int *third) {
    const HueTriple triple = RgbToHueTriple(r, g, b);
    gLastModel.store(triple.model, std::memory_order_relaxed);
    *hue = triple.hue;
    *sat = triple.sat;
    *third = triple.third;
}

void HsvOrHlsToRgb(int hue, int sat, int third, int *r, int *g, int *b) {
    HueTripleToRgb({hue, sat, third, CurrentHueModel()}, r, g, b);
}

HueModel CurrentHueModel() {
    return gLastModel.load(std::memory_order_relaxed);
}

} // namespace lacewyn
