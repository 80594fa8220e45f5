// The integer mappings against the rounding modes' own definitions, computed in 128-bit rationals.
#include <kvxform/exceptions.h>
#include <kvxform/xffact.h>
#include <kvxform_testing/inspectors.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <limits>
#include <random>

namespace {

using i128 = __int128;

i128 floorDiv(i128 p, i128 q) {
    if (q < 0) {
        p = -p;
        q = -q;
    }
    i128 r = p / q;
    if (p % q != 0 && p < 0)
        --r;
    return r;
}

int32_t clamp32(i128 v) {
    if (v > std::numeric_limits<int32_t>::max())
        return std::numeric_limits<int32_t>::max();
    if (v < std::numeric_limits<int32_t>::min())
        return std::numeric_limits<int32_t>::min();
    return int32_t(v);
}

// "Nearest, half up": floor(p/q + 1/2).
i128 nearestHalfUp(i128 p, i128 q) {
    return floorDiv(2 * p + q, 2 * q);
}

// The exact image of x is (a x + b) / den; of the pixel centre, (a (x + 1/2) + b) / den.
int32_t forwardByDefinition(i128 a, i128 b, i128 den, i128 x, int mode) {
    if (mode & 16)
        return clamp32(nearestHalfUp(a * x + b, den));
    return clamp32(floorDiv(a * (2 * x + 1) + 2 * b, 2 * den));
}

// The exact preimage of y is (den y - b) / a; of the pixel centre, (den (y + 1/2) - b) / a.
int32_t backwardByDefinition(i128 a, i128 b, i128 den, i128 y, int mode) {
    if (mode & 16)
        return clamp32(nearestHalfUp(den * y - b, a));
    return clamp32(floorDiv(den * (2 * y + 1) - 2 * b, 2 * a));
}

class Generator {
public:
    explicit Generator(uint32_t seed) : engine_(seed) {}

    // Small, medium and full-range values alike, so both rounding and saturation are reached.
    int32_t value() {
        switch (pick(3)) {
        case 0:
            return int32_t(pick(2001)) - 1000;
        case 1:
            return int32_t(pick(2000001)) - 1000000;
        default:
            return int32_t(engine_());
        }
    }
    uint32_t den() {
        uint32_t d = pick(2) == 0 ? pick(1000) + 1 : uint32_t(engine_()) % 2147483647u + 1;
        return d;
    }
    uint32_t pick(uint32_t n) { return uint32_t(engine_() % n); }

private:
    std::mt19937 engine_;
};

TEST(XFFACTOracle, IntegerMappingsMatchTheModeDefinitions) {
    constexpr int kModes[] = {16, 32, 48, 64};
    Generator gen(20261216);
    int64_t checked = 0;
    while (checked < 1'200'000) {
        int32_t a = gen.value(), b = gen.value();
        uint32_t den = gen.den();
        if (gen.pick(4) == 0)
            den |= 1; // odd denominators take the extra step backwards
        XFFACT f = KvxformInspector::factor(a, b, den);
        int32_t v = gen.value();
        int mode = kModes[gen.pick(4)];
        bool forward = gen.pick(2) == 0;
        if (!forward && a == 0)
            continue;
        int32_t got = v;
        int32_t want;
        if (forward) {
            f.XForm(got, mode);
            want = forwardByDefinition(a, b, den, v, mode);
        } else {
            f.RevXForm(got, mode);
            want = backwardByDefinition(a, b, den, v, mode);
        }
        if (got != want) {
            ADD_FAILURE() << "(" << a << "," << b << "," << den << ") "
                          << (forward ? "forwards " : "backwards ") << v << " mode " << mode << ": got "
                          << got << ", want " << want;
            break;
        }
        ++checked;
    }
    EXPECT_GE(checked, 1'000'000);
}

TEST(XFFACTOracle, NearestRoundTripReturnsTheStartWhenTheMapDoesNotShrink) {
    Generator gen(4711);
    int tried = 0;
    while (tried < 200'000) {
        int32_t x1 = int32_t(gen.pick(20001)) - 10000, x2 = int32_t(gen.pick(20001)) - 10000;
        int32_t y1 = int32_t(gen.pick(20001)) - 10000, y2 = int32_t(gen.pick(20001)) - 10000;
        if (x1 == x2 || y1 == y2)
            continue;
        XFFACT f(x1, x2, y1, y2);
        if (uint32_t(std::abs(int64_t(f.anum()))) < f.den())
            continue;
        int32_t start = int32_t(gen.pick(20001)) - 10000;
        int32_t v = start;
        f.XForm(v, 16);
        f.RevXForm(v, 16);
        ASSERT_EQ(v, start) << "(" << f.anum() << "," << f.bnum() << "," << f.den() << ")";
        ++tried;
    }
}

} // namespace
