/*
 * Answers two questions about a fragment, one row at a time: how strongly each pixel is faded near
 * the edge, and how many pixels it lies from the edge in four directions. InitSmoothEdge keeps a
 * rectangle or small circle as a formula and otherwise copies the pixels of a mask, blurring them
 * once if a width is given. GetSmoothEdge and GetDistanceToEdges then clip the row to the bound,
 * count columns from the bound's left edge and branch on the accessor's type. Distance queries
 * fill caches in the accessor, so two threads must not query the same one at once.
 */
#include "edge_accessor.h"
#include "edge_tables.h"
#include "mask_ramp.h"

#include <platform/waitcursor/wait_cursor.h>

#include <algorithm>
#include <cmath>

using namespace kvfrg;

namespace kvfrg {

// The pixels are copied out, so later queries need no access to the work area. The accessor takes
// its own reference to the mask; the caller still has to drop the one it holds.
std::unique_ptr<EdgeAccessor> MakeMaskAccessor(FRAGMENT mask, int width) {
    auto a = std::make_unique<EdgeAccessor>();
    if (!GetFragmentBoundRect(mask, &a->bound) || !GetMaskRect(mask, &a->rect))
        return nullptr;
    a->type = FRG_MASK;
    ShareFragment(mask);
    a->fragment = mask;
    a->maskInverted = mask->inverted != 0;
    auto *wa = As<MaskRecord>(mask)->wa;
    const int w = a->rect.width, h = a->rect.height;
    a->pixels.resize(std::size_t(w) * h);
    auto access = wa->GetReadAccess();
    for (int y = 0; y < h; ++y)
        std::copy_n(access->GetReadRow(y), w, a->pixels.data() + std::size_t(y) * w);
    // First and end both at 0 form an empty run, so the first distance query in a column has to
    // measure it.
    a->runFirst.assign(std::size_t(std::max(a->bound.width, 0)), 0);
    a->runEnd.assign(std::size_t(std::max(a->bound.width, 0)), 0);
    if (width >= 1) {
        const platform::WaitCursor waitCursor;
        // The blur width is made odd: 4 becomes 5, and 5 stays 5.
        a->smoothed = SmoothMaskRamp(a->pixels, w, h, width | 1);
    }
    return a;
}

std::unique_ptr<EdgeAccessor> MakeTypeAccessor(FRAGMENT f, int width) {
    if (f->type == FRG_MASK)
        return MakeMaskAccessor(f, width);
    const bool circle = f->type == FRG_ELLIPSE && As<EllipseRecord>(f)->rect.width == As<EllipseRecord>(f)->rect.height &&
                        As<EllipseRecord>(f)->rect.width < 128;
    if (f->type != FRG_RECT && !circle)
        return nullptr;
    auto a = std::make_unique<EdgeAccessor>();
    a->type = f->type;
    // Circles come through here as well as rectangles, so both records must hold their rect where
    // RectRecord has it.
    a->bound = As<RectRecord>(f)->rect;
    ShareFragment(f);
    a->fragment = f;
    return a;
}

} // namespace kvfrg

