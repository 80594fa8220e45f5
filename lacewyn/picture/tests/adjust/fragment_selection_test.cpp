/*
 * Drives the picture operations through fragments instead of a test selection. A fragment is
 * created, wrapped in a FragmentSelection and passed to LighterWA or ApplyCrop; after LighterWA
 * the green channel shows which pixels were selected, since it goes from 10 to 25 there. The
 * selection works on the caller's fragment, so the fragment is declared first and outlives it, and
 * a crop can be seen in the fragment itself.
 */
#include <gtest/gtest.h>

#include <memory>

#include "../picture_fixtures.h"
#include "lacewyn/picture/fragment_selection.h"
#include "lacewyn/picture/picture_adjust.h"

namespace lacewyn {

namespace {

// Lets unique_ptr release a fragment through DeleteFragment rather than delete.
struct DeleteFragmentHandle {
    void operator()(FrgRecord *fragment) const { DeleteFragment(fragment); }
};
using OwnedFragment = std::unique_ptr<FrgRecord, DeleteFragmentHandle>;

constexpr int kFragmentWidth = 16;
constexpr int kFragmentHeight = 12;
// VXRect holds x, y, width and height, so this covers columns 3 to 10 and rows 2 to 7 and leaves
// unselected pixels on every side.
constexpr VXRect kFragmentInner{3, 2, 8, 6};

// Red and blue start at 100, so a mixed-up channel cannot pass for green.
OwnedWorkArea GreenTen() {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, kFragmentWidth, kFragmentHeight);
    FillWorkArea(*picture, [](int, int, int c) { return c == 1 ? 10u : 100u; });
    return picture;
}

bool InInner(int x, int y) {
    return x >= kFragmentInner.x && x < kFragmentInner.x + kFragmentInner.width && y >= kFragmentInner.y &&
           y < kFragmentInner.y + kFragmentInner.height;
}

TEST(FragmentSelection, RectangleChangesExactlyItsPixels) {
    const OwnedFragment fragment(CreateRectFrg(&kFragmentInner, 0));
    ASSERT_TRUE(fragment);
    FragmentSelection selection(fragment.get());
    EXPECT_TRUE(selection.IsRectangle());
    EXPECT_FALSE(selection.IsInverted());
    OwnedWorkArea picture = GreenTen();
    OwnedWorkArea result(LighterWA(picture.get(), &selection));
    ASSERT_TRUE(result);
    for (int y = 0; y < kFragmentHeight; ++y)
        for (int x = 0; x < kFragmentWidth; ++x)
            ASSERT_EQ(SampleAt(*result, x, y, 1), InInner(x, y) ? 25u : 10u) << x << "," << y;
}

TEST(FragmentSelection, InvertedRectangleChangesEverythingOutside) {
    // The second argument 1 creates the fragment inverted; the expected values are those of the
    // plain rectangle, swapped.
    const OwnedFragment fragment(CreateRectFrg(&kFragmentInner, 1));
    FragmentSelection selection(fragment.get());
    EXPECT_TRUE(selection.IsInverted());
    OwnedWorkArea picture = GreenTen();
    OwnedWorkArea result(LighterWA(picture.get(), &selection));
    ASSERT_TRUE(result);
    for (int y = 0; y < kFragmentHeight; ++y)
        for (int x = 0; x < kFragmentWidth; ++x)
            ASSERT_EQ(SampleAt(*result, x, y, 1), InInner(x, y) ? 10u : 25u) << x << "," << y;
}

// An empty fragment covers nothing, so its inverse covers everything; two opposite corners stand
// for the whole.
TEST(FragmentSelection, InvertedEmptyFragmentSelectsTheWholePicture) {
    const OwnedFragment fragment(CreateEmptyFrg(1));
    FragmentSelection selection(fragment.get());
    OwnedWorkArea picture = GreenTen();
    OwnedWorkArea result(LighterWA(picture.get(), &selection));
    ASSERT_TRUE(result);
    EXPECT_EQ(SampleAt(*result, 0, 0, 1), 25u);
    EXPECT_EQ(SampleAt(*result, kFragmentWidth - 1, kFragmentHeight - 1, 1), 25u);
}

TEST(FragmentSelection, EllipseKeepsItsCornersAndChangesItsMiddle) {
    const VXRect bounds{0, 0, kFragmentWidth, kFragmentHeight};
    const OwnedFragment fragment(CreateEllipticFrg(&bounds, 0));
    FragmentSelection selection(fragment.get());
    EXPECT_FALSE(selection.IsRectangle());
    OwnedWorkArea picture = GreenTen();
    OwnedWorkArea result(LighterWA(picture.get(), &selection));
    ASSERT_TRUE(result);
    for (const auto &[x, y] : {std::pair{0, 0},
                               {kFragmentWidth - 1, 0},
                               {0, kFragmentHeight - 1},
                               {kFragmentWidth - 1, kFragmentHeight - 1}})
        EXPECT_EQ(SampleAt(*result, x, y, 1), 10u) << x << "," << y;
    EXPECT_EQ(SampleAt(*result, kFragmentWidth / 2, kFragmentHeight / 2, 1), 25u);
    // The ellipse touches its bounding box at the middle of each side, so this pixel of row 0 must
    // change though the corners do not.
    EXPECT_EQ(SampleAt(*result, kFragmentWidth / 2, 0, 1), 25u);
}

struct FragmentCropCase {
    VXRect selection;
    int width, height;
    POINT fragmentAfter;
};

class FragmentCrop : public ::testing::TestWithParam<FragmentCropCase> {};

TEST_P(FragmentCrop, CutsTheBoundsAndMovesTheCallersFragment) {
    const FragmentCropCase &c = GetParam();
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 64, 64);
    FillWorkArea(*picture, [](int x, int y, int ch) { return uint32_t(ch == 0 ? x : ch == 1 ? y : 0); });
    const OwnedFragment fragment(CreateRectFrg(&c.selection, 0));
    FragmentSelection selection(fragment.get());
    OwnedWorkArea result(ApplyCrop(picture.get(), &selection, RGB(1, 2, 3)));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetW(), c.width);
    EXPECT_EQ(result->GetH(), c.height);
    VXRect after{};
    // Read from the fragment, not from the selection, to show that the crop moved the caller's
    // object.
    ASSERT_TRUE(GetFragmentBoundRect(fragment.get(), &after));
    EXPECT_EQ(after.x, c.fragmentAfter.x);
    EXPECT_EQ(after.y, c.fragmentAfter.y);
}

// Sizes count from the negative origin: -5 + 25 = 20 and -5 + 15 = 10, the output size after
// clipping at 0. That fragment keeps its place, while the one at (10, 20) moves to the origin.
INSTANTIATE_TEST_SUITE_P(Rectangles, FragmentCrop,
                         ::testing::Values(FragmentCropCase{VXRect{-5, -5, 25, 15}, 20, 10, {-5, -5}},
                                           FragmentCropCase{VXRect{10, 20, 40, 40}, 40, 40, {0, 0}}));

} // namespace

} // namespace lacewyn
