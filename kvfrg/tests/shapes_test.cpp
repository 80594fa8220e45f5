/*
 * Checks how each shape kind is built, edited, drawn into a mask and hit-tested. Most tests create
 * a fragment, turn it into a mask with CreateMaskIndirect or PutFragmentToMask, and compare pixels
 * with values worked out by hand or by formula. Antialiasing is switched on per fragment before
 * drawing and can change which pixels are covered, not just soften edges. The last test ties the
 * parts together by comparing hit test, mask and bounding rectangle on random shapes.
 */
#include "test_support.h"
#include "type_ops.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <random>

using namespace kvfrg_test;

namespace {

// A negative height asks for a character height rather than a cell height, and the escapement is
// in tenths of a degree, so 450 is 45 degrees.
LOGFONTA Font(int height, int escapement = 0) {
    LOGFONTA font{};
    font.lfHeight = height;
    font.lfEscapement = escapement;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans");
    return font;
}

int CountNonzero(FRAGMENT mask) {
    int n = 0;
    for (uint8_t v : MaskBytes(mask))
        n += v != 0;
    return n;
}

} // namespace

TEST(Shapes, OnePixelRectangleSetsExactlyThatPixel) {
    const VXRect r{3, 2, 1, 1}, area{0, 0, 6, 6};
    Frg rect(CreateRectFrg(&r, 0)), mask(CreateEmptyMask(&area));
    ASSERT_EQ(PutFragmentToMask(mask, rect, 14), 1);
    EXPECT_EQ(MaskPixel(mask, 3, 2), 255);
    // Together with the pixel check above, a count of 1 proves that no neighbour was touched.
    EXPECT_EQ(CountNonzero(mask), 1);
}

TEST(Shapes, CircleWithoutAntialiasingFollowsThePixelCentreRule) {
    const VXRect r{2, 3, 10, 10};
    Frg circle(CreateEllipticFrg(&r, 0));
    Frg mask(CreateMaskIndirect(circle, nullptr));
    for (int y = 3; y < 13; ++y)
        for (int x = 2; x < 12; ++x) {
            // Offsets from the centre are doubled to stay in whole numbers, so the radius 5
            // becomes 10 and its square 100. At (2,6), u is -9 and v is -3, giving 90, which is
            // inside; at (2,5), v is -5 and the sum of 106 is outside.
            const int u = 2 * (x - 2) - 9, v = 2 * (y - 3) - 9;
            EXPECT_EQ(MaskPixel(mask, x, y), u * u + v * v <= 100 ? 255 : 0) << x << "," << y;
        }
}

TEST(Shapes, SmallAntialiasedCircleHasNoBlendedPixels) {
    const VXRect r{0, 0, 3, 3};
    Frg circle(CreateEllipticFrg(&r, 0));
    EnableFrgEdgeAntialiasing(circle, 1);
    Frg mask(CreateMaskIndirect(circle, nullptr));
    // At 3 by 3 the ellipse is drawn with hard edges even though antialiasing is on.
    for (uint8_t v : MaskBytes(mask))
        EXPECT_TRUE(v == 0 || v == 255);
    EXPECT_EQ(MaskPixel(mask, 1, 1), 255);
}

TEST(Shapes, AntialiasedEllipseBlendsOnlyItsEdge) {
    const VXRect r{0, 0, 41, 25};
    Frg ellipse(CreateEllipticFrg(&r, 0));
    EnableFrgEdgeAntialiasing(ellipse, 1);
    Frg mask(CreateMaskIndirect(ellipse, nullptr));
    EXPECT_EQ(MaskPixel(mask, 20, 12), 255);
    EXPECT_EQ(MaskPixel(mask, 0, 0), 0);
    int blended = 0;
    for (uint8_t v : MaskBytes(mask))
        blended += v != 0 && v != 255;
    EXPECT_GT(blended, 0);
}

