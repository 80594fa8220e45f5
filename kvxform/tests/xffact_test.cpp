/*
 * Checks the mapping of a single axis, x to (a * x + b) / den, with signed 32-bit a and b and an
 * unsigned den. Factors are built from intervals, doubles, composition, inversion or shifting and
 * kept in lowest terms, then applied in place to values, ranges or doubles. Integer results round
 * by mode and saturate. Construction that overflows is retried through doubles, which may cost
 * precision, and throws when that cannot hold the numbers either.
 */
#include <kvxform/exceptions.h>
#include <kvxform/xffact.h>
#include <kvxform_testing/inspectors.h>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <string>

namespace {

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
constexpr int32_t kMin = std::numeric_limits<int32_t>::min();

using kvxform_testing::Factor;

// The denominator is read raw because den() throws once it exceeds the signed range.
void expectFields(const XFFACT &f, int32_t a, int32_t b, uint32_t den) {
    EXPECT_EQ(f.anum(), a);
    EXPECT_EQ(f.bnum(), b);
    EXPECT_EQ(KvxformInspector::rawDen(f), den);
}

struct BuiltFactor {
    std::string name;
    // A function rather than a finished factor, so construction runs inside the loop under the
    // case's trace name.
    std::function<XFFACT()> build;
    int32_t a, b;
    uint32_t den;
};

TEST(XFFACT, WorkedExampleFactorsHaveTheirFields) {
    // An interval gives a = y2 - y1, den = x2 - x1 and b = y1 * den - a * x1, then divides out the
    // common factor and moves the sign to a. For 10,20 to 0,100 that is 100, -1000 and 10, reduced
    // to 10, -100 and 1. In the overflowing interval b is -10^10 before reduction, yet -100000
    // after it, so the exact result still fits. For doubles 3 and 1000.5, 65535 / 21845 is exactly
    // 3, while the offset is rounded to the nearest numerator.
    const BuiltFactor cases[] = {
        {"interval 0,100 -> 0,200", [] { return XFFACT(0, 100, 0, 200); }, 2, 0, 1},
        {"interval 0,200 -> 0,100", [] { return XFFACT(0, 200, 0, 100); }, 1, 0, 2},
        {"interval 0,99 -> 0,199", [] { return XFFACT(0, 99, 0, 199); }, 199, 0, 99},
        {"interval 10,20 -> 0,100", [] { return XFFACT(10, 20, 0, 100); }, 10, -100, 1},
        {"interval 0,640 -> 0,480", [] { return XFFACT(0, 640, 0, 480); }, 3, 0, 4},
        {"mirror 0,100 -> 100,0", [] { return XFFACT(0, 100, 100, 0); }, -1, 100, 1},
        {"reversed ends give the same map", [] { return XFFACT(100, 0, 0, 100); }, -1, 100, 1},
        {"composition (2,0,1)*(1,5,1)", [] { return Factor(2, 0, 1) * Factor(1, 5, 1); }, 2, 10, 1},
        {"composition (1,5,1)*(2,0,1)", [] { return Factor(1, 5, 1) * Factor(2, 0, 1); }, 2, 5, 1},
        {"composition in place",
         [] {
             XFFACT f = Factor(1, 5, 1);
             // The right operand acts first here too: double, then add 5.
             f *= Factor(2, 0, 1);
             return f;
         },
         2, 5, 1},
        {"inverse of (3,0,4)", [] { return 1 / Factor(3, 0, 4); }, 4, 0, 3},
        {"inverse of a mirror", [] { return 1 / Factor(-1, 100, 1); }, -1, 100, 1},
        {"inverse of (-3,5,4)", [] { return 1 / Factor(-3, 5, 4); }, -4, 5, 3},
        {"shift (2,0,1) by 5",
         [] {
             XFFACT f = Factor(2, 0, 1);
             // Shifting by 5 gives f(x - 5), here 2 * (x - 5) = 2x - 10; the answer 1 says the
             // arithmetic stayed exact.
             EXPECT_EQ(f.shift(5), 1);
             return f;
         },
         2, -10, 1},
        {"doubles 0.75, 10", [] { return XFFACT(0.75, 10.0); }, 3, 40, 4},
        {"doubles 3, 1000.5", [] { return XFFACT(3.0, 1000.5); }, 65535, 21855923, 21845},
        {"default is the identity", [] { return XFFACT(); }, 1, 0, 1},
        {"doubles zero offset", [] { return XFFACT(0.25, 0.0); }, 1, 0, 4},
        {"doubles zero scale", [] { return XFFACT(0.0, 0.5); }, 0, 1, 2},
        {"doubles both zero", [] { return XFFACT(0.0, 0.0); }, 0, 0, 1},
        {"overflowing interval falls back exactly", [] { return XFFACT(100000, 200000, 100000, 300000); }, 2,
         -100000, 1},
    };
    for (const BuiltFactor &c : cases) {
        SCOPED_TRACE(c.name);
        expectFields(c.build(), c.a, c.b, c.den);
    }
}

enum class Direction { Forward, Backward };

struct SingleMapping {
    int32_t a, b;
    uint32_t den;
    Direction direction;
    int32_t in;
    int mode;
    int32_t out;
};

TEST(XFFACT, WorkedExampleMappingsInBothDirections) {
    // For single values, modes 16 and 48 round to the nearest integer with halves going up, while
    // 32 and 64 take the floor of the mapped pixel centre. Backwards through (2, 0, 1), 15 gives
    // 7.5, so 8, and from its centre 15.5 / 2 = 7.75, so 7. Halves go up for negatives as well: -3
    // / 2 = -1.5 becomes -1. Mode 17 has bit 4 set and acts as nearest; mode 0 has not and uses
    // the centre.
    const SingleMapping cases[] = {
        {2, 0, 1, Direction::Forward, 7, 16, 14},
        {2, 0, 1, Direction::Forward, 7, 32, 15},
        {2, 0, 1, Direction::Forward, 7, 48, 14},
        {2, 0, 1, Direction::Forward, 7, 64, 15},
        {2, 0, 1, Direction::Backward, 15, 16, 8},
        {2, 0, 1, Direction::Backward, 15, 32, 7},
        {2, 0, 1, Direction::Backward, 15, 48, 8},
        {2, 0, 1, Direction::Backward, 15, 64, 7},
        {1, 0, 2, Direction::Forward, 5, 16, 3},
        {1, 0, 2, Direction::Forward, 5, 32, 2},
        {1, 0, 2, Direction::Backward, 3, 16, 6},
        {1, 0, 2, Direction::Backward, 3, 32, 7},
        {199, 0, 99, Direction::Forward, 50, 16, 101},
        {199, 0, 99, Direction::Backward, 101, 16, 50},
        {10, -100, 1, Direction::Forward, 15, 16, 50},
        {10, -100, 1, Direction::Backward, 55, 32, 15},
        {-1, 100, 1, Direction::Backward, 10, 32, 89},
        {-1, 100, 1, Direction::Backward, 11, 32, 88},
        // Negative values floor rather than truncate.
        {1, 0, 2, Direction::Forward, -1, 32, -1},
        {1, 0, 2, Direction::Forward, -1, 16, 0},
        {1, 0, 2, Direction::Forward, -3, 16, -1},
        {2, 0, 1, Direction::Backward, -3, 16, -1},
        // Any other mode follows bit 4 for single values.
        {1, 0, 2, Direction::Forward, 5, 0, 2},
        {1, 0, 2, Direction::Forward, 5, 17, 3},
        // Results beyond 32 bits saturate instead of wrapping.
        {2, 0, 1, Direction::Forward, kMax, 16, kMax},
        {2, 0, 1, Direction::Forward, kMin, 32, kMin},
        {1, 0, 2, Direction::Backward, kMax, 16, kMax},
        {-1, 0, 1, Direction::Forward, kMin, 16, kMax},
    };
    for (const SingleMapping &c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.a << "," << c.b << "," << c.den << ") "
                                          << (c.direction == Direction::Forward ? "forwards " : "backwards ")
                                          << c.in << " mode " << c.mode);
        int32_t v = c.in;
        if (c.direction == Direction::Forward)
            Factor(c.a, c.b, c.den).XForm(v, c.mode);
        else
            Factor(c.a, c.b, c.den).RevXForm(v, c.mode);
        EXPECT_EQ(v, c.out);
    }
}

