#pragma once
// Floor division by a divisor fixed for a whole call, as a multiply and a shift. For dividends
// of at most N bits, with l = ceil(log2 d) and m = ceil(2^(N + l) / d),
// floor(n / d) = floor(n × m / 2^(N + l)) (Granlund and Montgomery). N is taken from the largest
// dividend the caller will pass, so the product fits 64 bits up to N = 31; beyond that, and for
// any larger dividend, it divides plainly.
#include <bit>
#include <cstdint>

namespace lacewyn {

class ExactDivider {
public:
    ExactDivider(uint64_t divisor, uint64_t largestDividend) : divisor_(divisor) {
        const int n = std::bit_width(largestDividend);
        const int l = std::bit_width(divisor - 1);
        if (divisor == 0 || n > 31 || l > 31)
            return;
        limit_ = uint64_t{1} << n;
        shift_ = n + l;
        multiplier_ = ((uint64_t{1} << shift_) + divisor - 1) / divisor;
    }

    uint64_t operator()(uint64_t n) const {
        if (n < limit_)
            return (n * multiplier_) >> shift_;
        return n / divisor_;
    }

private:
    uint64_t divisor_;
    uint64_t limit_ = 0;
    uint64_t multiplier_ = 0;
    int shift_ = 0;
};

} // namespace lacewyn
