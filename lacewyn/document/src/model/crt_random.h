#pragma once
// The C library's pseudo-random sequence, kept per use so a seed always gives the same flosses
// whatever else draws random numbers.
#include <chrono>
#include <cstdint>

namespace lacewyn {

class CrtRandom {
public:
    explicit CrtRandom(uint32_t seed) : state_(seed) {}
    // 0 to 32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    uint32_t state_;
};

// The tick count the random choices start from.
inline uint32_t TickSeed() {
    return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::steady_clock::now().time_since_epoch())
                                     .count());
}

} // namespace lacewyn
