#pragma once
// Hue, saturation and value of 8-bit and 16-bit RGB, in integer arithmetic with truncating
// divisions, and the circular hue distance the wand compares.
#include <cstdint>

namespace kvapi::selection {

struct Hsv {
    int hue;
    int saturation;
    int value;
};

// Hue 0..239 (40 per sixth), saturation 0..255.
Hsv HsvOf8(int red, int green, int blue);
// Hue 0..61439 (10240 per sixth), saturation 0..65535.
Hsv HsvOf16(int red, int green, int blue);

// The circular distance of two hues on a circle of 1536 steps (8-bit) or 393216 (16-bit), divided
// by 6: hues either side of red are close.
int64_t HueDistance8(int a, int b);
int64_t HueDistance16(int a, int b);

} // namespace kvapi::selection