TEST(Shapes, RectanglePutRefusesOtherCodesButExclusiveOrStillWorks) {
    const VXRect r{0, 0, 4, 4}, area{0, 0, 8, 8};
    Frg rect(CreateRectFrg(&r, 0)), mask(CreateEmptyMask(&area));
    // The rectangle's own put refuses code 6 and must leave the mask empty, because the pixel
    // checks below depend on that. PutFragmentToMask accepts the same code.
    EXPECT_EQ(kvfrg::OpsOf(FRG_RECT).put(mask, rect, 6), 0);
    const VXRect half{2, 0, 4, 4};
    Frg other(CreateRectFrg(&half, 0));
    ASSERT_EQ(PutFragmentToMask(mask, other, 14), 1);
    ASSERT_EQ(PutFragmentToMask(mask, rect, 6), 1);
    // The mask holds columns 2 to 5 and the rectangle covers 0 to 3, so the exclusive or keeps 0,
    // 1, 4 and 5 and clears the overlap at 2 and 3.
    EXPECT_EQ(MaskPixel(mask, 1, 1), 255);
    EXPECT_EQ(MaskPixel(mask, 3, 1), 0);
    EXPECT_EQ(MaskPixel(mask, 5, 1), 255);
}

TEST(Shapes, LineConstructorClampsWidthAndStyle) {
    // Width 0 is raised to 1 and style -5 to 0, so the stored values can differ from the
    // arguments.
    Frg line(CreateLineFrg(0, 0, 5, 5, 0, -5, 0));
    EXPECT_EQ(GetLineWidth(line), 1);
    EXPECT_EQ(GetLineStyle(line), 0);
    POINT a{}, b{};
    EXPECT_EQ(GetLineBeginPoint(line, &a), 1);
    EXPECT_EQ(GetLineEndPoint(line, &b), 1);
    EXPECT_EQ(b.x, 5);
    EXPECT_EQ(GetLineWidth(nullptr), -1);
}

TEST(Shapes, AntialiasedAxisLinesCoverTheirPenWidth) {
    const VXRect area{0, 0, 30, 30};
    struct Case {
        int x0, y0, x1, y1;
        bool horizontal;
    } cases[] = {{2, 10, 20, 10, true}, {10, 2, 10, 20, false}};
    for (const Case &c : cases) {
        Frg line(CreateLineFrg(c.x0, c.y0, c.x1, c.y1, 4, 0, 0));
        EnableFrgEdgeAntialiasing(line, 1);
        Frg mask(CreateEmptyMask(&area));
        ASSERT_EQ(PutFragmentToMask(mask, line, 14), 1);
        for (int k = 6; k < 14; ++k) {
            const int value = c.horizontal ? MaskPixel(mask, 12, k) : MaskPixel(mask, k, 12);
            // An even pen width cannot be centred on a pixel. Around position 10, width 4 covers 9
            // to 12 for a horizontal line but 8 to 11 for a vertical one, and each covered pixel
            // is fully 255.
            const bool covered = c.horizontal ? (k >= 9 && k <= 12) : (k >= 8 && k <= 11);
            EXPECT_EQ(value, covered ? 255 : 0) << k;
        }
    }
}

TEST(Shapes, ThinLineIsBresenhamWithoutItsEndPixel) {
    const VXRect area{0, 0, 10, 10};
    Frg line(CreateLineFrg(1, 1, 7, 4, 1, 0, 0)), mask(CreateEmptyMask(&area));
    ASSERT_EQ(PutFragmentToMask(mask, line, 14), 1);
    EXPECT_EQ(MaskPixel(mask, 1, 1), 255);
    EXPECT_EQ(MaskPixel(mask, 7, 4), 0);
    // From x = 1 to x = 7 a line has seven pixels, one per column; leaving out the end point makes
    // six.
    EXPECT_EQ(CountNonzero(mask), 6);
    Frg hidden(CreateLineFrg(1, 1, 7, 4, 1, 5, 0)), blank(CreateEmptyMask(&area));
    // Style 5 draws nothing, yet the put still reports success.
    ASSERT_EQ(PutFragmentToMask(blank, hidden, 14), 1);
    EXPECT_EQ(CountNonzero(blank), 0);
}

