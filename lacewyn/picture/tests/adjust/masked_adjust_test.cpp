/*
 * Checks that the brightness and contrast entry points change the selected pixels, leave the rest
 * alone, and use the right level tables. The main test runs LighterWA over several selections and
 * works out each expected pixel from Covers and IsInverted. Others look at row sharing between
 * source and result, clamping, grey input and null input.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "../picture_fixtures.h"
#include "lacewyn/picture/channel_tables.h"
#include "lacewyn/picture/picture_adjust.h"
#include "test_selections.h"

namespace lacewyn {

namespace {

constexpr int kMaskedWidth = 12;
constexpr int kMaskedHeight = 10;

// Bytes blue, green, red of each pixel: (128, 10, 250) is red 250, green 10, blue 128.
uint32_t Pattern(int, int, int c) {
    return c == 0 ? 128 : c == 1 ? 10 : 250;
}

OwnedWorkArea PatternPicture(int w = kMaskedWidth, int h = kMaskedHeight) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, w, h);
    FillWorkArea(*picture, Pattern);
    return picture;
}

// An empty optional means no selection: the test passes a null pointer and expects every pixel to
// change.
struct SelectionCase {
    const char *name;
    std::optional<TestSelection> selection;
};

class MaskedLighter : public ::testing::TestWithParam<SelectionCase> {};

TEST_P(MaskedLighter, ChangesExactlyTheSelectedPixels) {
    OwnedWorkArea picture = PatternPicture();
    const SelectionCase &c = GetParam();
    const SelectionShape *selection = c.selection ? &*c.selection : nullptr;
    OwnedWorkArea result(LighterWA(picture.get(), selection));
    ASSERT_TRUE(result);
    for (int y = 0; y < kMaskedHeight; ++y)
        for (int x = 0; x < kMaskedWidth; ++x) {
            // Covers describes the bare shape and ignores inversion, so comparing it with
            // IsInverted flips the answer for inverted selections.
            bool selected = true;
            if (c.selection)
                selected = c.selection->Covers(x, y) != c.selection->IsInverted();
            // Lighter adds 15 and clamps: 128 becomes 143, 10 becomes 25, and 250 + 15 = 265 stops
            // at 255.
            const uint32_t expected[3] = {selected ? 143u : 128u, selected ? 25u : 10u,
                                          selected ? 255u : 250u};
            for (int ch = 0; ch < 3; ++ch)
                ASSERT_EQ(SampleAt(*result, x, y, ch), expected[ch]) << x << "," << y << " channel " << ch;
        }
    // The source is never changed.
    EXPECT_EQ(SampleAt(*picture, 5, 5, 2), 250u);
}

const RECT kMaskedInner{2, 3, 9, 8};
// The clipped case starts at -4, so just columns and rows 0 to 2 of it lie in the picture.
INSTANTIATE_TEST_SUITE_P(
    Selections, MaskedLighter,
    ::testing::Values(
        SelectionCase{"none", std::nullopt},
        SelectionCase{"rectangle", TestSelection(TestSelection::Kind::Rectangle, kMaskedInner)},
        SelectionCase{"inverted", TestSelection(TestSelection::Kind::Rectangle, kMaskedInner, true)},
        SelectionCase{"ellipse", TestSelection(TestSelection::Kind::Ellipse, kMaskedInner)},
        SelectionCase{"clipped", TestSelection(TestSelection::Kind::Rectangle, RECT{-4, -4, 3, 3})}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(MaskedAdjust, RowsOutsideTheRectangleKeepSharingTheSourceBand) {
    // Two bands: a selection inside the second leaves the first one shared.
    OwnedWorkArea picture = PatternPicture(4, 600);
    const TestSelection selection(TestSelection::Kind::Rectangle, RECT{0, 300, 4, 310});
    OwnedWorkArea result(DarkerWA(picture.get(), &selection));
    ASSERT_TRUE(result);
    auto sourceRows = picture->GetReadAccess();
    auto resultRows = result->GetReadAccess();
    // Equal addresses prove that the row is shared and not copied. Both accesses stay alive while
    // their pointers are compared.
    EXPECT_EQ(sourceRows->GetReadRow(10), resultRows->GetReadRow(10));
    EXPECT_NE(picture->GetReadAccess()->GetReadRow(305), result->GetReadAccess()->GetReadRow(305));
    // Green 10 - 15 clamps to 0 in the selected row, while row 299, directly above the selection,
    // keeps its 10.
    EXPECT_EQ(SampleAt(*result, 0, 305, 1), 0u);
    EXPECT_EQ(SampleAt(*result, 0, 299, 1), 10u);
}

// Even the brightest channel falls below 0: 250 - 300 = -50, clamped to 0.
TEST(MaskedAdjust, AddBrightnessFarDownBlackensEverything) {
    OwnedWorkArea picture = PatternPicture();
    OwnedWorkArea result(AddBrightnessWA(picture.get(), nullptr, 1, -300));
    ASSERT_TRUE(result);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(SampleAt(*result, 7, 4, c), 0u);
}

// The single grey level is lightened from 100 to 115 and must stand in all three channels of the
// colour result.
TEST(MaskedAdjust, GreyPictureComesBackAsColour) {
    OwnedWorkArea grey = MakeWorkArea(WA_GRAY, 3, 2);
    FillWorkArea(*grey, [](int, int, int) { return 100u; });
    OwnedWorkArea result(LighterWA(grey.get(), nullptr));
    ASSERT_TRUE(result);
    EXPECT_EQ(result->GetType(), WA_RGB);
    for (int c = 0; c < 3; ++c)
        EXPECT_EQ(SampleAt(*result, 2, 1, c), 115u);
}

TEST(MaskedAdjust, NullPictureAnswersNull) {
    EXPECT_EQ(LighterWA(nullptr, nullptr), nullptr);
    EXPECT_EQ(DuplicateWA(nullptr), nullptr);
}

TEST(MaskedAdjust, EntryPointsUseTheirTables) {
    OwnedWorkArea picture = MakeWorkArea(WA_RGB, 1, 1);
    FillWorkArea(*picture, [](int, int, int c) { return c == 0 ? 32u : c == 1 ? 64u : 192u; });
    struct Case {
        std::function<OwnedWorkArea(const KvWA2000::WA *)> run;
        uint32_t blue, green, red;
    };
    // Blue 32, green 64 and red 192 each show one table entry: contrast step 1 maps them to 21, 48
    // and 206, and two brightness steps add 30, giving 62, 94 and 222.
    const Case cases[] = {
        {[](auto *p) { return MoreContrastWA(p, nullptr); }, 21, 48, 206},
        {[](auto *p) { return LessContrastWA(p, nullptr); }, 59, 92, 162},
        {[](auto *p) { return StretchContrastWA(p, nullptr, 1, 1.0); }, 0, 0, 255},
        {[](auto *p) { return BrightnessStepWA(p, nullptr, 2); }, 62, 94, 222},
        {[](auto *p) { return DuplicateWA(p); }, 32, 64, 192},
    };
    for (const Case &c : cases) {
        OwnedWorkArea result(c.run(picture.get()));
        ASSERT_TRUE(result);
        EXPECT_EQ(SampleAt(*result, 0, 0, 0), c.blue);
        EXPECT_EQ(SampleAt(*result, 0, 0, 1), c.green);
        EXPECT_EQ(SampleAt(*result, 0, 0, 2), c.red);
    }
}

} // namespace

} // namespace lacewyn
