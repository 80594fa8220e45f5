/*
 * Checks masks: creating them, combining fragments into them by code, sharing or copying a work
 * area, and the masks that complex fragments build. A combination code is a four-bit truth table
 * in which bit 2*s+d gives the new selection for source s and destination d, so 14 is union, 8
 * intersection, 2 subtraction and 6 exclusive or. What a raw byte means depends on the mask's
 * inverted flag, so tests that mix inverted operands compare through Selected. Random data comes
 * from fixed seeds, so a failure can be repeated.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <random>

using namespace kvfrg_test;

namespace {

// A mask over area with random 0/255 pixels.
FRAGMENT RandomMask(const VXRect &area, std::mt19937 &random) {
    // Pixels that are not drawn rely on the new mask starting at zero. The caller owns the
    // returned fragment.
    FRAGMENT mask = CreateEmptyMask(&area);
    for (int y = area.y; y < area.y + area.height; ++y)
        for (int x = area.x; x < area.x + area.width; ++x)
            if (random() & 1)
                SetMaskPixel(mask, x, y, 255);
    return mask;
}

// In an inverted mask the raw value reads the other way round: 255 gives false and 0 gives true.
bool Selected(FRAGMENT mask, int x, int y) { return (MaskPixel(mask, x, y) != 0) != (IsFrgInverted(mask) != 0); }

} // namespace

TEST(Masks, EmptyMaskSizes) {
    const VXRect thin{5, 5, 0, 2}, negative{5, 5, -1, 2};
    // A request of 0 by 2 comes back as 1 by 4, so the real size has to be read from the mask. A
    // negative width yields null instead.
    Frg mask(CreateEmptyMask(&thin));
    VXRect r{};
    ASSERT_EQ(GetMaskRect(mask, &r), 1);
    const VXRect expected{5, 5, 1, 4};
    EXPECT_TRUE(EqualVXRect(&r, &expected));
    EXPECT_EQ(CreateEmptyMask(&negative), nullptr);
    EXPECT_EQ(GetMaskRect(mask, nullptr), 0);
}

TEST(Masks, AddingAnInvertedRectangleMarksTheMaskInverted) {
    const VXRect area{0, 0, 10, 10}, inner{2, 2, 4, 4};
    Frg mask(CreateEmptyMask(&area));
    SetMaskPixel(mask, 3, 3, 255); // inside R
    SetMaskPixel(mask, 8, 8, 255); // outside R
    Frg rect(CreateRectFrg(&inner, 1));
    // The union takes in everything outside inner, so the result is stored complemented: (3,3) and
    // (8,8) are selected and become 0, while (4,4), unselected in both operands, becomes 255.
    ASSERT_EQ(PutFragmentToMask(mask, rect, 14), 1);
    EXPECT_EQ(IsFrgInverted(mask), 1);
    EXPECT_EQ(MaskPixel(mask, 3, 3), 0);
    EXPECT_EQ(MaskPixel(mask, 4, 4), 255);
    EXPECT_EQ(MaskPixel(mask, 8, 8), 0);
    EXPECT_TRUE(Selected(mask, 3, 3));
    EXPECT_TRUE(Selected(mask, 8, 8));
    EXPECT_FALSE(Selected(mask, 4, 4));
}

TEST(Masks, KeepAndComplementCodes) {
    const VXRect area{0, 0, 6, 6}, r{1, 1, 2, 2};
    Frg mask(CreateEmptyMask(&area)), rect(CreateRectFrg(&r, 0));
    SetMaskPixel(mask, 0, 0, 255);
    const auto before = MaskBytes(mask);
    // Code 10 is binary 1010 and returns d whatever s is. Code 5, binary 0101, returns not d,
    // which is done by flipping the flag alone while the bytes stay as they were.
    EXPECT_EQ(PutFragmentToMask(mask, rect, 10), 1);
    EXPECT_EQ(MaskBytes(mask), before);
    EXPECT_EQ(IsFrgInverted(mask), 0);
    EXPECT_EQ(PutFragmentToMask(mask, rect, 5), 1);
    EXPECT_EQ(MaskBytes(mask), before);
    EXPECT_EQ(IsFrgInverted(mask), 1);
}

TEST(Masks, SubtractKeepsOutsideAndIntersectClearsIt) {
    const VXRect area{0, 0, 10, 10}, part{2, 2, 3, 3};
    for (int code : {2, 8}) {
        Frg mask(CreateEmptyMask(&area));
        Frg all(CreateRectFrg(&area, 0));
        PutFragmentToMask(mask, all, 14);
        Frg source(CreateEmptyMask(&part));
        SetMaskPixel(source, 3, 3, 255);
        ASSERT_EQ(PutFragmentToMask(mask, source, code), 1);
        // (8,8) lies outside the source, so s is 0 and d is 1, and bit 1 is set in code 2 but
        // clear in code 8. (3,3) has s and d set and reads bit 3, the opposite result. (2,2) is
        // inside the source area but unselected, so it must act like (8,8).
        EXPECT_EQ(MaskPixel(mask, 8, 8), code == 2 ? 255 : 0);
        EXPECT_EQ(MaskPixel(mask, 3, 3), code == 2 ? 0 : 255);
        EXPECT_EQ(MaskPixel(mask, 2, 2), code == 2 ? 255 : 0);
    }
}

TEST(Masks, MaskOfAnotherPixelTypeIsRefusedBeforeAnythingChanges) {
    auto *rgb = new KvWA2000::WA(WA_RGB, 4, 4, nullptr, true);
    EXPECT_EQ(CreateMaskCopyWA(rgb, 0, 0), nullptr);
    EXPECT_EQ(CreateMaskUsingWA(rgb, 0, 0), nullptr);
    rgb->Release();
}

TEST(Masks, MaskUsingWorkAreaSharesPixels) {
    auto *grey = new KvWA2000::WA(WA_GRAY, 4, 4, nullptr, true);
    Frg shared(CreateMaskUsingWA(grey, 10, 10)), copied(CreateMaskCopyWA(grey, 10, 10));
    // Both masks are made before this write. With the origin at (10,10), column 2 of row 1 is mask
    // pixel (12,11).
    grey->GetAccess()->GetWriteRow(1)[2] = 77;
    EXPECT_EQ(MaskPixel(shared, 12, 11), 77);
    EXPECT_EQ(MaskPixel(copied, 12, 11), 0);
    grey->Release();
}

TEST(Masks, ComplexItemQueries) {
    const VXRect r{0, 0, 5, 5};
    Frg rect(CreateRectFrg(&r, 1));
    EXPECT_EQ(GetComplexFrgItemNum(rect), -1);
    Frg empty(CreateComplexFrg(0, nullptr));
    EXPECT_EQ(GetComplexFrgItemNum(empty), 0);
    EXPECT_EQ(CreateComplexFrg(1, nullptr), nullptr);
    EXPECT_EQ(CreateComplexFrg(-1, nullptr), nullptr);
    // Subtracting an inverted rectangle is the same as intersecting with the plain one, so the
    // item is stored as code 8 with a separate fragment that is not inverted.
    ASSERT_EQ(AddToComplexFrg(empty, rect, 2), 1);
    FRGITEM item{};
    ASSERT_EQ(GetComplexFrgItem(empty, 0, &item), 1);
    EXPECT_EQ(item.code, 8);
    EXPECT_EQ(IsFrgInverted(item.fragment), 0);
    EXPECT_NE(item.fragment, rect.f);
    // The fragment handed out in the item is the caller's to delete.
    DeleteFragment(item.fragment);
    EXPECT_EQ(GetComplexFrgItem(empty, 1, &item), 0);
}

TEST(Masks, ComplexMaskIsCachedAndGrowsKeepingEarlierPixels) {
    const VXRect a{0, 0, 5, 5}, b{20, 20, 5, 5};
    Frg first(CreateRectFrg(&a, 0)), second(CreateRectFrg(&b, 0));
    FRGITEM items[] = {{14, first}};
    Frg complex(CreateComplexFrg(1, items));
    Frg m1(GetComplexFrgMask(complex)), m2(GetComplexFrgMask(complex));
    EXPECT_EQ(m1.f, m2.f);
    ASSERT_EQ(AddToComplexFrg(complex, second, 14), 1);
    Frg grown(GetComplexFrgMask(complex));
    VXRect r{};
    GetMaskRect(grown, &r);
    // The grown mask spans both squares, from 0 up to 25, and the gap between them at (10,10) must
    // stay clear.
    EXPECT_EQ(r.width, 25);
    EXPECT_EQ(MaskPixel(grown, 2, 2), 255);
    EXPECT_EQ(MaskPixel(grown, 22, 22), 255);
    EXPECT_EQ(MaskPixel(grown, 10, 10), 0);
}

// All 16 codes with inverted operands: read through the inverted flag, the result is the code's
// boolean function of the two selections.
TEST(Masks, CombinationCodesAgreeWithTheirBooleanFunctions) {
    std::mt19937 random(3);
    const VXRect area{0, 0, 9, 7}, sourceArea{2, 1, 5, 5};
    for (int code = 0; code < 16; ++code)
        for (int sourceInverted : {0, 1})
            for (int destinationInverted : {0, 1}) {
                Frg destination(RandomMask(area, random)), source(RandomMask(sourceArea, random));
                SetFrgInversion(destination, destinationInverted);
                SetFrgInversion(source, sourceInverted);
                std::vector<int> expected;
                for (int y = 0; y < area.height; ++y)
                    for (int x = 0; x < area.width; ++x) {
                        // This has to be worked out before the put overwrites destination. With s
                        // = 1 and d = 0 the index is 2, so code 2 gives 0 and code 14 gives 1.
                        const int s = Selected(source, x, y), d = Selected(destination, x, y);
                        expected.push_back((code >> (2 * s + d)) & 1);
                    }
                ASSERT_EQ(PutFragmentToMask(destination, source, code), 1);
                std::size_t i = 0;
                for (int y = 0; y < area.height; ++y)
                    for (int x = 0; x < area.width; ++x, ++i)
                        ASSERT_EQ(Selected(destination, x, y), expected[i] != 0)
                            << "code " << code << " inverted " << sourceInverted << destinationInverted << " at " << x
                            << "," << y;
            }
}

TEST(Masks, IncrementalComplexMaskEqualsItsRebuild) {
    std::mt19937 random(11);
    Frg complex(CreateComplexFrg(0, nullptr));
    for (int step = 0; step < 12; ++step) {
        // The generator returns unsigned values, so the cast must come before subtracting 10 or
        // small results would wrap.
        const VXRect r{int(random() % 60) - 10, int(random() % 60) - 10, 1 + int(random() % 30),
                       1 + int(random() % 30)};
        Frg shape(step % 2 ? CreateEllipticFrg(&r, int(random() % 2)) : CreateRectFrg(&r, int(random() % 2)));
        const int codes[] = {14, 2, 8, 6, 12, 7};
        ASSERT_EQ(AddToComplexFrg(complex, shape, codes[random() % 6]), 1);
        Frg incremental(GetComplexFrgMask(complex));
        ASSERT_NE(incremental.f, nullptr);
        // The comparison needs a copy of the mask as it stood before the cached data is declared
        // stale and built again.
        Frg copy(CreateFragmentIndirect(incremental));
        FrgInternalDataChanged(complex);
        Frg rebuilt(GetComplexFrgMask(complex));
        VXRect bound{};
        GetFragmentBoundRect(complex, &bound);
        for (int y = bound.y; y < bound.y + bound.height; ++y)
            for (int x = bound.x; x < bound.x + bound.width; ++x)
                ASSERT_EQ(Selected(copy, x, y), Selected(rebuilt, x, y)) << step << ": " << x << "," << y;
        // In the low two bits of the hit test, 1 means selected and 2 means not selected.
        for (const POINT p : {POINT{bound.x, bound.y}, POINT{bound.x + bound.width / 2, bound.y + bound.height / 2}})
            EXPECT_EQ(PointInFragment(complex, &p) & 3, Selected(rebuilt, p.x, p.y) ? 1 : 2);
    }
}
