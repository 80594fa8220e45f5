// Line fragments: a segment drawn with a pen of a width and a style.
#include "polygon_fill.h"
#include "type_ops.h"

#include <cmath>
#include <cstdlib>
#include <vector>

using namespace kvfrg;

namespace {

// Pen styles.
constexpr int kSolid = 0;
// The pattern counts pixels visited by DrawThinLine, one per step, so a diagonal dash is longer on
// screen than a horizontal one.
constexpr int kDash = 1;
constexpr int kDot = 2;
constexpr int kDashDot = 3;
constexpr int kDashDotDot = 4;
constexpr int kNullPen = 5;

// On and off run lengths of the dashed styles, in pixels along the line.
const std::vector<int> &DashPattern(int style) {
    // Entries alternate on and off, starting with on. Each list has an even length, so wrapping
    // back to entry 0 starts an on run again. The lists are static because a reference to them is
    // returned.
    static const std::vector<int> solid{}, dash{18, 6}, dot{3, 3}, dashDot{9, 6, 3, 6},
        dashDotDot{9, 3, 3, 3, 3, 3};
    switch (style) {
    case kDash:
        return dash;
    case kDot:
        return dot;
    case kDashDot:
        return dashDot;
    case kDashDotDot:
        return dashDotDot;
    // An unknown style draws as solid: the empty list means a line without gaps.
    default:
        return solid;
    }
}

LineRecord *Line(FRAGMENT f) {
    return IsType(f, FRG_LINE) ? As<LineRecord>(f) : nullptr;
}

bool TypeBound(FRAGMENT f, VXRect *out) {
    const auto *l = As<LineRecord>(f);
    // Worked out in 64 bits so that coordinates near the int limits don't wrap before the final
    // casts. The box is looser than the pen: width 3 from x 10 to 20 gives a = 1, x = 8 and a box
    // width of 16, columns 8 to 23.
    const int64_t a = l->width / 2;
    const int64_t x = std::min(l->x0, l->x1) - a - 1, y = std::min(l->y0, l->y1) - a - 1;
    *out = {int32_t(x), int32_t(y), int32_t(std::max(l->x0, l->x1) + a - x + 3),
            int32_t(std::max(l->y0, l->y1) + a - y + 3)};
    return true;
}

bool Move(FRAGMENT f, int dx, int dy) {
    auto *l = As<LineRecord>(f);
    l->x0 += dx;
    l->x1 += dx;
    l->y0 += dy;
    l->y1 += dy;
    return true;
}

// A one-pixel line without its end pixel, dashed by the style's pattern.
void DrawThinLine(MaskRows &rows, int64_t x0, int64_t y0, int64_t x1, int64_t y1, int style, uint8_t value) {
    const std::vector<int> &pattern = DashPattern(style);
    std::size_t run = 0;
    int left = pattern.empty() ? 0 : pattern[0];
    const int64_t dx = std::llabs(x1 - x0), dy = -std::llabs(y1 - y0);
    const int sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
    // Bresenham's error term with dy held negative, so one loop serves every direction. From (0,
    // 0) to (3, 1) it starts at 3 - 1 = 2 and the loop visits (0, 0), (1, 0) and (2, 1).
    int64_t error = dx + dy;
    while (x0 != x1 || y0 != y1) {
        const bool on = pattern.empty() || run % 2 == 0;
        // Pixels are clipped one at a time instead of shortening the line, so the dash count keeps
        // running outside the mask and the pattern stays tied to the line's start.
        if (on && x0 >= 0 && y0 >= 0 && x0 < rows.Width() && y0 < rows.Height())
            rows.WriteRow(int(y0))[x0] = value;
        if (!pattern.empty() && --left == 0) {
            run = (run + 1) % pattern.size();
            left = pattern[run];
        }
        // Both tests need the value from before this step, because the first one changes error.
        const int64_t twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x0 += sx;
        }
        if (twice <= dx) {
            error += dx;
            y0 += sy;
        }
    }
}

