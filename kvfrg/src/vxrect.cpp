// Rectangle helpers; "empty" means width or height not positive.
#include <kvfrg/kvfrg.h>

#include <algorithm>
#include <cstdint>

namespace {

// Zero and negative sizes both count as empty, wherever the rectangle lies.
bool IsEmpty(const VXRect &r) {
    return r.width <= 0 || r.height <= 0;
}

// The addition is done in 64 bits because x + width may exceed the int32 range. The edge is
// exclusive: x 5 with width 10 gives 15.
int64_t Right(const VXRect &r) {
    return int64_t(r.x) + r.width;
}
int64_t Bottom(const VXRect &r) {
    return int64_t(r.y) + r.height;
}

} // namespace

extern "C" {

int EqualVXRect(const VXRect *a, const VXRect *b) {
    if (!a || !b)
        return 0;
    return a->x == b->x && a->y == b->y && a->width == b->width && a->height == b->height;
}

int IntersectVXRect(VXRect *out, const VXRect *a, const VXRect *b) {
    if (!out || !a || !b)
        return 0;
    // Every edge is computed before out is written, so out may be the same object as a or b.
    const int64_t l = std::max(a->x, b->x), t = std::max(a->y, b->y);
    const int64_t r = std::min(Right(*a), Right(*b)), btm = std::min(Bottom(*a), Bottom(*b));
    // Edges that only touch give r == l and count as no overlap. Spans 0..10 and 20..25 give l =
    // 20 and r = 10, so out is cleared.
    if (IsEmpty(*a) || IsEmpty(*b) || r <= l || btm <= t) {
        *out = {};
        return 0;
    }
    *out = {int32_t(l), int32_t(t), int32_t(r - l), int32_t(btm - t)};
    return 1;
}

int UnionVXRect(VXRect *out, const VXRect *a, const VXRect *b) {
    if (!out || !a || !b)
        return 0;
    if (IsEmpty(*a) && IsEmpty(*b)) {
        *out = {};
        return 0;
    }
    // An empty operand must not stretch the box by its position: {3,3,0,5} united with {0,0,10,10}
    // stays {0,0,10,10}.
    if (IsEmpty(*a) || IsEmpty(*b)) {
        *out = IsEmpty(*a) ? *b : *a;
        return 1;
    }
    const int64_t l = std::min(a->x, b->x), t = std::min(a->y, b->y);
    const int64_t r = std::max(Right(*a), Right(*b)), btm = std::max(Bottom(*a), Bottom(*b));
    *out = {int32_t(l), int32_t(t), int32_t(r - l), int32_t(btm - t)};
    return 1;
}

void OffsetVXRect(VXRect *r, int dx, int dy) {
    if (!r)
        return;
    r->x += dx;
    r->y += dy;
}

void SetVXRectEmpty(VXRect *r) {
    if (r)
        *r = {};
}

void VXRectToRect(RECT *out, const VXRect *r) {
    if (!out || !r)
        return;
    *out = {r->x, r->y, r->x + r->width, r->y + r->height};
}

void RectToVXRect(VXRect *out, const RECT *r) {
    if (!out || !r)
        return;
    *out = {r->left, r->top, r->right - r->left, r->bottom - r->top};
}

} // extern "C"
