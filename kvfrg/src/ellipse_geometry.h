#pragma once
// The pixel-centre test of the ellipse inscribed in a box, shared by drawing and hit tests.
#include <algorithm>
#include <cmath>
#include <cstdint>

namespace kvfrg {

// Whether pixel (dx, dy), relative to the box's top-left corner, lies in the ellipse of a w by h
// box: (2dx - w + 1)^2 h^2 + (2dy - h + 1)^2 w^2 <= w^2 h^2, evaluated exactly.
inline bool InEllipse(int64_t dx, int64_t dy, int64_t w, int64_t h) {
    const __int128 u = 2 * dx - w + 1, v = 2 * dy - h + 1;
    const __int128 w2 = __int128(w) * w, h2 = __int128(h) * h;
    return u * u * h2 + v * v * w2 <= w2 * h2;
}

// Columns [first, last) of row dy that lie in the ellipse; empty when first >= last.
inline void EllipseRowSpan(int64_t dy, int64_t w, int64_t h, int64_t *first, int64_t *last) {
    *first = *last = 0;
    if (w <= 0 || h <= 0 || dy < 0 || dy >= h)
        return;
    const double v = double(2 * dy - h + 1);
    const double rest = 1.0 - (v * v) / (double(h) * double(h));
    if (rest < 0)
        return;
    // Estimate the half chord, then settle the exact ends with the integer test.
    const double half = double(w) * std::sqrt(rest);
    int64_t x = int64_t(std::floor((double(w) - 1 - half) / 2.0));
    while (x > 0 && InEllipse(x - 1, dy, w, h))
        --x;
    x = std::max<int64_t>(x, 0);
    while (x <= (w - 1) / 2 && !InEllipse(x, dy, w, h))
        ++x;
    if (x > (w - 1) / 2)
        return;
    // The span is symmetric about the box's middle.
    *first = x;
    *last = w - x;
}

} // namespace kvfrg
