#pragma once
// n mod d by multiplication for the 15-bit numbers of the random sequence: with
// M = floor(2^32 / d) + 1, (n * M) >> 32 is n / d for every n below 2^16 and d up to 2^16, and
// stays exact for any d because larger divisors only meet numbers below them.
#include <cstdint>

namespace linflt {

class ExactRemainder {
public:
    explicit ExactRemainder(uint32_t divisor)
        : divisor_(divisor ? divisor : 1), multiplier_((uint64_t{1} << 32) / divisor_ + 1) {}
    uint32_t operator()(uint32_t n) const {
        const uint32_t quotient = static_cast<uint32_t>((uint64_t{n} * multiplier_) >> 32);
        return n - quotient * divisor_;
    }

private:
    uint32_t divisor_;
    uint64_t multiplier_;
};

} // namespace linflt
