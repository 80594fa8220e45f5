#pragma once
// A fourth-order recursive approximation of a Gaussian (Deriche), first down every column,
// then along every row of an 8-bit buffer, in double precision. Its cost per pixel does not
// depend on the width.
#include <atomic>
#include <cstdint>

namespace kvfrg {

// Blurs a width by height buffer of the given stride in place so that the Gaussian falls to
// 1/255 at |edgeWidth / 10| + 1 pixels. Answers false when stopped by the abort flag.
bool DericheBlur(uint8_t *pixels, int width, int height, int stride, int edgeWidth,
                 const std::atomic<bool> &abort);

} // namespace kvfrg