struct RangeMapping {
    int32_t a, b;
    uint32_t den;
    Direction direction;
    KV_RANGE in;
    int mode;
    KV_RANGE out;
};

TEST(XFFACT, RangeMappingsFollowTheirModes) {
    // Here modes 48 and 64 differ from the single-value rules. In mode 48 a first end on a half
    // goes down and a second end on a half goes up: backwards through (-2, 1, 1), 4 and 10 map to
    // -1.5 and -4.5, giving -2 and -4 in the caller's order. Mode 64 puts the ends in ascending
    // order before rounding, so the same input gives -5 and -1. Mode 16 rounds both ends to
    // nearest, which turns 3 / 2 into 2.
    const RangeMapping cases[] = {
        {1, 0, 2, Direction::Forward, {3, 6}, 48, {1, 3}},
        {1, 0, 2, Direction::Forward, {3, 6}, 16, {2, 3}},
        {1, 0, 2, Direction::Forward, {3, 6}, 64, {1, 3}},
        {-1, 100, 1, Direction::Forward, {10, 20}, 48, {90, 80}},
        {-1, 100, 1, Direction::Forward, {10, 20}, 64, {80, 90}},
        {-1, 100, 1, Direction::Forward, {10, 20}, 16, {90, 80}},
        {2, 0, 1, Direction::Backward, {3, 6}, 48, {1, 3}},
        {-2, 1, 1, Direction::Backward, {4, 10}, 48, {-2, -4}},
        {-2, 1, 1, Direction::Backward, {4, 10}, 64, {-5, -1}},
        {3, 0, 1, Direction::Forward, {kMax, kMin}, 48, {kMax, kMin}},
    };
    for (const RangeMapping &c : cases) {
        SCOPED_TRACE(::testing::Message() << "(" << c.a << "," << c.b << "," << c.den << ") range "
                                          << c.in.first << "," << c.in.second << " mode " << c.mode);
        KV_RANGE r = c.in;
        if (c.direction == Direction::Forward)
            Factor(c.a, c.b, c.den).XForm(r, c.mode);
        else
            Factor(c.a, c.b, c.den).RevXForm(r, c.mode);
        EXPECT_EQ(r.first, c.out.first);
        EXPECT_EQ(r.second, c.out.second);
    }
}

