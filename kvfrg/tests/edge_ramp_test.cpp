/*
 * Checks edge ramps and edge distances one row at a time, through an accessor that InitSmoothEdge
 * makes for a fragment and EndSmoothEdge releases. In a ramp row 0 means fully selected and 255
 * unselected, the reverse of mask pixels. Rectangles and circles are compared with hand-worked
 * values, masks with a brute-force calculation. The last test uses the separate accessor for
 * smoothed edges, which has its own release call.
 */
#include "edge_accessor.h"
#include "test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <random>
#include <vector>

using namespace kvfrg_test;

namespace {

// The filler 99 makes entries that a call left unwritten stand out. Arrays hands out pointers into
// the vectors, so the object must outlive them and must not be resized.
struct Distances {
    std::vector<int32_t> left, top, right, bottom;
    explicit Distances(int n) : left(n, 99), top(n, 99), right(n, 99), bottom(n, 99) {}
    VXEdgeDistances Arrays() { return {left.data(), top.data(), right.data(), bottom.data()}; }
};

// The row comes before the column in the arguments. EXPECT is used because gtest's ASSERT cannot
// be used in a function that returns a value.
std::vector<uint8_t> Ramp(EdgeAccessor *a, int y, int x, int n, int w) {
    std::vector<uint8_t> row(std::size_t(n), 7);
    EXPECT_EQ(GetSmoothEdge(row.data(), y, x, n, w, a), 1);
    return row;
}

} // namespace

// The quotient -1/2 becomes -1 and 3/-2 becomes -2, so halves move away from zero on both sides. A
// zero divisor gives -1, and INT_MAX * 2 / 2 comes out right only if the product is held in more
// than 32 bits.
TEST(EdgeRamp, MulDivRoundsHalfAwayFromZero) {
    struct Case {
        int a, b, c, expected;
    } cases[] = {{1, 255, 5, 51}, {1, 1, 2, 1}, {-1, 1, 2, -1}, {3, 1, -2, -2}, {5, 5, 0, -1},
                 {INT_MAX, 2, 2, INT_MAX}, {7, 1, 3, 2}};
    for (const Case &c : cases)
        EXPECT_EQ(MulDiv(c.a, c.b, c.c), c.expected) << c.a << "*" << c.b << "/" << c.c;
}

TEST(EdgeRamp, RectangleRampWidths) {
    const VXRect r{0, 0, 40, 40};
    Frg rect(CreateRectFrg(&r, 0));
    EdgeAccessor *a = InitSmoothEdge(rect, 0);
    ASSERT_NE(a, nullptr);
    // The row starts at x = -2, so index 2 is the first column inside and index 41 the last. Width
    // 0 gives a hard step at both ends.
    const auto hard = Ramp(a, 20, -2, 44, 0);
    EXPECT_EQ(hard[0], 255);
    EXPECT_EQ(hard[2], 0);
    EXPECT_EQ(hard[41], 0);
    EXPECT_EQ(hard[42], 255);
    // With width 4 the ramp has five steps of 51, and the outermost pixel inside is one step in:
    // 255 - 51 = 204. Five pixels from the edge the ramp is over and the value is 0.
    const auto top = Ramp(a, 0, 0, 40, 4);
    EXPECT_EQ(top[20], 204);
    const auto middle = Ramp(a, 20, 0, 40, 4);
    EXPECT_EQ(middle[0], 204);
    EXPECT_EQ(middle[5], 0);
    EXPECT_EQ(middle[20], 0);
    EXPECT_EQ(GetSmoothEdge(nullptr, 0, 0, 4, 4, a), 0);
    std::vector<uint8_t> row(4);
    EXPECT_EQ(GetSmoothEdge(row.data(), 0, 0, 4, -1, a), 0);
    EndSmoothEdge(a);
}

