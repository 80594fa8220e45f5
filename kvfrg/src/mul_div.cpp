/*
 * Provides a lookup table for square roots on a 0 to 255 scale, built on first use, and an
 * independent rounded multiply-and-divide.
 */
#include <kvfrg/kvfrg.h>

#include "edge_tables.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace kvfrg {

const std::array<uint8_t, 256> &SquareRootTable() {
    static const std::array<uint8_t, 256> table = [] {
        std::array<uint8_t, 256> t{};
        for (int i = 0; i < 256; ++i)
            t[std::size_t(i)] = uint8_t(int(std::sqrt(i / 255.0) * 255.0 + 0.5));
        return t;
    }();
    return table;
}

} // namespace kvfrg

extern "C" int MulDiv(int a, int b, int c) {
    if (c == 0)
        return -1;
    // The 64-bit product can't overflow. Halves round away from zero: -5 * 1 / 2 gives (5 + 1) / 2
    // = 3, then -3.
    const int64_t product = int64_t(a) * b;
    const int64_t magnitude = (std::llabs(product) + std::llabs(int64_t(c)) / 2) / std::llabs(int64_t(c));
    const int64_t result = ((product < 0) != (c < 0)) ? -magnitude : magnitude;
    if (result > INT32_MAX || result < INT32_MIN)
        return -1;
    return int(result);
}
