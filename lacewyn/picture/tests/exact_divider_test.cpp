/*
 * Compares a divider prepared for one divisor and a largest dividend with plain integer division.
 * Small ranges are tried in full, and wide ones by random divisors with dividends near the
 * critical points.
 */
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "../src/exact_divider.h"

namespace lacewyn {

namespace {

// Window areas the box reducer makes: products of two odd factors.
std::set<uint64_t> WindowAreas(int largestFactor) {
    // A set drops repeated products, such as 1 * 9 and 3 * 3.
    std::set<uint64_t> areas;
    for (int kx = 1; kx <= largestFactor; kx += 2)
        for (int ky = 1; ky <= largestFactor; ky += 2)
            areas.insert(static_cast<uint64_t>(kx) * ky);
    return areas;
}

TEST(ExactDivider, EqualsDivisionForEveryEightBitWindowSum) {
    for (uint64_t d : WindowAreas(41)) {
        // The largest sum is a window full of 255s, so the loop covers all possible sums for the
        // area.
        const ExactDivider divide(d, d * 255);
        for (uint64_t n = 0; n <= d * 255; ++n)
            ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
}

TEST(ExactDivider, EqualsDivisionForEverySixteenBitWindowSumOfSmallWindows) {
    for (uint64_t d : WindowAreas(9)) {
        const ExactDivider divide(d, d * 65535);
        for (uint64_t n = 0; n <= d * 65535; ++n)
            ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
}

TEST(ExactDivider, EqualsDivisionAtTheEdgesOfItsRange) {
    // The fixed seed makes a failure repeatable.
    std::mt19937_64 random(3);
    for (int i = 0; i < 20000; ++i) {
        const uint64_t d = 1 + random() % (uint64_t{1} << (1 + random() % 33));
        const uint64_t largest = random() % (uint64_t{1} << (random() % 40));
        const ExactDivider divide(d, largest);
        // Some dividends exceed the declared largest, and the quotient must still be exact.
        for (uint64_t n : {uint64_t{0}, d - 1, d, largest, largest / 2, random() % (largest + 1),
                           (uint64_t{1} << 32) - 1, uint64_t{1} << 32, random()})
            ASSERT_EQ(divide(n), n / d) << n << " / " << d;
    }
}

} // namespace

} // namespace lacewyn
