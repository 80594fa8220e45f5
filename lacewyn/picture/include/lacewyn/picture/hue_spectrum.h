#pragma once
#include <kvwa/kvwa.h>

// A 24-bit picture of the hue circle, hue rising with the row; the left half darkens towards
// its left edge, the right half pales towards its right edge. Null when it cannot be made.
KvWA2000::WA *HueSpectrumWA(int width, int height);
