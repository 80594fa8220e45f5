#pragma once
// The ramp of a mask: the mask eroded by an n by n window minimum, then averaged over n by n,
// so the ramp lies inside the shape and is n pixels wide.
#include <cstdint>
#include <vector>

namespace kvfrg {

// pixels: width by height values, row by row. n must be odd and at least 1. Answers width by
// height values: pixel (x, y) is the ramp value of mask pixel (x, y).
std::vector<uint8_t> SmoothMaskRamp(const std::vector<uint8_t> &pixels, int width, int height, int n);

} // namespace kvfrg
