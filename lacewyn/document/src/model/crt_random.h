#pragma once
// The C library's pseudo-random sequence, kept per use so a seed always gives the same flosses
// whatever else draws random numbers.
#include <chrono>
#include <cstdint>
#include <platform/win32/crt_random.h>

namespace lacewyn {

using platform::win32::CrtRandom;

// The tick count the random choices start from.
inline uint32_t TickSeed() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace lacewyn