TEST(EdgeRamp, RectangleDistances) {
    const VXRect r{10, 10, 5, 5};
    Frg rect(CreateRectFrg(&r, 0));
    EdgeAccessor *a = InitSmoothEdge(rect, 0);
    Distances d(7);
    const VXEdgeDistances arrays = d.Arrays();
    // The seven entries cover x = 9 to 15 and the rectangle spans 10 to 14, so the first and last
    // are outside and left marks them with -1. An edge pixel has distance 0. Row 12 is two rows
    // from both the top row 10 and the bottom row 14.
    ASSERT_EQ(GetDistanceToEdges(&arrays, 12, 9, 7, a), 1);
    EXPECT_EQ(d.left, (std::vector<int32_t>{-1, 0, 1, 2, 3, 4, -1}));
    EXPECT_EQ(std::vector<int32_t>(d.right.begin() + 1, d.right.end() - 1), (std::vector<int32_t>{4, 3, 2, 1, 0}));
    for (int i = 1; i < 6; ++i) {
        EXPECT_EQ(d.top[std::size_t(i)], 2);
        EXPECT_EQ(d.bottom[std::size_t(i)], 2);
    }
    EndSmoothEdge(a);
    Frg inverted(CreateRectFrg(&r, 1));
    a = InitSmoothEdge(inverted, 0);
    // An inverted rectangle has no distances to give, and callers must be ready for the answer 0.
    EXPECT_EQ(GetDistanceToEdges(&arrays, 12, 9, 7, a), 0);
    EndSmoothEdge(a);
}

TEST(EdgeRamp, CircleRampAndDistances) {
    const VXRect r{0, 0, 21, 21};
    Frg circle(CreateEllipticFrg(&r, 0));
    EdgeAccessor *a = InitSmoothEdge(circle, 0);
    ASSERT_NE(a, nullptr);
    const auto hard = Ramp(a, 10, 0, 21, 0);
    EXPECT_EQ(hard[10], 0);
    EXPECT_EQ(hard[0], 0);
    const auto soft = Ramp(a, 10, 0, 21, 4);
    EXPECT_EQ(soft[10], 0);
    EXPECT_GT(soft[0], 100);
    // Index 10 is the centre column, so the ramp may only fall on the way from the left edge to
    // the centre.
    EXPECT_TRUE(std::is_sorted(soft.begin(), soft.begin() + 11, std::greater<>()));
    Distances d(21);
    const VXEdgeDistances arrays = d.Arrays();
    ASSERT_EQ(GetDistanceToEdges(&arrays, 10, 0, 21, a), 1);
    EXPECT_EQ(d.left[10], 10);
    EXPECT_EQ(d.right[10], 10);
    EXPECT_EQ(d.top[10], 10);
    EXPECT_EQ(d.left[0], 0);
    // Row 0 only grazes the top of the circle, so its first column is outside and gets -1,
    // although it lies within the bounding box.
    ASSERT_EQ(GetDistanceToEdges(&arrays, 0, 0, 21, a), 1);
    EXPECT_EQ(d.left[0], -1);
    EndSmoothEdge(a);
}

TEST(EdgeRamp, OtherShapesGoThroughTheirMask) {
    const VXRect r{0, 0, 200, 100};
    Frg ellipse(CreateEllipticFrg(&r, 0));
    EdgeAccessor *a = InitSmoothEdge(ellipse, 4);
    ASSERT_NE(a, nullptr);
    // The accessor for this 200 by 100 ellipse has the mask type, so its ramps are worked out from
    // drawn pixels and not from a formula.
    EXPECT_EQ(a->type, FRG_MASK);
    EXPECT_EQ(Ramp(a, 50, 100, 1, 4)[0], 0);
    EXPECT_EQ(Ramp(a, 50, 0, 1, 0)[0], 0);   // the mask's own edge pixel
    EXPECT_GT(Ramp(a, 50, 0, 1, 4)[0], 150); // the ramp lies inside the shape
    EndSmoothEdge(a);
}