TEST(XFFACT, DoubleMappingsDivideExactly) {
    // The map is (3x + 1) / 4, so 5 gives exactly 4, and the range ends 1 and 9 give 1 and 7. No
    // rounding mode is involved with doubles.
    XFFACT f = Factor(3, 1, 4);
    double x = 5.0;
    f.XForm(x);
    EXPECT_DOUBLE_EQ(x, 4.0);
    f.RevXForm(x);
    EXPECT_DOUBLE_EQ(x, 5.0);
    KV_RANGED r{1.0, 9.0};
    f.XForm(r);
    EXPECT_DOUBLE_EQ(r.first, 1.0);
    EXPECT_DOUBLE_EQ(r.second, 7.0);
    EXPECT_DOUBLE_EQ(f.geta(), 0.75);
    EXPECT_DOUBLE_EQ(f.getb(), 0.25);
}

TEST(XFFACT, EqualEndsThrowZeroDivide) {
    // Equal source ends would make the denominator zero. Equal target ends are refused as well,
    // although the constructor from doubles accepts a zero scale.
    EXPECT_THROW(XFFACT(5, 5, 0, 10), xfzerodivide);
    EXPECT_THROW(XFFACT(0, 10, 3, 3), xfzerodivide);
}

TEST(XFFACT, InverseAcceptsOnlyOneAsNumerator) {
    // The numerator only makes the inverse readable as 1 / f; other numbers are an error, not a
    // scale.
    EXPECT_THROW(2 / Factor(3, 0, 4), xfbadnumber);
    EXPECT_THROW(1 / XFFACT(0.0, 5.0), xfzerodivide);
}

TEST(XFFACT, InverseThatCannotNegateFallsBackToDoubles) {
    // The inverse needs -kMin = 2^31 as its offset numerator over 3, one more than a signed 32-bit
    // value holds. The offset itself is about 715827883, which fits over a smaller denominator, so
    // the fallback comes within 1 of it.
    XFFACT inverse = 1 / Factor(3, kMin, 2);
    EXPECT_NEAR(inverse.getb(), 2147483648.0 / 3.0, 1.0);
    // Offset 2^31 needs more than 32 bits even over a denominator of 1.
    EXPECT_THROW(1 / Factor(1, kMin, 1), xfol_addoverflow);
}

TEST(XFFACT, ShiftThatOverflowsFallsBackAndAnswersZero) {
    XFFACT f = Factor(3, 0, 2);
    // The exact offset numerator would be -3 * 10^9. In the fallback even a denominator of 2 would
    // need that number for -1.5 * 10^9, so only 1 is left and the scale 1.5 has to become a whole
    // number; hence the tolerance of 0.5.
    EXPECT_EQ(f.shift(1000000000), 0);
    // An offset this large leaves room only for a coarse scale.
    EXPECT_NEAR(f.geta(), 1.5, 0.5);
    EXPECT_DOUBLE_EQ(f.getb(), -1.5e9);
}