TEST(Shapes, PolygonPointEditing) {
    POINT pts[16];
    for (int i = 0; i < 16; ++i)
        pts[i] = {i, i * 2};
    Frg poly(CreatePolygonFrg(pts, 16, 1, 0));
    EXPECT_EQ(kvfrg::As<PolygonRecord>(poly.f)->capacity, 16);
    // The add returns the new point count. All 16 slots are in use, so this point forces the
    // capacity up to 32 and lands at index 16.
    EXPECT_EQ(AddPointToPolygonFrg(poly, 100, 100), 17);
    EXPECT_EQ(kvfrg::As<PolygonRecord>(poly.f)->capacity, 32);
    EXPECT_EQ(GetPolygonFrgArray(poly)[16].x, 100);
    // A null array is accepted only together with a count of zero; with a count of 3 creation
    // fails, as it does for a negative count.
    Frg empty(CreatePolygonFrg(nullptr, 0, 2, 0));
    EXPECT_EQ(DeletePolygonFrgLastPoint(empty), -1);
    EXPECT_EQ(GetPolygonFrgFillMode(empty), 2);
    EXPECT_EQ(SetPolygonFrgFillMode(empty, 1), 1);
    EXPECT_EQ(GetPolygonFrgFillMode(empty), 1);
    EXPECT_EQ(CreatePolygonFrg(nullptr, 3, 1, 0), nullptr);
    EXPECT_EQ(CreatePolygonFrg(pts, -1, 1, 0), nullptr);
}

TEST(Shapes, DrawingLeavesPolygonPointsAlone) {
    const POINT pts[] = {{0, 0}, {30, 5}, {12, 25}};
    Frg poly(CreatePolygonFrg(pts, 3, 1, 0));
    for (int aa : {0, 1}) {
        EnableFrgEdgeAntialiasing(poly, aa);
        Frg mask(CreateMaskIndirect(poly, nullptr));
        ASSERT_NE(mask.f, nullptr);
        // Drawing must work on its own copy of the points or restore them, with antialiasing off
        // as well as on.
        EXPECT_EQ(std::memcmp(GetPolygonFrgArray(poly), pts, sizeof pts), 0);
    }
}

TEST(Shapes, FillModesOfASelfIntersectingPolygon) {
    // A pentagram: its centre is outside under the alternate rule, inside under winding.
    const POINT star[] = {{50, 0}, {79, 90}, {2, 35}, {98, 35}, {21, 90}};
    const POINT centre{50, 45};
    struct Case {
        // The centre is enclosed twice, so winding fills it without antialiasing. With
        // antialiasing on, mode 2 leaves it at 0, the same result as the alternate rule. The point
        // (50,10) lies in the top tip, which is enclosed once and filled in all three cases.
        int mode, antialias, centreValue;
    } cases[] = {{1, 0, 0}, {2, 0, 255}, {2, 1, 0}};
    for (const Case &c : cases) {
        Frg poly(CreatePolygonFrg(star, 5, c.mode, 0));
        EnableFrgEdgeAntialiasing(poly, c.antialias);
        Frg mask(CreateMaskIndirect(poly, nullptr));
        EXPECT_EQ(MaskPixel(mask, centre.x, centre.y), c.centreValue) << c.mode << c.antialias;
        EXPECT_EQ(MaskPixel(mask, 50, 10), 255);
    }
}

TEST(Shapes, TextGetters) {
    const LOGFONTA font = Font(-12);
    Frg text(CreateTextFrg(0, 20, &font, "abcdefg", 0));
    char buffer[5];
    // The size includes the terminator, so 5 bytes take four characters and the text is cut
    // without an error. A size of 0 has no room even for the terminator and is refused.
    EXPECT_EQ(GetTextFrgText(text, buffer, 5), 1);
    EXPECT_STREQ(buffer, "abcd");
    EXPECT_EQ(GetTextFrgText(text, buffer, 0), 0);
    EXPECT_EQ(GetTextFrgTextLength(text), 7);
    LOGFONTA back{};
    EXPECT_EQ(GetTextFrgFont(text, &back), 1);
    EXPECT_STREQ(back.lfFaceName, "DejaVu Sans");
    Frg none(CreateTextFrg(0, 0, &font, nullptr, 0));
    EXPECT_EQ(GetTextFrgTextLength(none), 0);
    EXPECT_EQ(GetTextFrgText(none, buffer, 5), 1);
    EXPECT_STREQ(buffer, "");
}