// The ramp equals the n by n window minimum followed by the truncated n by n window mean.
TEST(EdgeRamp, MaskRampEqualsErosionThenAverage) {
    std::mt19937 random(5);
    const int w = 23, h = 17;
    const VXRect area{3, 4, w, h};
    for (int width : {1, 4, 5}) {
        Frg mask(CreateEmptyMask(&area));
        std::vector<int> pixels(std::size_t(w * h));
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                // Nonzero pixels take the values 255, 215 or 175 and keep clear of the area's
                // border, so the window minimum has uneven input to work on.
                const int v = (x > 2 && x < 20 && y > 1 && y < 15) ? 255 - int(random() % 3) * 40 : 0;
                pixels[std::size_t(y * w + x)] = v;
                if (v)
                    SetMaskPixel(mask, area.x + x, area.y + y, uint8_t(v));
            }
        // Setting the lowest bit makes the window odd and so centred on its pixel: widths 4 and 5
        // both give n = 5 and half = 2, while width 1 gives a single pixel.
        const int n = width | 1, half = n / 2;
        // Pixels outside the mask area count as 0, which lets the erosion start from the border as
        // well.
        auto at = [&](int x, int y) { return x < 0 || y < 0 || x >= w || y >= h ? 0 : pixels[std::size_t(y * w + x)]; };
        auto eroded = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= w || y >= h)
                return 0;
            int m = 255;
            for (int j = -half; j <= half; ++j)
                for (int i = -half; i <= half; ++i)
                    m = std::min(m, at(x + i, y + j));
            return m;
        };
        EdgeAccessor *a = InitSmoothEdge(mask, width);
        ASSERT_NE(a, nullptr);
        VXRect bound{};
        GetFragmentBoundRect(mask, &bound);
        for (int y = bound.y; y < bound.y + bound.height; ++y) {
            const auto row = Ramp(a, y, bound.x, bound.width, width);
            for (int x = bound.x; x < bound.x + bound.width; ++x) {
                int sum = 0;
                for (int j = -half; j <= half; ++j)
                    for (int i = -half; i <= half; ++i)
                        sum += eroded(x - area.x + i, y - area.y + j);
                // The ramp counts unselected coverage, so it is subtracted from 255 before the
                // comparison. The integer division drops the fraction, and a rounded mean would
                // fail here.
                ASSERT_EQ(255 - row[std::size_t(x - bound.x)], sum / (n * n)) << width << ": " << x << "," << y;
            }
        }
        EndSmoothEdge(a);
    }
}

// Each mask accessor keeps its own ramp: ending or making another leaves it working.
TEST(EdgeRamp, MaskAccessorsAreIndependent) {
    const VXRect small{0, 0, 20, 20}, large{0, 0, 60, 60};
    Frg a(CreateMaskIndirect(Frg(CreateRectFrg(&small, 0)), nullptr));
    Frg b(CreateMaskIndirect(Frg(CreateRectFrg(&large, 0)), nullptr));
    EdgeAccessor *first = InitSmoothEdge(a, 6);
    // This row is read while only one accessor exists. The second differs in both size and width,
    // so any ramp storage shared between the two would change the later readings.
    const auto before = Ramp(first, 10, 0, 20, 6);
    EdgeAccessor *second = InitSmoothEdge(b, 10);
    EXPECT_EQ(Ramp(first, 10, 0, 20, 6), before);
    EndSmoothEdge(second);
    EXPECT_EQ(Ramp(first, 10, 0, 20, 6), before);
    EndSmoothEdge(first);
}

TEST(EdgeRamp, MaskDistancesFollowRuns) {
    const VXRect area{0, 0, 10, 10}, r{2, 3, 5, 4};
    Frg mask(CreateEmptyMask(&area)), rect(CreateRectFrg(&r, 0));
    PutFragmentToMask(mask, rect, 14);
    EdgeAccessor *a = InitSmoothEdge(mask, 0);
    Distances d(10);
    const VXEdgeDistances arrays = d.Arrays();
    // The rectangle fills columns 2 to 6 and rows 3 to 6. Column 4 is two pixels from either side,
    // and at y = 5 it is two rows from the top and one from the bottom.
    for (int y : {3, 5, 6}) {
        ASSERT_EQ(GetDistanceToEdges(&arrays, y, 0, 10, a), 1);
        EXPECT_EQ(d.left[0], -1);
        EXPECT_EQ(d.left[4], 2);
        EXPECT_EQ(d.right[4], 2);
        EXPECT_EQ(d.top[4], y - 3);
        EXPECT_EQ(d.bottom[4], 6 - y);
    }
    EndSmoothEdge(a);
}

TEST(EdgeRamp, DistancesToASmoothedEdge) {
    const VXRect r{0, 0, 30, 30};
    Frg rect(CreateRectFrg(&r, 0));
    const int width = 40;
    SmoothEdgeAccessor *a = InitAccessToSmoothedEdge(rect, &width);
    Distances d(60);
    const VXEdgeDistances arrays = d.Arrays();
    // The row starts at x = -15, so index 30 is x = 15, which is 15 pixels from the source's left
    // edge. The smoothed edge may lie further out, hence a lower limit and not an exact value.
    ASSERT_EQ(GetDistanceToSmoothedEdges(&arrays, 15, -15, 60, a), 1);
    EXPECT_EQ(d.left[0], -1);
    EXPECT_GE(d.left[30], 15);
    FreeAccessToSmoothedEdge(a);
}
