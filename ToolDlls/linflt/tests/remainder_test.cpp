#include "exact_remainder.h"

#include <gtest/gtest.h>

// The multiply-and-shift remainder equals % for every number the random sequence gives.
TEST(ExactRemainder, EqualsDivisionForEveryRandomNumber) {
    for (uint32_t divisor : {1u, 2u, 3u, 5u, 7u, 9u, 100u, 255u, 256u, 1000u, 32767u, 32768u, 65535u, 65536u,
                             100000u, 0x7FFFFFFFu}) {
        const linflt::ExactRemainder remainder(divisor);
        for (uint32_t n = 0; n < 32768; ++n)
            ASSERT_EQ(remainder(n), n % divisor) << n << " mod " << divisor;
    }
}
