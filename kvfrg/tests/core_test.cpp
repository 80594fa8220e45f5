/*
 * Exercises the exported fragment functions on small shapes whose hit codes, bounds and ownership
 * can be worked out by hand. Handles held by Frg are used without an explicit delete, while raw
 * FRAGMENT handles are paired with DeleteFragment calls in the tests themselves. Each test creates
 * its own fragments, so the tests can run in any order.
 */
#include "test_support.h"

#include <gtest/gtest.h>

#include <cstdio>

using namespace kvfrg_test;

// Creation gives the record one owner and ShareFragment adds a second. The first delete must
// therefore leave the type readable, and after the second the handle must not be used again.
TEST(FragmentCore, ShareAndDeleteKeepTheRecordUntilTheLastOwner) {
    const VXRect r{0, 0, 4, 4};
    FRAGMENT f = CreateRectFrg(&r, 0);
    ASSERT_EQ(ShareFragment(f), 1);
    DeleteFragment(f);
    EXPECT_EQ(GetFragmentType(f), FRG_RECT);
    DeleteFragment(f);
}

// Callers must test for a different failure value per function: -1 for the type, 0 for the
// queries, null for the creators. A hit test on a null handle gives 0, which is distinct from the
// 1 (inside) and 2 (outside) of a real answer.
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
    // The low bits say inside (1) or outside (2), and the higher bits name nearby edges. The
    // rectangle covers columns 10 to 14, so 15 is outside but next to the right edge and gets
    // 0x20, while 16 is too far away. The corner pixel (10, 20) carries two edge bits at once.
    struct Case {
        POINT p;
        int expected;
    } cases[] = {{{10, 20}, 1 | 0x10 | 0x40}, {{15, 22}, 2 | 0x20}, {{16, 22}, 2}, {{12, 22}, 1}};
    for (const Case &c : cases)
        EXPECT_EQ(PointInFragment(f, &c.p), c.expected) << c.p.x << "," << c.p.y;
}

TEST(FragmentCore, CloneStartsWithoutFeatheringAndIsIndependent) {
    const VXRect r{0, 0, 20, 20};
    Frg source(CreateRectFrg(&r, 0));
    // The source must have a feather width before it is cloned; otherwise the clone's 0 below
    // would prove nothing.
    ASSERT_EQ(SetSmoothEdge(source, 30, 0, nullptr), 1);
    Frg clone(CreateFragmentIndirect(source));
    ASSERT_NE(clone.f, nullptr);
    EXPECT_EQ(GetSmoothEdgeVal(clone), 0);
    EXPECT_EQ(GetSmoothEdgeVal(source), 30);
    const POINT to{5, 7};
    ASSERT_EQ(SetFragmentOriginPoint(clone, &to), 1);
    SetFrgInversion(clone, 1);
    VXRect bound{};
    GetFragmentBoundRect(source, &bound);
    EXPECT_EQ(bound.x, 0);
    EXPECT_EQ(IsFrgInverted(source), 0);
    // ShareFragment answers a success flag and not a new handle, so shared and source name the
    // same record and an inversion through one shows in the other. The DeleteFragment below
    // balances this share.
    ShareFragment(source);
    FRAGMENT shared = source;
    SetFrgInversion(shared, 1);
    EXPECT_EQ(IsFrgInverted(source), 1);
    DeleteFragment(shared);
}

// A polygon without points is the edge case for copying, since there is no point data to
// duplicate. If both records held one array, the point added to the clone could turn up in the
// source.
TEST(FragmentCore, ClonedEmptyPolygonOwnsItsPointArray) {
    Frg source(CreatePolygonFrg(nullptr, 0, 1, 0));
    Frg clone(CreateFragmentIndirect(source));
    ASSERT_NE(clone.f, nullptr);
    EXPECT_NE(GetPolygonFrgArray(source), GetPolygonFrgArray(clone));
    EXPECT_EQ(AddPointToPolygonFrg(clone, 1, 1), 1);
    EXPECT_EQ(GetPolygonFrgSize(source), 0);
}

