/*
 * Checks the fixed-point conversion between 16-bit RGB and Lab, together with the matrices and
 * lookup tables behind it. Those are shared by the whole program, and InitColorTablesWithWhite
 * replaces the matrices until InitColorTables is called again. Tests that depend on the matrices
 * therefore begin by setting them up and do not rely on the order in which they run.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "lacewyn/picture/lab_colour.h"

namespace lacewyn {

namespace {

struct LabCase {
    const char *name;
    RGB16 rgb;
    LAB16 lab;
};

// Black shows the neutral level of a and b, 32767. White has an a of 32229 because the X row of
// the matrix sums to 7785 and not to 8192.
const LabCase kLabCases[] = {
    {"black", {0, 0, 0}, {0, 32767, 32767}},
    {"white", {65535, 65535, 65535}, {6399, 32229, 32766}},
    {"eight_bit_white", {255 << 8, 255 << 8, 255 << 8}, {6390, 32229, 32749}},
    {"red", {65535, 0, 0}, {3407, 37485, 36975}},
    {"green", {0, 65535, 0}, {5614, 26863, 37915}},
    {"blue", {0, 0, 65535}, {2066, 37528, 25510}},
};

class RgbToLabTable : public testing::TestWithParam<LabCase> {};

TEST_P(RgbToLabTable, GivesTheFixedPointLab) {
    InitColorTables();
    LAB16 lab{};
    RgbToLab(&GetParam().rgb, &lab);
    EXPECT_EQ(lab.L, GetParam().lab.L);
    EXPECT_EQ(lab.a, GetParam().lab.a);
    EXPECT_EQ(lab.b, GetParam().lab.b);
}

INSTANTIATE_TEST_SUITE_P(Table, RgbToLabTable, testing::ValuesIn(kLabCases),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(ColourTables, MatricesHoldTheScaledCoefficients) {
    InitColorTables();
    const ColourMatrices m = CurrentColourMatrices();
    // Coefficients are scaled by 8192 and truncated, so the Y row adds up to 8191.
    EXPECT_EQ(m.rgbToXyz, (ColourMatrix{{{3378, 2929, 1478}, {1742, 5858, 591}, {158, 976, 7786}}}));
    EXPECT_EQ(m.xyzToRgb, (ColourMatrix{{{26547, -12593, -4084}, {-7940, 15368, 340}, {455, -1671, 8659}}}));
}

TEST(ColourTables, TablesHoldTheirEdgeEntries) {
    InitColorTables();
    // 16 / 116, the constant term of the linear branch of the Lab formula at zero.
    EXPECT_DOUBLE_EQ(LabForwardTable()[0], 0.13793103448275862);
    EXPECT_DOUBLE_EQ(LabForwardTable()[65535], 1.0);
    // An index stands for u = (index - 32767) / 4096 and the entry is u cubed times 65536.
    EXPECT_EQ(LabInverseTable()[32767 + 4096], 65536); // u = 1
    EXPECT_EQ(LabInverseTable()[65535], 33554432);     // u = 8: 512 × 65536
}

TEST(ColourTables, RepeatedInitLeavesIdenticalTables) {
    InitColorTables();
    const ColourMatrices before = CurrentColourMatrices();
    // Copied out, because the second call fills the same shared tables.
    const std::vector<double> forward(LabForwardTable().begin(), LabForwardTable().end());
    const std::vector<int32_t> inverse(LabInverseTable().begin(), LabInverseTable().end());
    InitColorTables();
    EXPECT_EQ(CurrentColourMatrices().rgbToXyz, before.rgbToXyz);
    EXPECT_EQ(CurrentColourMatrices().xyzToRgb, before.xyzToRgb);
    EXPECT_TRUE(std::equal(forward.begin(), forward.end(), LabForwardTable().begin()));
    EXPECT_TRUE(std::equal(inverse.begin(), inverse.end(), LabInverseTable().begin()));
}

TEST(ColourTables, WhitePointChangesOnlyTheMatricesUntilReset) {
    const double white[3] = {0.5, 1.0, 2.0};
    InitColorTablesWithWhite(white);
    // The white point multiplies the rows of the forward matrix and divides the columns of the
    // inverse, so the two still undo each other.
    EXPECT_EQ(CurrentColourMatrices().rgbToXyz[0][0], 1689); // trunc(0.412424 × 0.5 × 8192)
    EXPECT_EQ(CurrentColourMatrices().xyzToRgb[2][2], 4329); // trunc(1.05707 / 2 × 8192)
    InitColorTables();
    EXPECT_EQ(CurrentColourMatrices().rgbToXyz[0][0], 3378);
}

TEST(LabToRgb, BringsGreysBackNearTheirLevel) {
    InitColorTables();
    for (uint16_t level : {uint16_t{0}, uint16_t{20000}, uint16_t{65535}}) {
        const RGB16 grey{level, level, level};
        LAB16 lab{};
        RgbToLab(&grey, &lab);
        RGB16 back{};
        LabToRgb(&lab, &back);
        // This space has no white point: grey comes back tinted, but within a few percent.
        EXPECT_NEAR(back.G, level, 2000) << level;
    }
}

TEST(LabToRgb, NullPointersOnlyMakeTheTable) {
    // No colour is read or written for null, but the inverse table must be ready afterwards.
    LabToRgb(nullptr, nullptr);
    RgbToLab(nullptr, nullptr);
    EXPECT_EQ(LabInverseTable()[32767 + 4096], 65536);
}

} // namespace

} // namespace lacewyn