TEST(Shapes, TextRunsFromTheAnchorTowardRowZero) {
    // "T" has its bar at the top of the glyph, which lands in the rows nearest the anchor.
    const LOGFONTA font = Font(-40);
    Frg text(CreateTextFrg(10, 60, &font, "T", 0));
    VXRect bound{};
    ASSERT_EQ(GetFragmentBoundRect(text, &bound), 1);
    // The anchor's y is the exclusive lower end of the bound, so the text fills the rows before
    // 60.
    EXPECT_EQ(bound.y + bound.height, 60);
    Frg mask(CreateMaskIndirect(text, &bound));
    ASSERT_NE(mask.f, nullptr);
    auto rowCount = [&](int y) {
        int n = 0;
        for (int x = bound.x; x < bound.x + bound.width; ++x)
            n += MaskPixel(mask, x, y) > 128;
        return n;
    };
    int barRow = -1, widest = 0;
    for (int y = bound.y; y < 60; ++y)
        if (rowCount(y) > widest) {
            widest = rowCount(y);
            barRow = y;
        }
    // The widest row is the bar of the T, and it must lie in the half of the bound nearer the
    // anchor.
    EXPECT_GT(barRow, bound.y + bound.height / 2);
}

TEST(Shapes, MultiLineTextIsBoundedByAllLines) {
    const LOGFONTA font = Font(-16);
    Frg one(CreateTextFrg(0, 100, &font, "line", 0)), two(CreateTextFrg(0, 100, &font, "line\nline", 0));
    VXRect a{}, b{};
    ASSERT_EQ(GetFragmentBoundRect(one, &a), 1);
    ASSERT_EQ(GetFragmentBoundRect(two, &b), 1);
    // The second line must add at least half the height of the first. Multiplying before dividing
    // keeps the fraction from being lost too early.
    EXPECT_GT(b.height, a.height * 3 / 2);
}

// Random shapes: the hit test's selection bits agree with the rasterised mask around the
// bound, and every selected pixel lies inside the bound.
TEST(Shapes, HitTestsAgreeWithMasksOnRandomShapes) {
    std::mt19937 random(7);
    // The seed fixes the generator, but how a distribution maps its output is left to the standard
    // library, so the shapes may differ between platforms.
    auto uniform = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
    std::vector<FRAGMENT> shapes;
    for (int i = 0; i < 12; ++i) {
        const VXRect r{uniform(-20, 20), uniform(-20, 20), uniform(1, 40), uniform(1, 40)};
        shapes.push_back(CreateRectFrg(&r, 0));
        shapes.push_back(CreateEllipticFrg(&r, 0));
        std::vector<POINT> pts(std::size_t(uniform(3, 9)));
        for (POINT &p : pts)
            p = {uniform(-30, 30), uniform(-30, 30)};
        // Fill modes 1 and 2 take turns, and random points often cross each other, so both rules
        // are tried on polygons that intersect themselves.
        shapes.push_back(CreatePolygonFrg(pts.data(), int(pts.size()), 1 + i % 2, 0));
        shapes.push_back(
            CreateLineFrg(uniform(-20, 20), uniform(-20, 20), uniform(-20, 20), uniform(-20, 20), uniform(1, 7), 0, 0));
    }
    for (int escapement : {0, 450, 900, 2700}) {
        const LOGFONTA font = Font(-uniform(10, 30), escapement);
        shapes.push_back(CreateTextFrg(uniform(-10, 10), uniform(20, 40), &font, "Wq", 0));
    }
    for (FRAGMENT f : shapes) {
        VXRect bound{};
        ASSERT_EQ(GetFragmentBoundRect(f, &bound), 1);
        Frg mask(CreateMaskIndirect(f, nullptr));
        ASSERT_NE(mask.f, nullptr);
        // Two extra pixels on each side show that hit test and mask also agree on being empty just
        // beyond the bound.
        for (int y = bound.y - 2; y < bound.y + bound.height + 2; ++y)
            for (int x = bound.x - 2; x < bound.x + bound.width + 2; ++x) {
                const POINT p{x, y};
                const int pixel = MaskPixel(mask, x, y);
                // Any nonzero pixel counts as selected, which matters for text, whose edges may be
                // partly covered.
                ASSERT_EQ(PointInFragment(f, &p) & 3, pixel ? 1 : 2)
                    << "type " << GetFragmentType(f) << " at " << x << "," << y;
                if (pixel) {
                    ASSERT_TRUE(x >= bound.x && x < bound.x + bound.width && y >= bound.y &&
                                y < bound.y + bound.height);
                }
            }
        // The vector holds plain handles, so each shape is deleted here once it has been checked.
        DeleteFragment(f);
    }
}
