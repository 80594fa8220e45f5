/*
 * Checks how stitch parameters pick a floss list: from the colours of a picture, from a whole
 * brand, or from a given palette. Each fixture test starts with a small brand written by
 * ChartTestApp, and some then point brandPath at another before choosing. For a picture,
 * PictureForCounting shrinks large ones, the pixels vote for their nearest floss, and the list is
 * ordered by votes. The brand choice goes by hue instead, and the palette match by brightness.
 * DirectlyChosenNames recomputes the picture choice pixel by pixel as a reference.
 */
#include "chart_fixtures.h"

#include <lacewyn/document/model/palette_helpers.h>
#include <lacewyn/picture/hue_models.h>
#include <lacewyn/picture/lab_colour.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <tuple>
#include <vector>

namespace lacewyn {
namespace {

using testing_support::ChartTestApp;
using testing_support::MakePicture;

using Rgb = std::tuple<uint8_t, uint8_t, uint8_t>;

// Owns one reference to a picture from MakePicture and releases it on leaving the scope. Copying
// is barred, as two owners would release the same reference twice.
struct PictureRef {
    explicit PictureRef(KvWA2000::WA *wa) : wa(wa) {}
    ~PictureRef() { wa->Release(); }
    PictureRef(const PictureRef &) = delete;
    PictureRef &operator=(const PictureRef &) = delete;
    KvWA2000::WA *wa;
};

TEST(PictureForCounting, ReducesOnlyPicturesLargerBothWays) {
    ChartTestApp t;
    struct Case {
        int width, height, expectedWidth, expectedHeight;
    };
    // A picture shrinks only if it is larger in both directions than 320 x 240, or 240 x 320 if
    // upright, and then to exactly that size: 1000 x 500 loses its 2 to 1 shape. A 200-wide
    // picture stays, however tall.
    const Case cases[] = {
        {1000, 500, 320, 240}, {300, 500, 240, 320}, {200, 1000, 200, 1000}, {1000, 200, 1000, 200}};
    for (const Case &c : cases) {
        PictureRef picture(MakePicture(c.width, c.height, [](int, int) { return Rgb{1, 2, 3}; }));
        const auto copy = PictureForCounting(*picture.wa);
        EXPECT_EQ(copy->GetW(), c.expectedWidth);
        EXPECT_EQ(copy->GetH(), c.expectedHeight);
    }
}

class FlossChoiceTest : public testing::Test {
protected:
    // Members are built in this order: the brand file needs the app, and params is built once the
    // brand is there.
    ChartTestApp t;
    // Numbers below 1, here -1 and 0, keep a floss out of the picture choice but not out of the
    // brand choice or palette match.
    QString brand = t.AddBrand("Test.dat", "Test",
                               {{"Unnumbered", -1, 250, 250, 250},
                                {"Red", 10, 255, 0, 0},
                                {"Green", 11, 0, 200, 0},
                                {"Blue", 12, 0, 0, 255},
                                {"Black", 13, 0, 0, 0},
                                {"White", 14, 255, 255, 255},
                                {"Zero", 0, 128, 128, 128},
                                {"Yellow", 15, 255, 255, 0}});
    CStitchParams params;
};

TEST_F(FlossChoiceTest, PictureChoiceOrdersByUse) {
    // Blue in 40 pixels, red in 30, black in 20, green in 10.
    PictureRef picture(MakePicture(10, 10, [](int x, int y) {
        const int i = y * 10 + x;
        return i < 40 ? Rgb{0, 0, 250} : i < 70 ? Rgb{250, 5, 5} : i < 90 ? Rgb{3, 3, 3} : Rgb{5, 190, 5};
    }));
    params.ChooseColorsForPicture(10, picture.wa);
    // Ten were wanted, but a floss that no pixel is nearest to is left out.
    ASSERT_EQ(params.FlossCount(), 4);
    const char *expected[] = {"Blue", "Red", "Black", "Green"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(params.flosses[static_cast<size_t>(i)].name, expected[i]);
        // Symbols count from 1 here, but from 0 after the brand choice.
        EXPECT_EQ(params.flosses[static_cast<size_t>(i)].symbol, i + 1);
    }
    EXPECT_EQ(params.flossesChosen, 1);
}

TEST_F(FlossChoiceTest, EquallyNearFlossesGoToTheLater) {
    t.AddBrand("Twins.dat", "Twins", {{"First", 1, 10, 20, 30}, {"Second", 2, 10, 20, 30}});
    params.brandPath = t.app.Folders().brand + "Twins.dat";
    PictureRef picture(MakePicture(4, 4, [](int, int) { return Rgb{10, 20, 30}; }));
    params.ChooseColorsForPicture(5, picture.wa);
    ASSERT_EQ(params.FlossCount(), 1);
    EXPECT_EQ(params.flosses[0].name, "Second");
}

TEST_F(FlossChoiceTest, NoNumberedFlossChoosesNothing) {
    t.AddBrand("Plain.dat", "Plain", {{"A", -1, 10, 20, 30}, {"B", 0, 1, 1, 1}});
    params.brandPath = t.app.Folders().brand + "Plain.dat";
    PictureRef picture(MakePicture(4, 4, [](int, int) { return Rgb{10, 20, 30}; }));
    params.ChooseColorsForPicture(5, picture.wa);
    EXPECT_EQ(params.FlossCount(), 0);
    EXPECT_EQ(params.flossesChosen, 0);
}

TEST_F(FlossChoiceTest, LargestShippedBrandGivesAtMost256) {
    params.brandPath = t.AddShippedBrand("DMC.dat");
    PictureRef picture(MakePicture(256, 256, [](int x, int y) {
        return Rgb{static_cast<uint8_t>(x), static_cast<uint8_t>(y), static_cast<uint8_t>(x ^ y)};
    }));
    // Both choices stop at 256 flosses even when 500 are wanted.
    params.ChooseColorsForPicture(500, picture.wa);
    EXPECT_GT(params.FlossCount(), 100);
    EXPECT_LE(params.FlossCount(), 256);
    params.ChooseColorsForBrand(500); // hue intervals may stay empty, so fewer can result
    EXPECT_GT(params.FlossCount(), 200);
    EXPECT_LE(params.FlossCount(), 256);
}

// The flosses a picture's pixels choose when each pixel searches its nearest numbered floss in
// eight-bit Lab directly (the later of equally near ones), most used first.
std::vector<QString> DirectlyChosenNames(const FlossArray &brand, const KvWA2000::WA &picture, int wanted) {
    // Channels are widened to 16 bits for the conversion and Lab is cut back to 8, because
    // distances must be compared at that coarse precision: finer values would break ties that the
    // choice under test sees.
    auto lab8 = [](int red, int green, int blue) {
        const RGB16 rgb{uint16_t(red << 8), uint16_t(green << 8), uint16_t(blue << 8)};
        LAB16 lab{};
        RgbToLab(&rgb, &lab);
        return std::array<int, 3>{lab.L >> 8, lab.a >> 8, lab.b >> 8};
    };
    std::vector<std::array<int, 3>> labs;
    for (const CFlossColor &floss : brand)
        labs.push_back(lab8(floss.red, floss.green, floss.blue));
    std::vector<int> hits(brand.size(), 0);
    const auto access = picture.GetReadAccess();
    for (int y = 0; y < picture.GetH(); ++y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < picture.GetW(); ++x, row += 3) {
            const auto lab = lab8(row[2], row[1], row[0]);
            int best = INT32_MAX;
            // The brand must hold a numbered floss, since otherwise pixels would count for entry
            // 0.
            size_t found = 0;
            for (size_t i = 0; i < brand.size(); ++i) {
                if (brand[i].number < 1)
                    continue;
                const auto &f = labs[i];
                const int d = (lab[0] - f[0]) * (lab[0] - f[0]) + (lab[1] - f[1]) * (lab[1] - f[1]) +
                              (lab[2] - f[2]) * (lab[2] - f[2]);
                // Accepting an equal distance lets the later floss take over, as the twins test
                // above expects.
                if (d <= best) {
                    best = d;
                    found = i;
                }
            }
            ++hits[found];
        }
    }
    std::vector<size_t> order(brand.size());
    std::iota(order.begin(), order.end(), size_t{0});
    // Stable, so flosses with equal hits keep the brand's order. Flosses without hits sort last,
    // where the loop below stops.
    std::ranges::stable_sort(order, std::greater<>(), [&](size_t i) { return hits[i]; });
    std::vector<QString> names;
    for (size_t i = 0; i < order.size() && int(names.size()) < wanted && hits[order[i]] > 0; ++i)
        names.push_back(brand[order[i]].name);
    return names;
}

// A many-coloured picture (unreduced: 320 x 240 is counted as it is, and so is a long thin one,
// whose pixels are counted in more than one block) chooses exactly the flosses a direct search
// per pixel chooses, in the same order.
TEST_F(FlossChoiceTest, ManyColouredPicturesChooseAsADirectSearchPerPixel) {
    params.brandPath = t.AddShippedBrand("DMC.dat");
    const CFlossBrand brand(params.brandPath);
    struct Case {
        int width, height, wanted;
    };
    for (const Case c : {Case{320, 240, 256}, Case{320, 240, 12}, Case{150, 1200, 256}}) {
        // Red rises with x, green with y, and blue mixes both, which gives many distinct colours
        // to vote.
        PictureRef picture(MakePicture(c.width, c.height, [&](int x, int y) {
            return Rgb{uint8_t(x * 255 / (c.width - 1)), uint8_t(y * 255 / (c.height - 1)),
                       uint8_t((x * 7 + y * 13) & 0xFF)};
        }));
        // The same object must come back: a reduced copy would give other pixel counts than the
        // search in DirectlyChosenNames.
        ASSERT_EQ(PictureForCounting(*picture.wa).get(), picture.wa);
        params.ChooseColorsForPicture(c.wanted, picture.wa);
        std::vector<QString> chosen;
        for (const CFlossColor &floss : params.flosses)
            chosen.push_back(floss.name);
        // Guards against two short lists that agree by chance.
        EXPECT_GT(chosen.size(), size_t(c.wanted) / 2) << c.width << "x" << c.height;
        EXPECT_EQ(chosen, DirectlyChosenNames(brand.Flosses(), *picture.wa, c.wanted))
            << c.width << "x" << c.height << " wanted " << c.wanted;
    }
}

TEST_F(FlossChoiceTest, BrandChoice) {
    // All 8 entries come back, the unnumbered ones included.
    params.ChooseColorsForBrand(8);
    ASSERT_EQ(params.FlossCount(), 8);
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(params.flosses[static_cast<size_t>(i)].symbol, i);
    EXPECT_EQ(params.flossesChosen, 1);

    // Wanted 1 takes the last floss in hue order (stable among equal hues).
    params.ChooseColorsForBrand(1);
    ASSERT_EQ(params.FlossCount(), 1);
    EXPECT_EQ(params.flosses[0].name, "Blue");

    params.ChooseColorsForBrand(3);
    EXPECT_LE(params.FlossCount(), 3);
    for (int i = 0; i < params.FlossCount(); ++i)
        EXPECT_EQ(params.flosses[static_cast<size_t>(i)].symbol, i);
}

TEST_F(FlossChoiceTest, MatchingAPaletteSortsMatchesAndRemovesRepeats) {
    // Sorted by brightness; both reds match "Red" and collapse into one; (252, 252, 252) is 6 away
    // from the unnumbered floss and 9 from white.
    uint8_t palette[] = {252, 252, 252, 0, 254, 1, 1, 0, 255, 0, 0, 0, 1, 1, 1, 0};
    // Each entry is four bytes in the order red, green, blue, unused; the 4 counts entries, not
    // bytes.
    params.MatchPaletteToBrand(4, palette);
    ASSERT_EQ(params.FlossCount(), 3); // the two reds are one
    EXPECT_EQ(params.flosses[0].name, "Black");
    EXPECT_EQ(params.flosses[1].name, "Red");
    EXPECT_EQ(params.flosses[2].name, "Unnumbered");
    EXPECT_EQ(params.flossesChosen, 1);
}

TEST(RemoveDuplicatePaletteColors, KeepsFirstOccurrences) {
    uint8_t palette[] = {1, 2, 3, 9, 4, 5, 6, 0, 1, 2, 3, 7, 4, 5, 6, 1, 8, 8, 8, 0};
    int count = 5;
    // Entries are compared on their first three bytes, so (1, 2, 3, 9) and (1, 2, 3, 7) are one
    // colour. Survivors move up in place: the fifth entry lands at byte 8 as the third.
    RemoveDuplicatePaletteColors(palette, &count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(palette[8], 8);
    // A negative count acts as an empty palette and comes back as 0.
    count = -2;
    RemoveDuplicatePaletteColors(palette, &count);
    EXPECT_EQ(count, 0);
}

} // namespace
} // namespace lacewyn