// The pen's outline as a polygon in the mask's grid: whole-pixel rectangles for horizontal and
// vertical lines, otherwise a flat-capped quad around the segment between pixel centres.
std::vector<PointD> PenOutline(const LineRecord *l, int64_t ox, int64_t oy) {
    const double x0 = double(l->x0 - ox), y0 = double(l->y0 - oy), x1 = double(l->x1 - ox),
                 y1 = double(l->y1 - oy);
    const int w = l->width;
    // This also catches a segment whose ends coincide, which becomes a block one pixel wide and w
    // high. The length divided by further down is therefore never zero.
    if (y0 == y1) {
        const double left = std::min(x0, x1), right = std::max(x0, x1) + 1;
        // An even width puts its extra row below the line: w = 4 covers rows y0 - 1 to y0 + 2,
        // while w = 3 covers y0 - 1 to y0 + 1.
        const double top = y0 + w / 2 + 1 - w, bottom = y0 + w / 2 + 1;
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    }
    if (x0 == x1) {
        // Here an even width puts its extra column on the left: w = 4 covers columns x0 - 2 to x0
        // + 1.
        const double left = x0 - w / 2, right = left + w;
        const double top = std::min(y0, y1), bottom = std::max(y0, y1) + 1;
        return {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
    }
    const double length = std::hypot(x1 - x0, y1 - y0);
    // The segment's unit normal times half the width. The arithmetic is in doubles from the left,
    // so an odd width keeps its half: a step of (3, 4) with w = 5 gives nx = -2 and ny = 1.5.
    const double nx = -(y1 - y0) / length * w / 2, ny = (x1 - x0) / length * w / 2;
    return {{x0 + 0.5 + nx, y0 + 0.5 + ny},
            {x1 + 0.5 + nx, y1 + 0.5 + ny},
            {x1 + 0.5 - nx, y1 + 0.5 - ny},
            {x0 + 0.5 - nx, y0 + 0.5 - ny}};
}

int Put(FRAGMENT mask, FRAGMENT f, int code) {
    uint8_t value;
    // A 0 here lets PutFragmentToMask try a temporary mask instead, so the refusal has to come
    // before any pixel is written.
    if (!DrawValue(code, &value))
        return 0;
    const auto *l = As<LineRecord>(f);
    // Drawing nothing counts as done; a 0 would send the caller into its fallback.
    if (l->style == kNullPen)
        return 1;
    MaskRows rows(mask);
    const int64_t ox = rows.OriginX(), oy = rows.OriginY();
    const bool antialiased = l->antialias && l->style == kSolid;
    // Only thin lines follow the dash pattern; a wider pen is filled as one unbroken outline
    // whatever its style. A solid antialiased line takes the outline path even at width 1.
    if (l->width <= 1 && !antialiased) {
        DrawThinLine(rows, l->x0 - ox, l->y0 - oy, l->x1 - ox, l->y1 - oy, l->style, value);
        return 1;
    }
    const std::vector<PointD> outline = PenOutline(l, ox, oy);
    if (antialiased)
        FillPolygonAntialiased(rows, outline.data(), outline.size(), value);
    else
        FillPolygon(rows, outline.data(), outline.size(), kAlternate, value);
    return 1;
}

int Antialias(FRAGMENT f, int on) {
    auto *l = As<LineRecord>(f);
    const int previous = l->antialias;
    l->antialias = on;
    return previous;
}

} // namespace

// Slots are matched by position. The first two, which kMaskOps fills with FinishClone and Release,
// are null because a line record holds only plain values.
const TypeOps kvfrg::kLineOps = {nullptr, nullptr,   TypeBound, Put,     nullptr, Move,
                                 nullptr, Antialias, nullptr,   nullptr, nullptr};

extern "C" {

FRAGMENT CreateLineFrg(int x0, int y0, int x1, int y1, int width, int style, int inverted) {
    FRAGMENT f = AllocateRecord(FRG_LINE, inverted);
    if (!f)
        return nullptr;
    // The whole record is assigned below, so *f goes in first to preserve the header that
    // AllocateRecord returned. Width is raised to at least 1, a negative style becomes solid, and
    // the last 0 starts the line without antialiasing.
    auto *l = As<LineRecord>(f);
    *l = {*f, x0, y0, x1, y1, std::max(width, 1), std::max(style, 0), 0};
    return f;
}

int GetLineBeginPoint(FRAGMENT f, POINT *out) {
    const auto *l = Line(f);
    if (!l || !out)
        return 0;
    *out = {l->x0, l->y0};
    return 1;
}

int GetLineEndPoint(FRAGMENT f, POINT *out) {
    const auto *l = Line(f);
    if (!l || !out)
        return 0;
    *out = {l->x1, l->y1};
    return 1;
}

int GetLineWidth(FRAGMENT f) {
    const auto *l = Line(f);
    // -1 can't be mistaken for a width, since CreateLineFrg stores at least 1.
    return l ? l->width : -1;
}

int GetLineStyle(FRAGMENT f) {
    const auto *l = Line(f);
    return l ? l->style : -1;
}

} // extern "C"
