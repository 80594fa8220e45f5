/*
 * Converts integer RGB to hue, saturation and value, and measures how far apart two hues lie. One
 * routine serves both bit depths, taking full saturation and hue steps per sixth from a scale
 * constant, and the exported functions hand its result out through the caller's pointers. The
 * distance functions read the same scales, so a hue has to go to the distance function of the
 * depth it was made with.
 */
#include "hsv.h"

#include <kvapi_selection.h>

#include <algorithm>
#include <cstdlib>

namespace kvapi::selection {
namespace {

struct HsvScale {
    int64_t full;  // saturation of a pure colour
    int64_t sixth; // hue steps per sixth of the circle
};

Hsv HsvOf(int red, int green, int blue, HsvScale scale) {
    const int value = std::max({red, green, blue});
    const int delta = value - std::min({red, green, blue});
    const int saturation = value == 0 ? 0 : static_cast<int>(delta * scale.full / value);
    // Any spread between the channels gives at least 1 here, so 0 means grey or black. Leaving now
    // also keeps delta, the divisor below, from being 0.
    if (saturation == 0)
        return {0, 0, value};
    const int64_t rc = (value - red) * scale.sixth / delta;
    const int64_t gc = (value - green) * scale.sixth / delta;
    const int64_t bc = (value - blue) * scale.sixth / delta;
    // For 200, 100, 50 at 8 bits, delta is 150, gc is 100 * 40 / 150 = 26 and bc is 40, so the hue
    // is 14. With green and blue swapped it is -14, which wraps to 226.
    int64_t hue = red == value     ? bc - gc
                  : green == value ? rc - bc + 2 * scale.sixth
                                   : gc - rc + 4 * scale.sixth;
    if (hue < 0)
        hue += 6 * scale.sixth;
    return {static_cast<int>(hue), saturation, value};
}

// Hues on a circle of 6 * sixth steps rescaled to one of turn steps.
int64_t CircularDistance(int a, int b, int64_t sixth, int64_t turn) {
    const int64_t scaledA = int64_t{a} * turn / (6 * sixth);
    const int64_t scaledB = int64_t{b} * turn / (6 * sixth);
    // Hues 10 and 230 at 8 bits scale to 64 and 1472. They are 1408 apart one way and 128 the
    // other, and 128 / 6 gives 21.
    const int64_t apart = std::llabs(scaledA - scaledB) % turn;
    return std::min(apart, turn - apart) / 6;
}

constexpr HsvScale kScale8{255, 40};
constexpr HsvScale kScale16{65535, 10240};

} // namespace

Hsv HsvOf8(int red, int green, int blue) {
    return HsvOf(red, green, blue, kScale8);
}

Hsv HsvOf16(int red, int green, int blue) {
    return HsvOf(red, green, blue, kScale16);
}

int64_t HueDistance8(int a, int b) {
    return CircularDistance(a, b, kScale8.sixth, 1536);
}

int64_t HueDistance16(int a, int b) {
    return CircularDistance(a, b, kScale16.sixth, 393216);
}

} // namespace kvapi::selection

extern "C" {

// Each output pointer may be null, and that component is then skipped.
KVAPI_API void RGBToHSV8(int red, int green, int blue, int *hue, int *saturation, int *value) {
    const kvapi::selection::Hsv hsv = kvapi::selection::HsvOf8(red, green, blue);
    if (hue)
        *hue = hsv.hue;
    if (saturation)
        *saturation = hsv.saturation;
    if (value)
        *value = hsv.value;
}

KVAPI_API void RGBToHSV16(int red, int green, int blue, int *hue, int *saturation, int *value) {
    const kvapi::selection::Hsv hsv = kvapi::selection::HsvOf16(red, green, blue);
    if (hue)
        *hue = hsv.hue;
    if (saturation)
        *saturation = hsv.saturation;
    if (value)
        *value = hsv.value;
}
}
