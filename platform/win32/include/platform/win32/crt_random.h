#pragma once
// The C run-time library's pseudo-random sequence: state s becomes s * 214013 + 2531011 and each
// number is bits 16..30 of the new state. glibc's rand() is a different sequence.
#include <cstdint>

namespace platform::win32 {

class CrtRandom {
public:
    // The run-time library starts from 1 until seeded.
    explicit CrtRandom(uint32_t seed = 1) : state_(seed) {}
    // 0 to 32767.
    int Next() {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }
    uint32_t State() const { return state_; }

private:
    uint32_t state_;
};

} // namespace platform::win32
