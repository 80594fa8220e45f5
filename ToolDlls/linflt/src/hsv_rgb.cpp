// HSV back to RGB for the hue, value and saturation modes, and the emboss direction.
#include <linflt/filter_run.h>

#include <cmath>

namespace linflt {

namespace {

// Full: the largest saturation and value; sixth: the hue span of one sector; hue already below
// six sixths.
template <typename T>
void HsvToRgb(T hue, T s, T v, T full, T sixth, uint32_t *red, uint32_t *green, uint32_t *blue) {
    if (s == 0) {
        *red = *green = *blue = static_cast<uint32_t>(v);
        return;
    }
    const T sector = hue / sixth, f = hue % sixth, top = sixth - 1;
    const T p = (full - s) * v / full;
    const T q = (full - s * f / top) * v / full;
    const T t = (full - (top - f) * s / top) * v / full;
    const T rgb[6][3] = {{v, t, p}, {q, v, p}, {p, v, t}, {p, q, v}, {t, p, v}, {v, p, q}};
    *red = static_cast<uint32_t>(rgb[sector][0]);
    *green = static_cast<uint32_t>(rgb[sector][1]);
    *blue = static_cast<uint32_t>(rgb[sector][2]);
}

} // namespace

void HSVToRGB16(uint32_t hue, uint32_t saturation, uint32_t value, uint32_t *red, uint32_t *green,
                uint32_t *blue) {
    // 61440..65535 wrap to 0..4095.
    if (hue >= 61440)
        hue = hue + 4096 - 65536;
    HsvToRgb<int64_t>(hue % 61440, saturation, value, 65535, 10240, red, green, blue);
}

void HSVToRGB8(uint32_t hue, uint32_t saturation, uint32_t value, uint32_t *red, uint32_t *green,
               uint32_t *blue) {
    if (hue >= 240)
        hue -= 240;
    HsvToRgb<int32_t>(static_cast<int32_t>(hue % 240), static_cast<int32_t>(saturation),
                      static_cast<int32_t>(value), 255, 40, red, green, blue);
    *red &= 0xFF, *green &= 0xFF, *blue &= 0xFF;
}

void EmbossCosSin(int32_t angle, int32_t *cosine, int32_t *sine) {
    // 3.14, not pi: angle 90 gives (3, 4095).
    const double a = angle / 180.0 * 3.14;
    *cosine = static_cast<int32_t>(std::trunc(std::cos(a) * 4096));
    *sine = static_cast<int32_t>(std::trunc(std::sin(a) * 4096));
}

} // namespace linflt