TEST(XFFACT, CompositionBeyondSignedDenominatorSucceedsButCannotBeUsed) {
    // 65536 * 65535 = 4294901760 fits the unsigned field but exceeds 2147483647. Composing does
    // not check this, so the error appears at the first use.
    XFFACT f = XFFACT(0, 65536, 0, 1) * XFFACT(0, 65535, 0, 1);
    ASSERT_EQ(KvxformInspector::rawDen(f), 65536u * 65535u);
    int32_t v = 1;
    KV_RANGE r{1, 2};
    double d = 1.0;
    EXPECT_THROW(f.XForm(v, 16), xfol_castoverflow);
    EXPECT_THROW(f.RevXForm(v, 32), xfol_castoverflow);
    EXPECT_THROW(f.XForm(r, 48), xfol_castoverflow);
    EXPECT_THROW(f.XForm(d), xfol_castoverflow);
    EXPECT_THROW(f.den(), xfol_castoverflow);
    EXPECT_THROW(f.geta(), xfol_castoverflow);
    EXPECT_THROW(f.getb(), xfol_castoverflow);
    // Equality reads both denominators, so it throws with the unusable factor on either side.
    EXPECT_THROW((void)(f == XFFACT()), xfol_castoverflow);
    EXPECT_THROW((void)(XFFACT(0, 2, 0, 1) == f), xfol_castoverflow);
    EXPECT_THROW(1 / f, xfol_castoverflow);
    // The product overflows, and its double fallback cannot take the denominator.
    EXPECT_THROW(f * XFFACT(0, 2, 0, 1), xfol_castoverflow);
    // The throws come before the result is stored, so the input keeps its value.
    EXPECT_EQ(v, 1);
}

TEST(XFFACT, DoubleConstructionKeepsNumeratorsInThirtyTwoBits) {
    XFFACT f(1.0, 100000.0);
    EXPECT_DOUBLE_EQ(f.geta(), 1.0);
    EXPECT_DOUBLE_EQ(f.getb(), 100000.0);
    // With an offset of 2 * 10^9 only a denominator of 1 keeps the numerator within 2147483647,
    // and both numbers are whole, so nothing is lost. An offset of 3 * 10^9 or a scale of 10^12
    // does not fit even over 1. NaN and infinity are refused as bad arguments, not as overflow.
    XFFACT large(2.0, 2e9);
    EXPECT_DOUBLE_EQ(large.geta(), 2.0);
    EXPECT_DOUBLE_EQ(large.getb(), 2e9);
    EXPECT_THROW(XFFACT(2.0, 3e9), xfol_addoverflow);
    EXPECT_THROW(XFFACT(1e12, 0.0), xfol_addoverflow);
    EXPECT_THROW(XFFACT(std::nan(""), 1.0), xfbadparams);
    EXPECT_THROW(XFFACT(1.0, std::numeric_limits<double>::infinity()), xfbadparams);
}

TEST(XFFACT, ReverseMappingOfAConstantThrowsZeroDivide) {
    // A zero scale sends each input to 5, so there is nothing to divide by on the way back, while
    // the forward mapping still works.
    XFFACT constant(0.0, 5.0);
    int32_t v = 3;
    KV_RANGE r{1, 2};
    double d = 1.0;
    EXPECT_THROW(constant.RevXForm(v, 16), xfzerodivide);
    EXPECT_THROW(constant.RevXForm(r, 64), xfzerodivide);
    EXPECT_THROW(constant.RevXForm(d), xfzerodivide);
    constant.XForm(v, 16);
    EXPECT_EQ(v, 5);
}

TEST(XFFACT, EqualityComparesAllFields) {
    EXPECT_TRUE(XFFACT(0, 100, 0, 200) == Factor(2, 0, 1));
    EXPECT_TRUE(XFFACT(0, 100, 0, 200) != Factor(2, 1, 1));
    // Both sides reduce to (1, 0, 2). Comparing fields amounts to comparing maps only because
    // factors are kept in lowest terms.
    EXPECT_TRUE(XFFACT(0.5, 0.0) == XFFACT(0, 2, 0, 1));
}

} // namespace