namespace {

// A mask answers with the flag noted when the accessor was made; the other types read the
// fragment's current flag.
bool Inverted(const EdgeAccessor &a) { return a.type == FRG_MASK ? a.maskInverted : a.fragment->inverted != 0; }

// Linear ramp over w pixels, where the outermost pixel has distance 1. With w = 4, distances 1 to
// 4 give 51, 102, 153 and 204, and 5 or more gives 255.
int Factor(int distance, int w) { return distance > w ? 255 : std::clamp(MulDiv(distance, 255, w + 1), 0, 255); }

// Each axis takes the distance to its nearer side, and the two factors are multiplied so that
// corners fade more than sides. With w = 4 the corner pixel gets 51 * 51 / 255, rounded to 10.
void RectDegrees(const EdgeAccessor &a, int y, int64_t from, int64_t to, int w, uint8_t *degrees) {
    const VXRect &b = a.bound;
    if (w == 0) {
        std::fill(degrees + from, degrees + to, uint8_t(255));
        return;
    }
    const int64_t right = int64_t(b.x) + b.width, bottom = int64_t(b.y) + b.height;
    const int fv = Factor(int(std::min<int64_t>(y - b.y, bottom - 1 - y) + 1), w);
    for (int64_t i = from; i < to; ++i) {
        const int64_t x = b.x + i;
        const int fh = Factor(int(std::min<int64_t>(x - b.x, right - 1 - x) + 1), w);
        int degree;
        if (fv == 0 || fh == 0)
            degree = 0;
        else if (fv == 255)
            degree = fh;
        else if (fh == 255)
            degree = fv;
        else
            degree = MulDiv(fv, fh, 255);
        degrees[i] = uint8_t(degree);
    }
}

// Coordinates are doubled and centred, so pixel centres stay whole numbers for even and odd
// diameters alike. For f = 100 and w = 8, g goes from 16 to 40 through the table and h0 is 6000.
// Column 94 of row 54 has u = 89, v = 9 and d2 = 8002, which gives (100 - 80) * 255 / 41, rounded
// to 124.
void CircleDegrees(const EdgeAccessor &a, int y, int64_t from, int64_t to, int w, uint8_t *degrees) {
    const int64_t f = a.bound.width;
    int64_t g = 2 * int64_t(w);
    if (g > 0 && g < f)
        g = MulDiv(SquareRootTable()[std::size_t(MulDiv(int(g), 255, int(f)))], int(f), 255);
    // With g = 0 this is f * f, so the circle has a hard edge. When g exceeds f, -1 leaves no
    // pixel at full strength, since d2 is never negative.
    const int64_t h0 = g <= f ? f * (f - g) : -1;
    const int64_t v = 2 * (int64_t(y) - a.bound.y) - f + 1;
    for (int64_t i = from; i < to; ++i) {
        const int64_t u = 2 * i - f + 1;
        const int64_t d2 = u * u + v * v;
        int degree;
        if (d2 <= h0)
            degree = 255;
        else if (d2 > f * f)
            degree = 0;
        else
            degree = std::clamp(MulDiv(int(f - d2 / f), 255, int(g + 1)), 0, 255);
        degrees[i] = uint8_t(degree);
    }
}

bool MaskDegrees(const EdgeAccessor &a, int y, int64_t from, int64_t to, int w, uint8_t *degrees) {
    // The ramp width only chooses between the raw values and the ramp blurred when the accessor
    // was made; it does not change that ramp's width. Without a ramp, a positive width fails.
    const std::vector<uint8_t> &values = w > 0 ? a.smoothed : a.pixels;
    if (w > 0 && a.smoothed.empty())
        return false;
    const uint8_t *row = values.data() + std::size_t(int64_t(y) - a.rect.y) * a.rect.width;
    for (int64_t i = from; i < to; ++i)
        degrees[i] = row[a.bound.x + i - a.rect.x];
    return true;
}

// Entry k is the half chord through the centre of column or row k, in doubled units and rounded
// down. A diameter of 5 gives 3, 4, 5, 4, 3. The table depends on the diameter alone, so moving
// the circle does not outdate it.
const std::vector<int> &HalfChords(EdgeAccessor &a) {
    const int f = a.bound.width;
    if (a.chordDiameter != f) {
        a.halfChord.resize(std::size_t(std::max(f, 0)));
        for (int k = 0; k < f; ++k) {
            const int i = 2 * k + 1 - f;
            a.halfChord[std::size_t(k)] = int(std::sqrt(double(f) * f - double(i) * i));
        }
        a.chordDiameter = f;
    }
    return a.halfChord;
}

// One table serves both directions because the circle is symmetric. In row 2 of a circle of
// diameter 5, l is 5; column 0 has u = -4 and t = 3, so left is 0, right is 4, and top and bottom
// are 1. A pixel that passes the row test also lies within its column's chord, so no distance
// turns negative.
void CircleDistances(EdgeAccessor &a, const VXEdgeDistances &out, int y, int64_t from, int64_t to, int64_t skip) {
    const std::vector<int> &chord = HalfChords(a);
    const int f = a.bound.width;
    const int v = 2 * (y - a.bound.y) - f + 1;
    const int l = chord[std::size_t((v + f - 1) / 2)];
    for (int64_t i = from; i < to; ++i) {
        const int u = int(2 * i - f + 1);
        const std::size_t k = std::size_t(i + skip);
        if (u < -l || u > l) {
            out.left[k] = -1;
            continue;
        }
        const int t = chord[std::size_t((u + f - 1) / 2)];
        out.left[k] = (u + l) >> 1;
        out.right[k] = (l - u) >> 1;
        out.top[k] = (v + t) >> 1;
        out.bottom[k] = (t - v) >> 1;
    }
}

void MaskDistances(EdgeAccessor &a, const VXEdgeDistances &out, int y, int64_t from, int64_t to, int64_t skip) {
    const int w = a.rect.width, h = a.rect.height;
    const int my = y - a.rect.y;
    auto at = [&](int x, int yy) { return a.pixels[std::size_t(yy) * w + x]; };
    // A last column of -1 makes the first set pixel search for its run; the other pixels of that
    // run reuse the ends found.
    int runFirst = 0, runLast = -1;
    for (int64_t i = from; i < to; ++i) {
        const int mx = int(a.bound.x + i - a.rect.x);
        const std::size_t k = std::size_t(i + skip);
        if (at(mx, my) == 0) {
            out.left[k] = -1;
            continue;
        }
        if (mx > runLast) {
            runFirst = runLast = mx;
            while (runFirst > 0 && at(runFirst - 1, my))
                --runFirst;
            while (runLast + 1 < w && at(runLast + 1, my))
                ++runLast;
        }
        // Column runs outlive the call. While rows are asked for in order, a column is walked
        // again only when the row leaves its stored run.
        int &first = a.runFirst[std::size_t(i)], &end = a.runEnd[std::size_t(i)];
        if (my < first || my >= end) {
            first = my;
            end = my + 1;
            while (first > 0 && at(mx, first - 1))
                --first;
            while (end < h && at(mx, end))
                ++end;
        }
        out.left[k] = mx - runFirst;
        out.right[k] = runLast - mx;
        out.top[k] = my - first;
        out.bottom[k] = end - 1 - my;
    }
}

} // namespace

