/*
 * Copies a rectangle of pixels between two images of the same type, or within one image. The
 * request is clipped against both images in 64-bit coordinates, then each remaining row goes
 * through a per-type run function. Only the 1-bit and the two one-byte types combine source and
 * destination by the raster code; the others copy plainly.
 */
#include "rows/row_ops.h"

#include <kvwa/work_area.h>

#include <algorithm>
#include <cstring>

namespace KvWA2000 {

namespace {

struct Rect64 {
    int64_t left, top, right, bottom;

    // Right and bottom are exclusive. Intersecting disjoint rectangles gives an inverted one,
    // which this also counts as empty.
    bool Empty() const { return left >= right || top >= bottom; }
    Rect64 Intersect(const Rect64 &o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    Rect64 Offset(int64_t dx, int64_t dy) const { return {left + dx, top + dy, right + dx, bottom + dy}; }
};

void CombineRun(int type, uint8_t *dst, int64_t dstX, const uint8_t *src, int64_t srcX, int64_t count,
                int code) {
    switch (type) {
    case WA_1BIT:
        rows::CombineBits(dst, dstX, src, srcX, count, code);
        break;
    case WA_4BIT:
        rows::CopyNibbles(dst, dstX, src, srcX, count);
        break;
    case WA_8BIT:
    case WA_GRAY:
        rows::CombineBytes(dst + dstX, src + srcX, count, code);
        break;
    case WA_RGB:
    case WA_16GRAY:
    case WA_48RGB: {
        const int64_t bytes = type == WA_RGB ? 3 : type == WA_16GRAY ? 2 : 6;
        // Runs may overlap when both rows belong to one image, so memcpy would not do here.
        std::memmove(dst + dstX * bytes, src + srcX * bytes, static_cast<size_t>(count * bytes));
        break;
    }
    }
}

} // namespace

int ReadWriteWA::Copy(ReadWriteWA *dst, POINT dstPoint, const ReadWA *src, POINT srcPoint, int width,
                      int height, int code) {
    if (!dst || !src || width < 1 || height < 1 || dst->GetType() != src->GetType())
        return 0;
    // 64-bit throughout: points near INT_MIN or INT_MAX plus a size must not wrap.
    const Rect64 whole{srcPoint.x, srcPoint.y, int64_t(srcPoint.x) + width, int64_t(srcPoint.y) + height};
    const int64_t dx = int64_t(dstPoint.x) - srcPoint.x;
    const int64_t dy = int64_t(dstPoint.y) - srcPoint.y;
    const Rect64 s = whole.Intersect({0, 0, src->GetW(), src->GetH()});
    const Rect64 d = whole.Offset(dx, dy).Intersect({0, 0, dst->GetW(), dst->GetH()});
    // Clips in destination coordinates. Source x -2 to destination x 5, width 10, destination 12
    // wide: dx is 7, s is 0..8 and shifts to 7..15, d is 5..12, so target is 7..12 and source
    // 0..5.
    const Rect64 target = s.Offset(dx, dy).Intersect(d);
    // Nothing left after clipping still counts as success, unlike the bad arguments above.
    if (target.Empty())
        return 1;
    const Rect64 source = target.Offset(-dx, -dy);

    CPtr<Access> reader = src->GetReadAccess();
    Ptr<Access> writer = dst->GetAccess();
    const int type = dst->GetType();
    const int64_t rows = target.bottom - target.top;
    const int64_t count = target.right - target.left;
    // Within one image a downward move goes bottom-up, so every source row is read before it is
    // overwritten; the row functions handle overlap inside a row.
    const bool bottomUp = dy > 0;
    for (int64_t i = 0; i < rows; ++i) {
        const int64_t row = bottomUp ? rows - 1 - i : i;
        const uint8_t *from = reader->GetReadRow(static_cast<int>(source.top + row));
        uint8_t *to = writer->GetWriteRow(static_cast<int>(target.top + row));
        CombineRun(type, to, target.left, from, source.left, count, code);
    }
    return 1;
}

int ReadWriteWA::Copy(ReadWriteWA &dst, POINT *dstPoint, const ReadWA &src, POINT *srcPoint, int width,
                      int height, int code) {
    if (!dstPoint || !srcPoint)
        return 0;
    return Copy(&dst, *dstPoint, &src, *srcPoint, width, height, code);
}

} // namespace KvWA2000
