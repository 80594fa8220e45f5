#include <platform/win32/crt_random.h>

#include <gtest/gtest.h>

// The run-time library's first numbers after start-up, and the same after an explicit seed of 1.
TEST(CrtRandomTest, StartsLikeTheRunTimeLibrary) {
    platform::win32::CrtRandom random;
    for (int expected : {41, 18467, 6334, 26500, 19169, 15724})
        EXPECT_EQ(random.Next(), expected);
    platform::win32::CrtRandom seeded(1);
    EXPECT_EQ(seeded.Next(), 41);
}
