#pragma once
// Win32 MulDiv: number * numerator / denominator with a 64-bit product, rounded half away from
// zero. Answers -1 when the denominator is 0 or the result does not fit, as Windows does.
#include <cstdint>

constexpr int32_t MulDiv(int32_t number, int32_t numerator, int32_t denominator) {
    if (denominator == 0)
        return -1;
    int64_t product = static_cast<int64_t>(number) * numerator;
    int64_t divisor = denominator;
    if (divisor < 0) {
        product = -product;
        divisor = -divisor;
    }
    const int64_t half = divisor / 2;
    const int64_t result = product >= 0 ? (product + half) / divisor : (product - half) / divisor;
    // Windows also answers -1 for INT32_MIN, so the range is symmetric.
    if (result > INT32_MAX || result < -INT32_MAX)
        return -1;
    return static_cast<int32_t>(result);
}
