// Polygon fragments: a closed point list with a fill mode.
#include "polygon_fill.h"
#include "type_ops.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

using namespace kvfrg;

namespace {

// Null unless f is a valid polygon record. Exported functions that take a fragment check it here;
// the callbacks in kPolygonOps cast with As and rely on their caller for the type.
PolygonRecord *Polygon(FRAGMENT f) {
    return IsType(f, FRG_POLYGON) ? As<PolygonRecord>(f) : nullptr;
}

// Capacity for a point count: a multiple of 16, at least 16; 0 when it would not fit.
int CapacityFor(int count) {
    if (count < 0 || count > INT_MAX - 15)
        return 0;
    // A count of 0 gives 16, 16 stays 16 and 17 gives 32.
    return std::max(16, (count + 15) / 16 * 16);
}

POINT *NewPointArray(int capacity, const POINT *points, int count) {
    auto *array = static_cast<POINT *>(std::calloc(std::size_t(capacity), sizeof(POINT)));
    if (array && count > 0)
        std::memcpy(array, points, std::size_t(count) * sizeof(POINT));
    return array;
}

// The copy starts out holding the source's pointer, so that is cleared before anything can fail;
// otherwise releasing a half-made copy would free the source's array. The capacity follows from
// the count, not from the source's capacity.
bool FinishClone(FRAGMENT copy, const FrgRecord *source) {
    auto *p = As<PolygonRecord>(copy);
    const auto *s = As<PolygonRecord>(source);
    p->points = nullptr;
    p->capacity = CapacityFor(s->count);
    if (!p->capacity)
        return false;
    p->points = NewPointArray(p->capacity, s->points, s->count);
    return p->points != nullptr;
}

void Release(FRAGMENT f) {
    std::free(As<PolygonRecord>(f)->points);
    As<PolygonRecord>(f)->points = nullptr;
}

// The bound keeps a margin of one pixel around the points: x from 10 to 20 gives left 9 and width
// 13. Without points only the size is set, and out->x and out->y keep their old values.
bool TypeBound(FRAGMENT f, VXRect *out) {
    const auto *p = As<PolygonRecord>(f);
    if (p->count == 0) {
        out->width = out->height = 0;
        return true;
    }
    int64_t l = p->points[0].x, r = l, t = p->points[0].y, b = t;
    for (int i = 1; i < p->count; ++i) {
        l = std::min<int64_t>(l, p->points[i].x);
        r = std::max<int64_t>(r, p->points[i].x);
        t = std::min<int64_t>(t, p->points[i].y);
        b = std::max<int64_t>(b, p->points[i].y);
    }
    *out = {int32_t(l - 1), int32_t(t - 1), int32_t(r - l + 3), int32_t(b - t + 3)};
    return true;
}

bool Move(FRAGMENT f, int dx, int dy) {
    auto *p = As<PolygonRecord>(f);
    for (int i = 0; i < p->count; ++i) {
        p->points[i].x += dx;
        p->points[i].y += dy;
    }
    return true;
}

std::vector<PointD> PointsIn(const PolygonRecord *p, int ox, int oy) {
    std::vector<PointD> points(std::size_t(p->count));
    for (int i = 0; i < p->count; ++i)
        points[std::size_t(i)] = {double(int64_t(p->points[i].x) - ox), double(int64_t(p->points[i].y) - oy)};
    return points;
}

// Draws in the mask's own grid by subtracting its origin from the points. A code that DrawValue
// refuses returns 0 before the mask is opened.
int Put(FRAGMENT mask, FRAGMENT f, int code) {
    uint8_t value;
    if (!DrawValue(code, &value))
        return 0;
    const auto *p = As<PolygonRecord>(f);
    MaskRows rows(mask);
    const std::vector<PointD> points = PointsIn(p, rows.OriginX(), rows.OriginY());
    if (p->antialias)
        FillPolygonAntialiased(rows, points.data(), points.size(), value);
    else
        FillPolygon(rows, points.data(), points.size(), p->fillMode, value);
    return 1;
}

// Scans the single row pt.y under the fill mode, even for an antialiased polygon. A square from 0
// to 10 holds x = 0 but not x = 10.
bool Covers(const PolygonRecord *p, POINT pt) {
    if (p->count < 3)
        return false;
    const std::vector<PointD> points = PointsIn(p, 0, 0);
    PolygonScanner scanner(points.data(), points.size());
    bool inside = false;
    scanner.Spans(pt.y, int64_t(pt.y) + 1, p->fillMode,
                  [&](int64_t, int64_t x0, int64_t x1) { inside = inside || (x0 <= pt.x && pt.x < x1); });
    return inside;
}

// Bit 0 tells whether the point is inside; 0x10 marks a vertex within 2 pixels on both axes and
// 0x20 a nearby edge, with its index from bit 16 up. Vertices are tried first, so they win near a
// corner: vertex 3 hit from inside gives 0x30011.
int HitTest(FRAGMENT f, POINT pt) {
    const auto *p = As<PolygonRecord>(f);
    if (p->count == 0)
        return 0;
    const int selected = Covers(p, pt) ? 1 : 0;
    for (int i = 0; i < p->count; ++i)
        if (std::llabs(int64_t(pt.x) - p->points[i].x) <= 2 &&
            std::llabs(int64_t(pt.y) - p->points[i].y) <= 2)
            return selected | 0x10 | (i << 16);
    for (int i = 0; i < p->count; ++i) {
        const POINT a = p->points[i], b = p->points[(i + 1) % p->count];
        const __int128 sx = int64_t(b.x) - a.x, sy = int64_t(b.y) - a.y;
        const __int128 vx = int64_t(pt.x) - a.x, vy = int64_t(pt.y) - a.y;
        const __int128 ss = sx * sx + sy * sy, vs = vx * sx + vy * sy, cross = sx * vy - sy * vx;
        // cross * cross / ss is the squared distance to the edge's line, and vs between 0 and ss
        // keeps the point beside the segment. For the edge (0,0) to (10,0), point (5,4) gives 1600
        // / 100 = 16 and hits, while (5,5) gives 25 and misses. Repeated points have ss 0 and are
        // skipped before the division.
        if (ss != 0 && vs >= 0 && vs <= ss && cross * cross / ss < 25)
            return selected | 0x20 | (i << 16);
    }
    return selected;
}

int Antialias(FRAGMENT f, int on) {
    auto *p = As<PolygonRecord>(f);
    const int previous = p->antialias;
    p->antialias = on;
    return previous;
}

} // namespace

