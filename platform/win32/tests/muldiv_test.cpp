#include <platform/win32/muldiv.h>

#include <gtest/gtest.h>

namespace {

struct MulDivCase {
    int32_t number, numerator, denominator, expected;
};

void PrintTo(const MulDivCase &c, std::ostream *os) {
    *os << c.number << " * " << c.numerator << " / " << c.denominator;
}

class MulDivTest : public testing::TestWithParam<MulDivCase> {};

TEST_P(MulDivTest, MatchesWindows) {
    const MulDivCase &c = GetParam();
    EXPECT_EQ(MulDiv(c.number, c.numerator, c.denominator), c.expected)
        << c.number << " * " << c.numerator << " / " << c.denominator;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MulDivTest,
    testing::Values(MulDivCase{10, 96, 72, 13}, // plain scaling
                    MulDivCase{3, 1, 2, 2},     // half rounds up
                    MulDivCase{-3, 1, 2, -2},   // half rounds away from zero
                    MulDivCase{3, -1, 2, -2},   // sign from the numerator
                    MulDivCase{3, 1, -2, -2},   // sign from the denominator
                    MulDivCase{-3, -1, -2, -2}, // three negatives
                    MulDivCase{-3, 1, -2, 2},   // two negatives
                    MulDivCase{1, 1, 3, 0},     // below half rounds down
                    MulDivCase{2, 1, 3, 1},     // above half rounds up
                    MulDivCase{0, 5, -7, 0},    // zero product
                    MulDivCase{5, 7, 0, -1},    // zero divisor
                    MulDivCase{0, 0, 0, -1},    // zero divisor wins over zero product
                    MulDivCase{INT32_MAX, INT32_MAX, INT32_MAX, INT32_MAX}, // 64-bit product
                    MulDivCase{INT32_MIN, INT32_MAX, INT32_MAX, -1},        // INT32_MIN is refused
                    MulDivCase{INT32_MIN, 1, -1, -1},                       // overflow on negation
                    MulDivCase{INT32_MAX, 2, 1, -1},                        // result too large
                    MulDivCase{-INT32_MAX, 1, 1, -INT32_MAX},
                    MulDivCase{120, 96, 720, 16})); // tenths of a point to pixels

TEST(MulDiv, IsUsableInConstantExpressions) {
    static_assert(MulDiv(100, 96, 72) == 133);
}

} // namespace