// With no area there is no edge to be near, so the codes are a bare 2, or a bare 1 once inverted,
// however far away the point is.
TEST(FragmentCore, EmptyFragmentSelectsNothingOrEverything) {
    Frg plain(CreateEmptyFrg(0)), inverted(CreateEmptyFrg(1));
    for (const POINT p : {POINT{0, 0}, POINT{-100, 5}, POINT{1000, 1000}}) {
        EXPECT_EQ(PointInFragment(plain, &p), 2);
        EXPECT_EQ(PointInFragment(inverted, &p), 1);
    }
}

// The code packs three parts: inside or outside in the low bits, 0x10 for a vertex or 0x20 for a
// side, and the zero-based index from bit 16 up. Side 1 runs from vertex 1 (40, 0) to vertex 2
// (40, 40), so (42, 20) is two pixels beside it.
TEST(FragmentCore, PolygonVertexAndSideHits) {
    const POINT pts[] = {{0, 0}, {40, 0}, {40, 40}, {0, 40}};
    Frg f(CreatePolygonFrg(pts, 4, 1, 0));
    struct Case {
        POINT p;
        int expected;
    } cases[] = {
        {{41, 42}, 2 | 0x10 | (2 << 16)}, // near vertex 2, outside
        {{38, 38}, 1 | 0x10 | (2 << 16)}, // near vertex 2, inside
        {{20, 1}, 1 | 0x20 | (0 << 16)},  // on side 0
        {{42, 20}, 2 | 0x20 | (1 << 16)}, // beside side 1
        {{20, 20}, 1},
        {{50, 20}, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PointInFragment(f, &c.p), c.expected) << c.p.x << "," << c.p.y;
}

// The whole hit codes are compared over the line's bound, so the line's own test must agree with
// its drawn pixels and may not add edge bits that the mask does not report.
TEST(FragmentCore, LineHitTestEqualsItsMask) {
    Frg line(CreateLineFrg(2, 3, 30, 17, 5, 0, 0));
    Frg mask(CreateMaskIndirect(line, nullptr));
    VXRect bound{};
    ASSERT_EQ(GetFragmentBoundRect(line, &bound), 1);
    for (int y = bound.y; y < bound.y + bound.height; ++y)
        for (int x = bound.x; x < bound.x + bound.width; ++x) {
            const POINT p{x, y};
            EXPECT_EQ(PointInFragment(line, &p), PointInFragment(mask, &p));
        }
}

TEST(FragmentCore, RectangleFunctions) {
    const VXRect empty{3, 3, 0, 5}, a{0, 0, 10, 10}, b{20, 20, 5, 5}, c{5, 5, 10, 10};
    VXRect out{1, 1, 1, 1};
    EXPECT_EQ(UnionVXRect(&out, &empty, &a), 1);
    EXPECT_TRUE(EqualVXRect(&out, &a));
    // out still holds a from the union above, so comparing it with zero shows that a failed
    // intersection clears its output.
    EXPECT_EQ(IntersectVXRect(&out, &a, &b), 0);
    const VXRect zero{};
    EXPECT_TRUE(EqualVXRect(&out, &zero));
    EXPECT_EQ(IntersectVXRect(&out, &a, &c), 1);
    const VXRect overlap{5, 5, 5, 5};
    EXPECT_TRUE(EqualVXRect(&out, &overlap));
    EXPECT_EQ(UnionVXRect(&out, &a, &b), 1);
    const VXRect both{0, 0, 25, 25};
    EXPECT_TRUE(EqualVXRect(&out, &both));
    EXPECT_EQ(EqualVXRect(nullptr, &a), 0);
    EXPECT_EQ(IntersectVXRect(nullptr, &a, &b), 0);
    RECT rc{};
    VXRectToRect(&rc, &c);
    EXPECT_EQ(rc.right, 15);
    VXRect back{};
    RectToVXRect(&back, &rc);
    EXPECT_TRUE(EqualVXRect(&back, &c));
    OffsetVXRect(&back, 2, -3);
    EXPECT_EQ(back.x, 7);
    EXPECT_EQ(back.y, 2);
    SetVXRectEmpty(&back);
    EXPECT_TRUE(EqualVXRect(&back, &zero));
}

// The call answers the previous setting. The ellipse gives 0 when switched on and 1 when switched
// off again; the rectangle gives 0 twice because it does not keep the setting.
TEST(FragmentCore, AntialiasingOnlyForEllipsePolygonLine) {
    const VXRect r{0, 0, 10, 10};
    Frg rect(CreateRectFrg(&r, 0)), ellipse(CreateEllipticFrg(&r, 0));
    EXPECT_EQ(EnableFrgEdgeAntialiasing(rect, 1), 0);
    EXPECT_EQ(EnableFrgEdgeAntialiasing(rect, 1), 0);
    EXPECT_EQ(EnableFrgEdgeAntialiasing(ellipse, 1), 0);
    EXPECT_EQ(EnableFrgEdgeAntialiasing(ellipse, 0), 1);
}

// The mask stores 8 by 8 pixels, but none is nonzero. The bound call still succeeds and reports an
// empty size, so callers must check the size as well as the answer.
TEST(FragmentCore, AllZeroMaskHasEmptyBound) {
    const VXRect r{4, 4, 8, 8};
    Frg mask(CreateEmptyMask(&r));
    VXRect bound{};
    ASSERT_EQ(GetFragmentBoundRect(mask, &bound), 1);
    EXPECT_EQ(bound.width, 0);
    EXPECT_EQ(bound.height, 0);
}

TEST(FragmentCore, MovingPutsTheBoundCornerOnThePoint) {
    const VXRect r{3, 4, 10, 12};
    const POINT pts[] = {{5, 5}, {20, 8}, {9, 30}};
    LOGFONTA font{};
    font.lfHeight = -20;
    std::snprintf(font.lfFaceName, sizeof font.lfFaceName, "DejaVu Sans");
    FRAGMENT shapes[] = {CreateRectFrg(&r, 0), CreateEllipticFrg(&r, 0), CreatePolygonFrg(pts, 3, 1, 0),
                         CreateLineFrg(1, 2, 30, 40, 3, 0, 0), CreateTextFrg(10, 40, &font, "Ag", 0),
                         CreateEmptyMask(&r)};
    // Without a nonzero pixel the mask's bound would be empty and there would be no corner to
    // compare.
    SetMaskPixel(shapes[5], 6, 9, 200);
    FRGITEM items[] = {{14, shapes[0]}, {14, shapes[2]}};
    // The complex fragment has to be built before the loop, which moves and deletes its two items.
    // Moving it afterwards also shows that it does not depend on the caller's handles staying
    // open.
    Frg complex(CreateComplexFrg(2, items));
    const POINT to{-7, 11};
    for (FRAGMENT f : shapes) {
        ASSERT_EQ(SetFragmentOriginPoint(f, &to), 1) << GetFragmentType(f);
        VXRect bound{};
        ASSERT_EQ(GetFragmentBoundRect(f, &bound), 1);
        EXPECT_EQ(bound.x, to.x) << GetFragmentType(f);
        EXPECT_EQ(bound.y, to.y) << GetFragmentType(f);
        DeleteFragment(f);
    }
    ASSERT_EQ(SetFragmentOriginPoint(complex, &to), 1);
    VXRect bound{};
    GetFragmentBoundRect(complex, &bound);
    EXPECT_EQ(bound.x, to.x);
    // An empty fragment accepts the move, but its bound stays all zero and does not take the
    // target point.
    Frg empty(CreateEmptyFrg(0));
    EXPECT_EQ(SetFragmentOriginPoint(empty, &to), 1);
    GetFragmentBoundRect(empty, &bound);
    const VXRect zero{};
    EXPECT_TRUE(EqualVXRect(&bound, &zero));
}
