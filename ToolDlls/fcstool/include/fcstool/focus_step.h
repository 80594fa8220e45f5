#pragma once
// The focus filter's step: a first-order recursive filter that blurs (strength above 0) or
// sharpens (strength 0 or below) a value against the previous result.
#include <algorithm>
#include <cstdint>

namespace fcstool {

// Strengths the pane offers; anything from the profile or a parameter is held to them, which
// also keeps every product of the step inside 32 bits.
inline constexpr int32_t kMaxStrength = 255;

inline int32_t ClampStrength(int32_t strength) {
    return std::clamp(strength, -kMaxStrength, kMaxStrength);
}

// n / d by multiplication for every n below 2^26 and d from 1 to 2^10: with M = floor(2^40 / d) + 1
// the error of n * M / 2^40 stays below 2^-14, less than the 1 / d the next quotient is away.
class ExactDivider {
public:
    explicit ExactDivider(uint32_t divisor) : multiplier_((uint64_t{1} << 40) / divisor + 1) {}
    uint32_t operator()(uint32_t n) const { return static_cast<uint32_t>((uint64_t{n} * multiplier_) >> 40); }

private:
    uint64_t multiplier_;
};

class FocusStep {
public:
    // full: the largest channel value, 255 or 65535.
    FocusStep(int32_t strength, int32_t full)
        : blur_(ClampStrength(strength) > 0),
          e_(ClampStrength(strength) < 0 ? -ClampStrength(strength) : ClampStrength(strength)), full_(full),
          divider_(static_cast<uint32_t>(e_ + 32)) {}

    // The new value of x after the previous result p.
    int32_t operator()(int32_t p, int32_t x) const {
        if (blur_)
            return static_cast<int32_t>(divider_(static_cast<uint32_t>(e_ * p + 32 * x)));
        const int32_t t = (p + 8 * x) / 9;
        const int32_t u = e_ * (x - t) / 32; // toward zero
        return std::clamp(x + u, 0, full_);
    }

private:
    bool blur_;
    int32_t e_;
    int32_t full_;
    ExactDivider divider_;
};

} // namespace fcstool
