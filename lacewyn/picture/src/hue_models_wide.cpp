// The wider and real-number members of the hue-model family.
#include "lacewyn/picture/hue_models.h"

#include <algorithm>
#include <cmath>

namespace lacewyn {

namespace {

// The 16-bit HLS functions divide each sixth into 65536 steps, so a full turn is 393216;
// RgbToHsvWide and HsvToRgbFull stay on the 1536-step circle.
constexpr int64_t kSixth16 = 0x10000;
constexpr int64_t kCircle16 = 6 * kSixth16;

int64_t Clamp16(int64_t v) {
    return std::clamp<int64_t>(v, 0, 65535);
}

// One sixth of the circle per sector; rows give (R, G, B) from the value and p, q, t.
template <typename T> void PickSector(int sector, T v, T p, T q, T t, int *r, int *g, int *b) {
    // sector must be 0 to 5, since it indexes the table unchecked; HsvToRgbFull rejects other hues
    // first.
    const T table[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    *r = static_cast<int>(table[sector][0]);
    *g = static_cast<int>(table[sector][1]);
    *b = static_cast<int>(table[sector][2]);
}

// Works in degrees and corrects by one turn at most, which is enough for a hue of 0 to 360 shifted
// by 120 either way.
double RealHueLevel(double h, double m1, double m2) {
    if (h > 360)
        h -= 360;
    else if (h < 0)
        h += 360;
    if (h < 60)
        return m1 + (m2 - m1) * h / 60;
    if (h < 180)
        return m2;
    if (h < 240)
        return m1 + (m2 - m1) * (240 - h) / 60;
    return m1;
}

// The product is truncated before clamping, so 0.5 becomes 127.
int RealToLevel(double v) {
    return std::clamp(static_cast<int>(v * 255), 0, 255);
}

} // namespace

void RgbToHsvWide(uint32_t r, uint32_t g, uint32_t b, int *hue, int *sat, int *value) {
    const uint32_t max = std::max({r, g, b});
    const uint32_t min = std::min({r, g, b});
    *value = static_cast<int>(max);
    *hue = 0;
    *sat = 0;
    if (max == 0)
        return;
    // Channels are used at their full width, unlike in RgbToHsv, and diff * 256 fits 32 bits as
    // long as diff is below 16777216.
    const uint32_t diff = max - min;
    *sat = static_cast<int>(diff * 256u / max);
    if (*sat == 0 || diff == 0)
        return;
    const uint32_t rc = (max - r) * 256u / diff;
    const uint32_t gc = (max - g) * 256u / diff;
    const uint32_t bc = (max - b) * 256u / diff;
    // Widening the first operand makes each subtraction signed. In uint32_t a hue just below red
    // would wrap to a huge number instead of going negative and gaining 1536.
    int64_t h;
    if (r == max)
        h = int64_t{bc} - gc;
    else if (g == max)
        h = int64_t{rc} - bc + 512;
    else
        h = int64_t{gc} - rc + 1024;
    if (h < 0)
        h += 1536;
    *hue = static_cast<int>(h);
}

// Computes all channels at full precision in 64 bits rather than from a quarter of the value. A
// hue outside 0 to 1536 returns with the outputs untouched, so callers should set them beforehand.
void HsvToRgbFull(int hue, int sat, int value, int *r, int *g, int *b) {
    if (sat == 0) {
        *r = *g = *b = value;
        return;
    }
    if (hue == 1536)
        hue = 0;
    if (hue < 0 || hue / 256 > 5)
        return;
    const int64_t frac = hue % 256, s = sat, v = value;
    // Hue 128 with sat and value 255 gives p = 0 and t = (256 - 127 * 255 / 256) * 255 / 256 =
    // 129, hence (255, 129, 0) in sector 0.
    const int64_t p = (256 - s) * v / 256;
    const int64_t q = (256 - s * frac / 256) * v / 256;
    const int64_t t = (256 - (255 - frac) * s / 256) * v / 256;
    PickSector<int64_t>(hue / 256, v, p, q, t, r, g, b);
}

void RgbToHls16(int r, int g, int b, int *hue, int *sat, int *light) {
    const int64_t rr = static_cast<uint16_t>(r), gg = static_cast<uint16_t>(g), bb = static_cast<uint16_t>(b);
    const int64_t max = std::max({rr, gg, bb});
    const int64_t min = std::min({rr, gg, bb});
    const int64_t l = (max + min + 1) / 2;
    *light = static_cast<int>(l);
    *hue = 0;
    *sat = 0;
    if (max == min)
        return;
    // Past the grey check diff is at least 1, and both saturation divisors are positive too: 65535
    // and 65534 leave 131072 - 131069 = 3.
    const int64_t diff = max - min;
    *sat = static_cast<int>(l < 32768 ? diff * 65536 / (max + min) : diff * 65536 / (0x20000 - max - min));
    const int64_t rc = (max - rr) * kSixth16 / diff;
    const int64_t gc = (max - gg) * kSixth16 / diff;
    const int64_t bc = (max - bb) * kSixth16 / diff;
    int64_t h;
    if (rr == max)
        h = bc - gc;
    else if (gg == max)
        h = rc - bc + 2 * kSixth16;
    else
        h = gc - rc + 4 * kSixth16;
    while (h < 0)
        h += kCircle16;
    *hue = static_cast<int>(h);
}

// Same curve as HlsHueLevel on the 16-bit circle. The products are taken in 64 bits because a
// level span of 65535 times a step of 65535 exceeds int.
int HlsHueLevel16(int hue, int m1, int m2) {
    int64_t h = hue % kCircle16;
    if (h < 0)
        h += kCircle16;
    const int64_t lo = m1, hi = m2;
    if (h <= 0xFFFF)
        return static_cast<int>(lo + (hi - lo) * h / 65536);
    if (h < 0x30000)
        return m2;
    if (h > 0x3FFFF)
        return m1;
    return static_cast<int>(lo + (hi - lo) * (0x40000 - h) / 65536);
}

void HlsToRgb16(int hue, int sat, int light, int *r, int *g, int *b) {
    if (sat == 0) {
        *r = *g = *b = static_cast<int>(Clamp16(light));
        return;
    }
    const int64_t l = light, s = sat;
    // Light 20000 with sat 65536 gives m2 = 20000 * 131072 / 65536 = 40000 and m1 = 0.
    const int64_t m2 = l > 32767 ? l + s - s * l / 65536 : l * (s + 65536) / 65536;
    const int64_t m1 = 2 * l - m2;
    // Clamping comes after the curve, so levels pushed out of range by a large saturation end at 0
    // or 65535.
    const auto level = [&](int64_t h) {
        return static_cast<int>(
            Clamp16(HlsHueLevel16(static_cast<int>(h), static_cast<int>(m1), static_cast<int>(m2))));
    };
    *r = level(int64_t{hue} + 2 * kSixth16);
    *g = level(hue);
    *b = level(int64_t{hue} - 2 * kSixth16);
}

// Takes channels on a 0 to 255 scale and returns each result times 255, the hue in degrees: pure
// green gives 120 * 255 = 30600, saturation 255 and lightness 127.
void RgbToHlsReal(int r, int g, int b, int *hue, int *sat, int *light) {
    const double rr = r / 255.0, gg = g / 255.0, bb = b / 255.0;
    const double max = std::max({rr, gg, bb});
    const double min = std::min({rr, gg, bb});
    const double l = (max + min) / 2;
    double h = 0, s = 0;
    if (max != min) {
        const double diff = max - min;
        s = l <= 0.5 ? diff / (max + min) : diff / (2 - max - min);
        // Blue is tested first here, then green, but a tie gives the same hue from either formula:
        // equal red and blue with no green make 1 + 4 = 5 sixths, or 300 degrees.
        if (bb == max)
            h = (rr - gg) / diff + 4;
        else if (gg == max)
            h = (bb - rr) / diff + 2;
        else
            h = (gg - bb) / diff;
        h *= 60;
        if (h < 0)
            h += 360;
    }
    *hue = static_cast<int>(h * 255);
    *sat = static_cast<int>(s * 255);
    *light = static_cast<int>(l * 255);
}

// Expects the scale RgbToHlsReal produces, so hue should lie between 0 and 91800; beyond that the
// single-turn correction in RealHueLevel may fall short.
void HlsToRgbReal(int hue, int sat, int light, int *r, int *g, int *b) {
    const double h = hue / 255.0, s = sat / 255.0, l = light / 255.0;
    const double m2 = l <= 0.5 ? (s + 1) * l : l + s - l * s;
    const double m1 = 2 * l - m2;
    *r = RealToLevel(RealHueLevel(h + 120, m1, m2));
    *g = RealToLevel(RealHueLevel(h, m1, m2));
    *b = RealToLevel(RealHueLevel(h - 120, m1, m2));
}

} // namespace lacewyn
