/*
 * Bends small known masks through the art text envelopes and checks the resulting pixels against
 * geometry worked out separately. Bend runs a shape and takes over the mask it returns, and Read
 * copies that mask into plain rows for the tests to index. The probe templates derive from the
 * shapes to reach the protected values a shape works with, so a mask can be compared with the
 * circle or curves that produced it. Those values are read only after Bend has run.
 */
#include "arttext/envelopes.h"
#include "selection/wa_holders.h"

#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace kvapi::arttext {
namespace {

using selection::FragmentRef;
using selection::PixHeld;
using selection::WaHeld;

// Wide, flat and away from the origin, so swapped sides or a dropped offset show up in the
// results.
constexpr VXRect kSourceRect{10, 30, 100, 20};

// A 100 x 20 mask whose row r holds 10 + r, so every source row can be told apart.
FragmentRef RowNumberedSource() {
    WaHeld wa(static_cast<KvWA2000::WA *>(WACreate(WA_GRAY, kSourceRect.width, kSourceRect.height, nullptr)));
    const PixHeld rows(WAPixCreate(wa.get(), 1));
    for (int y = 0; y < kSourceRect.height; ++y) {
        uint8_t *row = WAPixRowAddress(y, rows.get());
        for (int x = 0; x < kSourceRect.width; ++x)
            row[x] = uint8_t(10 + y);
    }
    // The mask is placed at the source rectangle's origin, while the rows of the WA count from 0.
    return FragmentRef(CreateMaskUsingWA(wa.get(), kSourceRect.x, kSourceRect.y));
}

// A mask copied out of the library. `rows` counts from the mask's own corner, so rows[0][0] is the
// point (rect.x, rect.y).
struct Pixels {
    VXRect rect{};
    std::vector<std::vector<uint8_t>> rows;
    // Counts the pixels that are not zero, whatever their strength.
    int Set() const {
        int count = 0;
        for (const auto &row : rows)
            for (uint8_t v : row)
                count += v != 0;
        return count;
    }
};

// Copies the bytes, so the result outlives the mask. Callers rely on this when they pass the
// temporary that Bend returns, which is gone at the end of the statement.
Pixels Read(FRAGMENT mask) {
    Pixels pixels;
    GetMaskRect(mask, &pixels.rect);
    const WaHeld wa(GetMaskWA(mask));
    const PixHeld rows(WAPixCreate(wa.get(), 0));
    for (int y = 0; y < pixels.rect.height; ++y) {
        const uint8_t *row = WAPixRowAddress(y, rows.get());
        pixels.rows.emplace_back(row, row + pixels.rect.width);
    }
    return pixels;
}

// The returned reference owns the mask. It can be null even when the status is kEnvelopeDone, as
// the empty source test shows.
FragmentRef Bend(T2M &shape, FRAGMENT source) {
    FRAGMENT result = nullptr;
    EXPECT_EQ(shape.MakeMask(source, &result), kEnvelopeDone);
    return FragmentRef(result);
}

TEST(ArtTextEnvelopes, EveryShapeStaysInsideItsOutputRectangle) {
    const FragmentRef solid(CreateRectFrg(&kSourceRect, 0));
    for (int index = 0; index <= 36; ++index) {
        const std::unique_ptr<T2M> shape = MakeEnvelope(index);
        ASSERT_TRUE(shape);
        const FragmentRef result = Bend(*shape, solid.get());
        ASSERT_TRUE(result) << index;
        const Pixels pixels = Read(result.get());
        // Without a set pixel the bounds below would say nothing about the shape.
        EXPECT_GT(pixels.Set(), 0) << index;
        VXRect bound{};
        GetFragmentBoundRect(result.get(), &bound);
        EXPECT_GE(bound.x, pixels.rect.x) << index;
        EXPECT_GE(bound.y, pixels.rect.y) << index;
        EXPECT_LE(bound.x + bound.width, pixels.rect.x + pixels.rect.width) << index;
        EXPECT_LE(bound.y + bound.height, pixels.rect.y + pixels.rect.height) << index;
    }
}

TEST(ArtTextEnvelopes, IndexesZeroAndOutsideGiveThePlainText) {
    const FragmentRef solid(CreateRectFrg(&kSourceRect, 0));
    // 36 and -5 are treated like 0: the text keeps its left edge, width and height.
    for (int index : {0, 36, -5}) {
        const std::unique_ptr<T2M> shape = MakeEnvelope(index);
        const FragmentRef result = Bend(*shape, solid.get());
        VXRect bound{};
        GetFragmentBoundRect(result.get(), &bound);
        EXPECT_EQ(bound.x, kSourceRect.x);
        EXPECT_EQ(bound.width, kSourceRect.width);
        EXPECT_EQ(bound.height, kSourceRect.height);
    }
}

// The 100 x 20 source comes out 20 x 100. Its bottom row, value 29, fills column 0 and its top
// row, value 10, fills column 19. Each source row has one value throughout, so this fixes the
// sides but not which end of the text is up.
TEST(ArtTextEnvelopes, ArrowUpTurnsTheBottomRowIntoTheLeftColumn) {
    const FragmentRef source = RowNumberedSource();
    T2M_ARROWUP shape;
    const Pixels pixels = Read(Bend(shape, source.get()).get());
    EXPECT_EQ(pixels.rect.width, 20);
    EXPECT_EQ(pixels.rect.height, 100);
    for (int y = 0; y < 100; ++y) {
        EXPECT_EQ(pixels.rows[size_t(y)][0], 10 + 19) << y;
        EXPECT_EQ(pixels.rows[size_t(y)][19], 10 + 0) << y;
    }
}

TEST(ArtTextEnvelopes, RotationsAreSixPixelsOverTheRotatedBound) {
    const FragmentRef solid(CreateRectFrg(&kSourceRect, 0));
    struct Row {
        std::unique_ptr<T2M> shape;
        double degrees;
    };
    Row rows[] = {{std::make_unique<T2M_UP30>(), 30},
                  {std::make_unique<T2M_UP45>(), 45},
                  {std::make_unique<T2M_DOWN30>(), -30},
                  {std::make_unique<T2M_DOWN45>(), -45}};
    for (Row &row : rows) {
        const Pixels pixels = Read(Bend(*row.shape, solid.get()).get());
        // The sign is dropped because turning up or down by the same angle gives a bound of the
        // same size.
        const double theta = std::fabs(row.degrees) * 3.14159 / 180;
        // For 30 degrees the bound is 86.6 + 10 = 96.6 wide and 50 + 17.3 = 67.3 high. With the 6
        // extra pixels, about 102.6 by 73.3 is expected, give or take 1.5 for rounding.
        const double width = 100 * std::cos(theta) + 20 * std::sin(theta);
        const double height = 100 * std::sin(theta) + 20 * std::cos(theta);
        EXPECT_NEAR(pixels.rect.width, width + 6, 1.5) << row.degrees;
        EXPECT_NEAR(pixels.rect.height, height + 6, 1.5) << row.degrees;
    }
}

// Opens up the protected members of a circle shape. `this->` is required because the base depends
// on the template parameter.
template <typename Circle> struct CircleProbe : Circle {
    int64_t Left() const { return this->left_; }
    int64_t Top() const { return this->top_; }
    CircleParameters Sector() const { return this->p_; }
};

template <typename Circle> void ExpectRingPixels() {
    const FragmentRef solid(CreateRectFrg(&kSourceRect, 0));
    CircleProbe<Circle> shape;
    const Pixels pixels = Read(Bend(shape, solid.get()).get());
    // Keeps the loop below from passing merely because the mask is blank.
    ASSERT_GT(pixels.Set(), 0);
    const CircleParameters sector = shape.Sector();
    for (int y = 0; y < pixels.rect.height; ++y)
        for (int x = 0; x < pixels.rect.width; ++x) {
            if (!pixels.rows[size_t(y)][size_t(x)])
                continue;
            // Adding left_ and top_ turns mask coordinates into coordinates about the circle's
            // centre, so the hypotenuse is the distance from it.
            const double rho = std::hypot(double(x + shape.Left()), double(y + shape.Top()));
            EXPECT_GE(rho, double(sector.radius));
            // The outer edge is exclusive: with radius 50 and thickness 20, distances from 50 up
            // to but not including 70 are accepted.
            EXPECT_LT(rho, double(sector.radius + sector.thickness));
        }
}

TEST(ArtTextEnvelopes, CirclePixelsLieOnTheRing) {
    ExpectRingPixels<T2M_CIRCLE1>();
    ExpectRingPixels<T2M_CIRCLE2>();
    ExpectRingPixels<T2M_CIRCLE3>();
    ExpectRingPixels<T2M_CIRCLE4>();
    ExpectRingPixels<T2M_CIRCLE5>();
    ExpectRingPixels<T2M_CIRCLE6>();
}

TEST(ArtTextEnvelopes, ALongTextOnCircleOneStartsAtZeroDegrees) {
    CircleProbe<T2M_CIRCLE1> shape;
    // Calls Parameters directly, so no mask has to be built for so long a text.
    const CircleParameters sector = shape.Parameters(3000, 20);
    EXPECT_EQ(sector.beta, 1800);
    EXPECT_EQ(sector.alpha, 0);
}

// Exposes the two curves, which hold one entry for each mask column.
template <typename Curve> struct CurveProbe : Curve {
    const std::vector<int64_t> &Upper() const { return this->upper_; }
    const std::vector<int64_t> &Lower() const { return this->lower_; }
};

template <typename Curve> void ExpectColumnsBetweenTheCurves() {
    const FragmentRef solid(CreateRectFrg(&kSourceRect, 0));
    CurveProbe<Curve> shape;
    const Pixels pixels = Read(Bend(shape, solid.get()).get());
    for (int y = 0; y < pixels.rect.height; ++y)
        for (int x = 0; x < pixels.rect.width; ++x) {
            if (!pixels.rows[size_t(y)][size_t(x)])
                continue;
            const int64_t upper = shape.Upper()[size_t(x)], lower = shape.Lower()[size_t(x)];
            // Upper and lower may change places along the text, hence min and max. Both ends
            // count: curves at 12 and 5 allow rows 5 to 12.
            EXPECT_GE(y, std::min(upper, lower)) << x;
            EXPECT_LE(y, std::max(upper, lower)) << x;
        }
}

TEST(ArtTextEnvelopes, CurveColumnsLieBetweenTheirCurves) {
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT1>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT2>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT3>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT4>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT5>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT6>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT7>();
    ExpectColumnsBetweenTheCurves<T2M_PARTEXT8>();
    ExpectColumnsBetweenTheCurves<T2M_SINETEXT1>();
    ExpectColumnsBetweenTheCurves<T2M_SINETEXT2>();
}

TEST(ArtTextEnvelopes, AnEmptySourceGivesNoSelectionSilently) {
    const VXRect rect{0, 0, 40, 10};
    const FragmentRef empty(CreateEmptyMask(&rect));
    for (int index = 0; index <= 36; ++index) {
        FRAGMENT result = nullptr;
        const std::unique_ptr<T2M> shape = MakeEnvelope(index);
        if (index == 0 || index == 36)
            continue; // the plain text answers its empty mask
        // An empty source is not an error: the status is kEnvelopeDone and the result stays null,
        // so callers must check both.
        EXPECT_EQ(shape->MakeMask(empty.get(), &result), kEnvelopeDone) << index;
        EXPECT_EQ(result, nullptr) << index;
    }
    FRAGMENT result = nullptr;
    // A null source, unlike an empty one, gets a status of its own.
    EXPECT_EQ(MakeEnvelope(5)->MakeMask(nullptr, &result), kEnvelopeNoSource);
}

} // namespace
} // namespace kvapi::arttext
