/*
 * Checks the two-axis transform, which holds one factor for x and one for y and maps points and
 * rectangles in place, forwards and backwards. An options word is first split into a rounding mode
 * per axis, and each factor then maps its own coordinates. Composition, inversion and shifting
 * also work axis by axis, and a failure on one axis must leave the caller's values as they were.
 */
#include <kvxform/exceptions.h>
#include <kvxform/kvxform.h>
#include <kvxform_testing/inspectors.h>

#include <gtest/gtest.h>

namespace {

using kvxform_testing::Factor;

TEST(KVXFORM, OptionsWordGivesEachAxisItsMode) {
    struct Case {
        int options, xMode, yMode;
    };
    // Bits 0-1 choose the x mode and bits 2-3 the y mode, with 0 to 3 standing for 16, 32, 48 and
    // 64; options 4 thus gives x 16 and y 32. Once a higher bit is set, that part is the mode of
    // both axes and the low four bits are ignored: 48 | 3 gives 48 twice.
    const Case cases[] = {
        {0, 16, 16},      {1, 32, 16},  {2, 48, 16},     {3, 64, 16},  {4, 16, 32},
        {8, 16, 48},      {5, 32, 32},  {15, 64, 64},    {16, 16, 16}, {32, 32, 32},
        {48 | 3, 48, 48}, {64, 64, 64}, {112, 112, 112},
    };
    for (const Case &c : cases) {
        int xMode = 0, yMode = 0;
        KvxformInspector::extractOptions(c.options, xMode, yMode);
        EXPECT_EQ(xMode, c.xMode) << "options " << c.options;
        EXPECT_EQ(yMode, c.yMode) << "options " << c.options;
    }
}

TEST(KVXFORM, DefaultMapsEverythingToItselfInEveryMode) {
    KVXFORM identity;
    for (int options : {0, 1, 2, 3, 5, 10, 15, 16, 32, 48, 64, 112}) {
        for (int v : {-1000, -1, 0, 1, 7, 123456}) {
            POINT p{v, -v};
            identity.XForm(p, options);
            EXPECT_EQ(p.x, v);
            EXPECT_EQ(p.y, -v);
            identity.RevXForm(p, options);
            EXPECT_EQ(p.x, v);
            RECT r{v, v - 5, v + 9, v + 3};
            identity.XForm(r, options);
            EXPECT_EQ(r.left, v);
            EXPECT_EQ(r.top, v - 5);
            EXPECT_EQ(r.right, v + 9);
            EXPECT_EQ(r.bottom, v + 3);
            identity.RevXForm(r, options);
            EXPECT_EQ(r.right, v + 9);
        }
    }
}

TEST(KVXFORM, RectangleTransformMapsPointsByTheOptionsModes) {
    KVXFORM t(RECT{0, 0, 100, 50}, RECT{0, 0, 200, 100});
    struct Case {
        int options;
        POINT expected;
    };
    // Both axes double. Mode 16 maps the coordinate itself, 7 to 14; mode 32 maps the pixel
    // centre, 7.5 to 15. Options 1 asks for the centre on x only, hence 15 and 14.
    for (Case c : {Case{0, {14, 14}}, Case{5, {15, 15}}, Case{32, {15, 15}}, Case{1, {15, 14}}}) {
        POINT p{7, 7};
        t.XForm(p, c.options);
        EXPECT_EQ(p.x, c.expected.x) << "options " << c.options;
        EXPECT_EQ(p.y, c.expected.y) << "options " << c.options;
    }
}

TEST(KVXFORM, RectanglesMapAxisByAxisAsRanges) {
    KVXFORM t(RECT{0, 0, 100, 100}, RECT{100, 0, 0, 200});
    RECT r{10, 10, 20, 30};
    // The x axis is mirrored, so 10 and 20 map to 90 and 80; mode 64 returns them in ascending
    // order, which keeps left below right.
    t.XForm(r, 64 | 0);
    EXPECT_EQ(r.left, 80);
    EXPECT_EQ(r.right, 90);
    EXPECT_EQ(r.top, 20);
    EXPECT_EQ(r.bottom, 60);
    t.RevXForm(r, 64);
    EXPECT_EQ(r.left, 10);
    EXPECT_EQ(r.right, 20);
    EXPECT_EQ(r.top, 10);
    EXPECT_EQ(r.bottom, 30);
}

TEST(KVXFORM, DoubleFormsMapBothAxes) {
    KVXFORM t(RECT{0, 0, 4, 2}, RECT{0, 10, 3, 14});
    KV_POINTD p{2.0, 1.0};
    t.XForm(p);
    EXPECT_DOUBLE_EQ(p.x, 1.5);
    EXPECT_DOUBLE_EQ(p.y, 12.0);
    t.RevXForm(p);
    EXPECT_DOUBLE_EQ(p.x, 2.0);
    EXPECT_DOUBLE_EQ(p.y, 1.0);
    KV_RECTD r{0.0, 0.0, 4.0, 2.0};
    t.XForm(r);
    EXPECT_DOUBLE_EQ(r.right, 3.0);
    EXPECT_DOUBLE_EQ(r.top, 10.0);
    EXPECT_DOUBLE_EQ(r.bottom, 14.0);
}

TEST(KVXFORM, AFailingAxisLeavesTheCallersValuesWhole) {
    // Composition multiplies the denominators to 65536 * 65535, which fits 32 unsigned bits but
    // not signed ones, so the factor can be built but not used. It sits on y so that x would
    // succeed first: x must still read 3, not the doubled 6.
    XFFACT unusable = XFFACT(0, 65536, 0, 1) * XFFACT(0, 65535, 0, 1);
    KVXFORM t = KvxformInspector::transform(Factor(2, 0, 1), unusable);
    POINT p{3, 4};
    EXPECT_THROW(t.XForm(p, 0), xfol_castoverflow);
    EXPECT_EQ(p.x, 3);
    RECT r{1, 2, 3, 4};
    EXPECT_THROW(t.XForm(r, 64), xfol_castoverflow);
    EXPECT_EQ(r.left, 1);
    KV_POINTD d{1.0, 2.0};
    EXPECT_THROW(t.XForm(d), xfol_castoverflow);
    EXPECT_DOUBLE_EQ(d.x, 1.0);

    // A zero y scale has no inverse, so only the reverse mapping fails.
    KVXFORM flat = KvxformInspector::transform(Factor(2, 0, 1), XFFACT(0.0, 3.0));
    EXPECT_THROW(flat.RevXForm(p, 0), xfzerodivide);
    EXPECT_EQ(p.x, 3);
}

TEST(KVXFORM, CompositionInverseAndShiftWorkPerAxis) {
    KVXFORM s = KvxformInspector::transform(Factor(2, 0, 1), Factor(1, 5, 1));
    KVXFORM t = KvxformInspector::transform(Factor(1, 5, 1), Factor(2, 0, 1));
    // The right operand is applied first: on x, 2 * (v + 5) is 2v + 10; on y, 2v + 5.
    KVXFORM st = s * t;
    EXPECT_TRUE(st.GetXFactor() == Factor(2, 10, 1));
    EXPECT_TRUE(st.GetYFactor() == Factor(2, 5, 1));
    KVXFORM u = s;
    u *= t;
    EXPECT_TRUE(u == st);
    EXPECT_TRUE(1 / KvxformInspector::transform(Factor(3, 0, 4), Factor(-1, 100, 1)) ==
                KvxformInspector::transform(Factor(4, 0, 3), Factor(-1, 100, 1)));
    EXPECT_THROW(2 / s, xfbadnumber);

    KVXFORM shifted = s;
    // A shift moves the input origin, so each offset loses scale times shift: 0 - 2 * 5 is -10 on
    // x and 5 - 1 * 2 is 3 on y.
    EXPECT_EQ(shifted.shift(5, 2), 1);
    EXPECT_TRUE(shifted.GetXFactor() == Factor(2, -10, 1));
    EXPECT_TRUE(shifted.GetYFactor() == Factor(1, 3, 1));
    EXPECT_TRUE(shifted != s);
    // Both axes shift even when the first one has to fall back.
    KVXFORM wide = KvxformInspector::transform(Factor(3, 0, 2), Factor(1, 0, 1));
    // 3 * 1000000000 exceeds 32 bits, so x takes the fallback and the answer is 0.
    EXPECT_EQ(wide.shift(1000000000, 4), 0);
    EXPECT_TRUE(wide.GetYFactor() == Factor(1, -4, 1));
}

} // namespace