extern "C" {

EdgeAccessor *InitSmoothEdge(FRAGMENT f, int width) {
    if (!IsValid(f))
        return nullptr;
    try {
        if (auto a = MakeTypeAccessor(f, width))
            return a.release();
        // Shapes without a formula are drawn into a mask. The accessor holds its own reference to
        // it, so the one made here is dropped. The caller owns the accessor and ends it with
        // EndSmoothEdge.
        FRAGMENT mask = CreateMaskIndirect(f, nullptr);
        if (!mask)
            return nullptr;
        auto a = MakeMaskAccessor(mask, width);
        DeleteFragment(mask);
        return a.release();
    } catch (...) {
        return nullptr;
    }
}

int GetSmoothEdge(uint8_t *row, int y, int x, int n, int rampWidth, EdgeAccessor *a) {
    if (!row || !a || n < 1 || rampWidth < 0)
        return 0;
    const bool inverted = Inverted(*a);
    // The output is the reverse of the degree: 0 deep inside and 255 outside, swapped for an
    // inverted fragment. Pixels beyond the bound keep this value, and a row that misses the bound
    // still succeeds.
    std::fill(row, row + n, uint8_t(inverted ? 0 : 255));
    const VXRect &b = a->bound;
    if (y < b.y || y >= int64_t(b.y) + b.height)
        return 1;
    // Columns of the bound, counted from its left edge, that the row covers.
    const int64_t from = std::max<int64_t>(x, b.x) - b.x, to = std::min<int64_t>(int64_t(x) + n, int64_t(b.x) + b.width) - b.x;
    if (to <= from)
        return 1;
    std::vector<uint8_t> degrees(std::size_t(b.width));
    switch (a->type) {
    case FRG_RECT:
        RectDegrees(*a, y, from, to, rampWidth, degrees.data());
        break;
    case FRG_ELLIPSE:
        CircleDegrees(*a, y, from, to, rampWidth, degrees.data());
        break;
    default:
        if (!MaskDegrees(*a, y, from, to, rampWidth, degrees.data()))
            return 0;
    }
    // For x = -5, n = 30 and a bound from 10 to 29, from is 0 and to is 15, and writing starts at
    // row + 15.
    uint8_t *out = row + (b.x + from - x);
    for (int64_t i = from; i < to; ++i)
        *out++ = inverted ? degrees[std::size_t(i)] : uint8_t(255 - degrees[std::size_t(i)]);
    return 1;
}

// Outside the shape only left is written, as -1; the other three arrays keep what they held, so
// test left first. Inverted fragments are refused.
int GetDistanceToEdges(const VXEdgeDistances *out, int y, int x, int n, EdgeAccessor *a) {
    if (!out || !a || n < 1 || Inverted(*a))
        return 0;
    std::fill(out->left, out->left + n, -1);
    const VXRect &b = a->bound;
    if (y < b.y || y >= int64_t(b.y) + b.height)
        return 1;
    const int64_t from = std::max<int64_t>(x, b.x) - b.x, to = std::min<int64_t>(int64_t(x) + n, int64_t(b.x) + b.width) - b.x;
    // Added to a bound column, this gives the index in the caller's arrays. It is negative when
    // the row starts inside the bound.
    const int64_t skip = int64_t(b.x) - x;
    switch (a->type) {
    case FRG_RECT:
        for (int64_t i = from; i < to; ++i) {
            const std::size_t k = std::size_t(i + skip);
            out->left[k] = int(i);
            out->right[k] = int(b.width - 1 - i);
            out->top[k] = y - b.y;
            out->bottom[k] = b.y + b.height - 1 - y;
        }
        break;
    case FRG_ELLIPSE:
        CircleDistances(*a, *out, y, from, to, skip);
        break;
    default:
        MaskDistances(*a, *out, y, from, to, skip);
    }
    return 1;
}

void EndSmoothEdge(EdgeAccessor *a) { delete a; }

} // extern "C"
