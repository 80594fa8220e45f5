// The vector and 32-bit paths of the transforms must give the bytes of the plain paths.
#include "forward_dct.h"
#include "inverse_dct.h"
#include "quality.h"
#include "tables.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

using namespace Pelcodo::detail;

namespace {

// Runs the same random blocks through both forward paths, which work in place, and demands
// identical bytes. The fixed seed makes a failing quality and round repeatable.
TEST(TransformPaths, ForwardDctMatchesThePlainPathForEveryQuality) {
    std::mt19937 random(11);
    for (int quality : {1, 10, 50, 75, 90, 100}) {
        const Divisors divisors = MakeDivisors(ScaledQuantTable(kLuminanceQuantBase, quality).values);
        for (int round = 0; round < 2000; ++round) {
            std::int16_t fast[64], plain[64];
            // Samples 0..256: chroma reaches 256 for pure red.
            const int spread = round % 4 == 0 ? 257 : 1 + static_cast<int>(random() % 40);
            // Keeps the largest sample, base + spread - 1, at 256 or below: a spread of 257 forces
            // base 0, while 40 allows bases up to 217. A spread of 1 gives a flat block.
            const int base = static_cast<int>(random() % (258 - spread));
            for (int i = 0; i < 64; ++i)
                fast[i] = plain[i] = static_cast<std::int16_t>(base + random() % spread);
            ForwardTransformBlock(fast, divisors);
            ForwardTransformBlockScalar(plain, divisors);
            ASSERT_EQ(std::memcmp(fast, plain, sizeof fast), 0)
                << "quality " << quality << " round " << round;
        }
    }
}

// Holds both the fast and the scalar inverse to the wide path, whose output is the reference.
TEST(TransformPaths, InverseDctMatchesTheWidePathFromSmallToCorruptCoefficients) {
    std::mt19937 random(12);
    for (int quality : {1, 50, 75, 100}) {
        const Multipliers multipliers =
            MakeMultipliers(ScaledQuantTable(kLuminanceQuantBase, quality).values);
        for (int round = 0; round < 3000; ++round) {
            std::int16_t coefficients[64] = {};
            // Values run from -magnitude to magnitude - 1, so 32768 covers the whole int16_t
            // range. The cycles of 3 and 5 share no factor, so blocks with DC alone meet all three
            // magnitudes: rounds 0, 5 and 10 use 32768, 64 and 2048.
            const int magnitude = round % 3 == 0 ? 32768 : round % 3 == 1 ? 2048 : 64;
            // Every fifth block keeps its DC alone, which has a shortcut of its own.
            const int count = round % 5 == 0 ? 1 : 1 + static_cast<int>(random() % 64);
            // Positions may repeat, so count is an upper limit on the coefficients set.
            for (int i = 0; i < count; ++i)
                coefficients[round % 5 == 0 ? 0 : random() % 64] =
                    static_cast<std::int16_t>(static_cast<int>(random() % (2 * magnitude)) - magnitude);
            std::int16_t transposed[64];
            // Only InverseTransformBlock gets the transposed order; the other two read the
            // coefficients as they are.
            for (int i = 0; i < 64; ++i)
                transposed[TransposedIndex(i)] = coefficients[i];
            std::uint8_t fast[64], scalar[64], wide[64];
            InverseTransformBlock(transposed, multipliers, fast);
            InverseTransformBlockScalar(coefficients, multipliers, scalar);
            InverseTransformBlockWide(coefficients, multipliers, wide);
            ASSERT_EQ(std::memcmp(fast, wide, sizeof fast), 0) << "quality " << quality << " round " << round;
            ASSERT_EQ(std::memcmp(scalar, wide, sizeof scalar), 0)
                << "quality " << quality << " round " << round;
            // Here all coefficients but the first are zero, so the DC routine must match the full
            // transform.
            if (round % 5 == 0) {
                std::uint8_t dc[64];
                InverseTransformDcBlock(coefficients[0], multipliers, dc);
                ASSERT_EQ(std::memcmp(dc, wide, sizeof dc), 0) << "quality " << quality << " round " << round;
            }
        }
    }
}

} // namespace
