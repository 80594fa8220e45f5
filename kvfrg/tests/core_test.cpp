#include "test_support.h"

#include <gtest/gtest.h>

using namespace kvfrg_test;

TEST(FragmentCore, ShareAndDeleteKeepTheRecordUntilTheLastOwner) {
    const VXRect r{0, 0, 4, 4};
    FRAGMENT f = CreateRectFrg(&r, 0);
    ASSERT_EQ(ShareFragment(f), 1);
    DeleteFragment(f);
    EXPECT_EQ(GetFragmentType(f), FRG_RECT);
    DeleteFragment(f);
}

TEST(FragmentCore, InvalidHandlesAnswerFailureValues) {
    EXPECT_EQ(GetFragmentType(nullptr), -1);
    EXPECT_EQ(GetFragmentNumber(), 8);
    VXRect out{};
    EXPECT_EQ(GetFragmentBoundRect(nullptr, &out), 0);
    POINT p{0, 0};
    EXPECT_EQ(PointInFragment(nullptr, &p), 0);
    EXPECT_EQ(IsFrgInverted(nullptr), 0);
    EXPECT_EQ(ShareFragment(nullptr), 0);
    EXPECT_EQ(CreateMaskIndirect(nullptr, nullptr), nullptr);
    EXPECT_EQ(CreateFragmentIndirect(nullptr), nullptr);
    DeleteFragment(nullptr);
}

TEST(FragmentCore, RectangleHitCodes) {
    const VXRect r{10, 20, 5, 5};
    Frg f(CreateRectFrg(&r, 0));
    struct Case {
        POINT p;
        int expected;
    } cases[] = {{{10, 20}, 1 | 0x10 | 0x40}, {{15, 22}, 2 | 0x20}, {{16, 22}, 2}, {{12, 22}, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(PointInFragment(f, &c.p), c.expected) << c.p.x << "," << c.p.y;
}
