// Rectangle and ellipse fragments: a box, drawn and hit-tested from the geometry.
#include "ellipse_geometry.h"
#include "mask_rows.h"
#include "type_ops.h"

#include <algorithm>
#include <cmath>

using namespace kvfrg;

namespace {

// Edges in 64 bits, left and top inside the box, right and bottom just outside it. The width keeps
// x + width from overflowing for rectangles near the int32 limits.
struct Box {
    int64_t l, t, r, b;
};

Box BoxOf(const VXRect &v) {
    return {v.x, v.y, int64_t(v.x) + v.width, int64_t(v.y) + v.height};
}

// Serves both shapes, as does BoxMove, so both records must keep the rectangle in the same place.
bool BoxBound(FRAGMENT f, VXRect *out) {
    *out = As<RectRecord>(f)->rect; // the ellipse record starts the same way
    return true;
}

bool BoxMove(FRAGMENT f, int dx, int dy) {
    OffsetVXRect(&As<RectRecord>(f)->rect, dx, dy);
    return true;
}

// Rows are moved into mask coordinates and clipped here, while FillSpan gets the unclipped columns
// with the mask width. With a mask origin of 10 and height of 20, a box from 5 to 15 fills rows 0
// to 4. A code without a draw value returns 0 before the mask is touched.
int PutRect(FRAGMENT mask, FRAGMENT f, int code) {
    uint8_t value;
    if (!DrawValue(code, &value))
        return 0;
    MaskRows rows(mask);
    const Box box = BoxOf(As<RectRecord>(f)->rect);
    const int64_t t = std::max<int64_t>(box.t - rows.OriginY(), 0);
    const int64_t b = std::min<int64_t>(box.b - rows.OriginY(), rows.Height());
    for (int64_t y = t; y < b; ++y)
        FillSpan(rows.WriteRow(int(y)), box.l - rows.OriginX(), box.r - rows.OriginX(), rows.Width(), value);
    return 1;
}

bool Within(int64_t v, int64_t lo, int64_t hi) {
    return lo <= v && v < hi;
}

// Bit 0 means inside; 0x10, 0x20, 0x40 and 0x80 mean the left, right, top and bottom edge. An edge
// is two pixels thick, one on each side of the border, so corners set two bits. For a box from 10
// to 30 both ways, (9, 9) gives 0x50 and (10, 10) gives 0x51.
int RectHit(FRAGMENT f, POINT p) {
    const Box k = BoxOf(As<RectRecord>(f)->rect);
    int hit = Within(p.x, k.l, k.r) && Within(p.y, k.t, k.b) ? 1 : 0;
    const bool rows = Within(p.y, k.t - 1, k.b + 1), cols = Within(p.x, k.l - 1, k.r + 1);
    if (Within(p.x, k.l - 1, k.l + 1) && rows)
        hit |= 0x10;
    if (Within(p.x, k.r - 1, k.r + 1) && rows)
        hit |= 0x20;
    if (cols && Within(p.y, k.t - 1, k.t + 1))
        hit |= 0x40;
    if (cols && Within(p.y, k.b - 1, k.b + 1))
        hit |= 0x80;
    return hit;
}

int EllipseHit(FRAGMENT f, POINT p) {
    const VXRect &v = As<EllipseRecord>(f)->rect;
    const Box k = BoxOf(v);
    // The size test comes first, so InEllipse is only called with a positive width and height.
    int hit = v.width > 0 && v.height > 0 && InEllipse(p.x - k.l, p.y - k.t, v.width, v.height) ? 1 : 0;
    const int64_t cx = (k.l + k.r) / 2, cy = (k.t + k.b) / 2;
    // Unlike a rectangle, an ellipse meets its box only around the middle of each side, so edge
    // hits count only there. The reach is a twelfth of the size but at least 3: a height of 120
    // gives 10 rows either way, a height of 24 gives 3.
    const int64_t hz = std::max(v.height / 12, 3), wz = std::max(v.width / 12, 3);
    const bool middleRows = Within(p.y, cy - hz, cy + hz), middleCols = Within(p.x, cx - wz, cx + wz);
    if (Within(p.x, k.l - 1, k.l + 1) && middleRows)
        hit |= 0x10;
    if (Within(p.x, k.r - 1, k.r + 1) && middleRows)
        hit |= 0x20;
    if (middleCols && Within(p.y, k.t - 1, k.t + 1))
        hit |= 0x40;
    if (middleCols && Within(p.y, k.b - 1, k.b + 1))
        hit |= 0x80;
    return hit;
}

void DrawExactEllipse(MaskRows &rows, const VXRect &v, uint8_t value) {
    const int64_t l = int64_t(v.x) - rows.OriginX(), t = int64_t(v.y) - rows.OriginY();
    const int64_t y0 = std::max<int64_t>(t, 0), y1 = std::min<int64_t>(t + v.height, rows.Height());
    for (int64_t y = y0; y < y1; ++y) {
        int64_t first, last;
        EllipseRowSpan(y - t, v.width, v.height, &first, &last);
        if (first < last)
            FillSpan(rows.WriteRow(int(y)), l + first, l + last, rows.Width(), value);
    }
}

// Edge offset and coverage (whole percent) of a quarter ellipse at a distance s from its axis.
void EdgeStep(double s, int64_t *n, int *coverage) {
    *n = int64_t(s);
    // For s = 3.25 this is 325 - 300 = 25, so the offset becomes 4 with 25 percent coverage. A
    // whole s such as 5 gives 0, so the offset stays 5 with full coverage.
    const int c = int(int64_t(100 * s) - 100 * *n);
    if (c > 0) {
        *coverage = c;
        ++*n;
    } else {
        *coverage = 100;
    }
}

// Clips for the ellipse code, which may plot outside the mask. It keeps a reference to the rows,
// so it must not outlive them.
class Plotter {
public:
    Plotter(MaskRows &rows, uint8_t value) : rows_(rows), value_(value) {}
    void Blend(int64_t x, int64_t y, int coverage) {
        if (x >= 0 && y >= 0 && x < rows_.Width() && y < rows_.Height())
            BlendPixel(rows_.WriteRow(int(y))[x], coverage, value_);
    }
    void Fill(int64_t y, int64_t x0, int64_t x1) {
        // Near the top and bottom of an ellipse the two edge pixels meet, leaving an empty or
        // reversed span, which is skipped here.
        if (y >= 0 && y < rows_.Height() && x1 > x0)
            FillSpan(rows_.WriteRow(int(y)), x0, x1, rows_.Width(), value_);
    }

private:
    MaskRows &rows_;
    uint8_t value_;
};

// Antialiased ellipse: edge pixels along the rows, then along the columns, in whole percent.
// The right and lower halves of an even-sized box sit one pixel nearer the centre.
void DrawAntialiasedEllipse(MaskRows &rows, const VXRect &v, uint8_t value) {
    const int64_t a = v.width / 2, b = v.height / 2;
    // Boxes under two pixels wide or high have a zero radius, which the divisions below cannot
    // take.
    if (a <= 0 || b <= 0)
        return DrawExactEllipse(rows, v, value);
    const int64_t cx = int64_t(v.x) - rows.OriginX() + a, cy = int64_t(v.y) - rows.OriginY() + b;
    // With a width of 6, a is 3 and the row through the centre runs from cx - 3 to cx + 2, six
    // pixels; a width of 7 needs no shift.
    const int64_t shiftX = (v.width % 2 == 0) ? 1 : 0, shiftY = (v.height % 2 == 0) ? 1 : 0;
    Plotter plot(rows, value);
    for (int64_t l = 0; l <= b; ++l) {
        int64_t n = a;
        int c = 100;
        // The added 0.005 keeps a root that falls just short of a whole number from being read as
        // 99 percent coverage of the next pixel.
        if (l > 0)
            EdgeStep(std::sqrt(double(b * b - l * l)) * double(a) / double(b) + 0.005, &n, &c);
        const int64_t left = cx - n, right = cx + n - shiftX;
        for (const int64_t y : {cy - l, cy + l - shiftY}) {
            plot.Blend(left, y, c);
            plot.Blend(right, y, c);
            plot.Fill(y, left + 1, right);
            // With an odd height both rows of the first step are the same one, so it is drawn
            // once.
            if (l == 0 && shiftY == 0)
                break;
        }
    }
    // Where the outline is nearly flat, one row's edge pixel cannot cover the slope, so this pass
    // blends one per column. The interior is already filled.
    for (int64_t k = 0; k <= a; ++k) {
        int64_t m = b;
        int c = 100;
        if (k > 0)
            EdgeStep(std::sqrt(double(a * a - k * k)) * double(b) / double(a) + 0.005, &m, &c);
        for (const int64_t x : {cx - k, cx + k - shiftX}) {
            plot.Blend(x, cy - m, c);
            plot.Blend(x, cy + m - shiftY, c);
        }
    }
}

int PutEllipse(FRAGMENT mask, FRAGMENT f, int code) {
    uint8_t value;
    if (!DrawValue(code, &value))
        return 0;
    const auto *e = As<EllipseRecord>(f);
    MaskRows rows(mask);
    // Circles up to 4 pixels wide are drawn exact even with antialiasing on.
    const bool smallCircle = e->rect.width == e->rect.height && e->rect.width < 5;
    if (e->antialias && !smallCircle)
        DrawAntialiasedEllipse(rows, e->rect, value);
    else
        DrawExactEllipse(rows, e->rect, value);
    return 1;
}

// Returns the earlier setting so that a caller can restore it.
int EllipseAntialias(FRAGMENT f, int on) {
    auto *e = As<EllipseRecord>(f);
    const int previous = e->antialias;
    e->antialias = on;
    return previous;
}

// Copies the rectangle, so the caller keeps its own. A null rectangle or a failed allocation gives
// null.
FRAGMENT CreateBox(int type, const VXRect *r, int inverted) {
    if (!r)
        return nullptr;
    FRAGMENT f = AllocateRecord(type, inverted);
    if (f)
        As<RectRecord>(f)->rect = *r;
    return f;
}

} // namespace

// Entries are matched by position, so they must follow the field order of TypeOps. Only the
// ellipse fills the antialiasing slot.
const TypeOps kvfrg::kRectOps = {nullptr, nullptr, BoxBound, PutRect, nullptr, BoxMove,
                                 nullptr, nullptr, RectHit,  nullptr, nullptr};
const TypeOps kvfrg::kEllipseOps = {nullptr, nullptr,          BoxBound,   PutEllipse, nullptr, BoxMove,
                                    nullptr, EllipseAntialias, EllipseHit, nullptr,    nullptr};

extern "C" {

FRAGMENT CreateRectFrg(const VXRect *r, int inverted) {
    return CreateBox(FRG_RECT, r, inverted);
}

FRAGMENT CreateEllipticFrg(const VXRect *r, int inverted) {
    return CreateBox(FRG_ELLIPSE, r, inverted);
}

} // extern "C"
