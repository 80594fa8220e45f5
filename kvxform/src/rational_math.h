#pragma once
// Integer helpers shared by the factor's construction and mappings.
#include <cstdint>
#include <limits>

namespace kvxform_detail {

// gcd(0, 0) = 1 so that reducing the zero map still divides by something.
inline uint32_t gcd(uint32_t m, uint32_t n) {
    if (m == 0 && n == 0)
        return 1;
    while (n != 0) {
        uint32_t r = m % n;
        m = n;
        n = r;
    }
    return m;
}

// Division rounded towards minus infinity; d is never 0.
inline int64_t floorDiv(int64_t v, int64_t d) {
    int64_t q = v / d;
    if (v % d != 0 && ((v < 0) != (d < 0)))
        --q;
    return q;
}

inline int64_t ceilDiv(int64_t v, int64_t d) {
    return -floorDiv(-v, d);
}

inline int32_t saturate(int64_t v) {
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(v);
}

} // namespace kvxform_detail
