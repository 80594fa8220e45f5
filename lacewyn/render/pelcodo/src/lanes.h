#pragma once
// What the transforms' one-lane and eight-lane paths share.
#include <cstdint>

// The lane templates pass vectors between internal functions of one file only, so the
// calling convention for wide vectors never meets another translation unit.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace Pelcodo::detail {

using Lanes8 = std::int32_t __attribute__((vector_size(32)));

// The operand is rounded to 8 fractional bits before the 8-bit fixed-point constant. T is an
// integer or a vector of them, so every path does the very same arithmetic.
template <typename T> inline T Multiply(T x, std::int32_t constant) {
    return ((x + 128) >> 8) * constant;
}

inline bool HasAvx2() {
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

inline bool HasAvx512Words() {
    static const bool has = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
    return has;
}

// Byte permutes across 512 bits besides.
inline bool HasAvx512Bytes() {
    static const bool has = HasAvx512Words() && __builtin_cpu_supports("avx512vbmi");
    return has;
}

} // namespace Pelcodo::detail