const TypeOps kvfrg::kPolygonOps = {FinishClone, Release,   TypeBound, Put,     nullptr, Move,
                                    nullptr,     Antialias, HitTest,   nullptr, nullptr};

extern "C" {

FRAGMENT CreatePolygonFrg(const POINT *points, int count, int fillMode, int inverted) {
    if (count < 0 || (count > 0 && !points))
        return nullptr;
    const int capacity = CapacityFor(count);
    if (!capacity)
        return nullptr;
    FRAGMENT f = AllocateRecord(FRG_POLYGON, inverted);
    if (!f)
        return nullptr;
    auto *p = As<PolygonRecord>(f);
    p->points = NewPointArray(capacity, points, count);
    if (!p->points) {
        FreeRecord(f);
        return nullptr;
    }
    p->count = count;
    p->capacity = capacity;
    p->fillMode = fillMode;
    return f;
}

// Returns the new count, or -1 with the polygon unchanged. Growth may move the array, so a pointer
// from GetPolygonFrgArray must be fetched again afterwards.
int AddPointToPolygonFrg(FRAGMENT f, int x, int y) {
    auto *p = Polygon(f);
    if (!p || p->count == INT_MAX)
        return -1;
    if (p->count >= p->capacity) {
        if (p->capacity > INT_MAX - 16)
            return -1;
        auto *grown =
            static_cast<POINT *>(std::realloc(p->points, std::size_t(p->capacity + 16) * sizeof(POINT)));
        if (!grown)
            return -1;
        p->points = grown;
        p->capacity += 16;
    }
    p->points[p->count] = {x, y};
    return ++p->count;
}

// The capacity stays, so the next added point reuses the slot.
int DeletePolygonFrgLastPoint(FRAGMENT f) {
    auto *p = Polygon(f);
    if (!p || p->count == 0)
        return -1;
    return --p->count;
}

// Hands out the record's own array, not a copy; the fragment still owns it.
POINT *GetPolygonFrgArray(FRAGMENT f) {
    auto *p = Polygon(f);
    return p ? p->points : nullptr;
}

int GetPolygonFrgSize(FRAGMENT f) {
    auto *p = Polygon(f);
    return p ? p->count : -1;
}

int GetPolygonFrgFillMode(FRAGMENT f) {
    auto *p = Polygon(f);
    return p ? p->fillMode : -1;
}

int SetPolygonFrgFillMode(FRAGMENT f, int mode) {
    auto *p = Polygon(f);
    if (!p)
        return 0;
    // Stored unchecked: PolygonScanner treats any value but kWinding as the alternate rule.
    p->fillMode = mode;
    return 1;
}

} // extern "C"
