/*
 * Converts between viewport coordinates, thumbnail pixels and scroll positions without keeping
 * state. NavigatorViewRect turns the visible area into a frame on the thumbnail,
 * DragNavigatorFrame moves that frame, and NavigatorScrollPosition turns its top left corner back
 * into a scroll position. Right and bottom edges are exclusive throughout.
 */
#include <lacewyn/palettes/navigator_math.h>

#include <algorithm>
#include <cstdint>

namespace lacewyn {

namespace {

// Multiplies in 64 bits before dividing, which keeps the precision and avoids overflow in the
// product. The extent must not be zero; callers check this with HasArea.
int32_t Scale(int64_t length, int64_t offset, int64_t extent) {
    return static_cast<int32_t>(length * offset / extent);
}

bool HasArea(const RECT &rect) {
    return rect.right > rect.left && rect.bottom > rect.top;
}

} // namespace

// A canvas from 0 to 1000, a view from 250 to 750 and a thumbnail from 10 to 210 give a frame from
// 200 * 250 / 1000 + 10 = 60 to 160.
std::optional<RECT> NavigatorViewRect(const RECT &canvas, const RECT &view, const RECT &thumbnail) {
    if (!HasArea(canvas) || !HasArea(thumbnail))
        return std::nullopt;
    const int64_t tw = int64_t{thumbnail.right} - thumbnail.left;
    const int64_t th = int64_t{thumbnail.bottom} - thumbnail.top;
    const int64_t cw = int64_t{canvas.right} - canvas.left;
    const int64_t ch = int64_t{canvas.bottom} - canvas.top;
    RECT rect{Scale(tw, int64_t{view.left} - canvas.left, cw), Scale(th, int64_t{view.top} - canvas.top, ch),
              Scale(tw, int64_t{view.right} - canvas.left, cw),
              Scale(th, int64_t{view.bottom} - canvas.top, ch)};
    // A view reaching past the canvas would put the frame outside the thumbnail, so each edge is
    // clamped by itself.
    rect.left = std::clamp<int64_t>(int64_t{rect.left} + thumbnail.left, thumbnail.left, thumbnail.right);
    rect.right = std::clamp<int64_t>(int64_t{rect.right} + thumbnail.left, thumbnail.left, thumbnail.right);
    rect.top = std::clamp<int64_t>(int64_t{rect.top} + thumbnail.top, thumbnail.top, thumbnail.bottom);
    rect.bottom = std::clamp<int64_t>(int64_t{rect.bottom} + thumbnail.top, thumbnail.top, thumbnail.bottom);
    return rect;
}

RECT DragNavigatorFrame(const RECT &frame, QPoint delta, const RECT &thumbnail) {
    RECT rect{frame.left + delta.x(), frame.top + delta.y(), frame.right + delta.x(),
              frame.bottom + delta.y()};
    auto shiftY = [&rect](int32_t by) {
        rect.top += by;
        rect.bottom += by;
    };
    auto shiftX = [&rect](int32_t by) {
        rect.left += by;
        rect.right += by;
    };
    // Corrections shift both opposite edges, so the frame keeps its size at a border. For a frame
    // larger than the thumbnail the later bottom and right tests would win.
    if (rect.top < thumbnail.top)
        shiftY(thumbnail.top - rect.top);
    if (rect.bottom > thumbnail.bottom)
        shiftY(thumbnail.bottom - rect.bottom);
    if (rect.left < thumbnail.left)
        shiftX(thumbnail.left - rect.left);
    if (rect.right > thumbnail.right)
        shiftX(thumbnail.right - rect.right);
    return rect;
}

// A frame starting at 60 on a thumbnail from 10 to 210, with a total width of 1000, scrolls to
// 1000 * 50 / 200 = 250.
std::optional<QPoint> NavigatorScrollPosition(const RECT &frame, const RECT &thumbnail, QSize total) {
    if (!HasArea(thumbnail))
        return std::nullopt;
    const int64_t tw = int64_t{thumbnail.right} - thumbnail.left;
    const int64_t th = int64_t{thumbnail.bottom} - thumbnail.top;
    return QPoint(Scale(total.width(), int64_t{frame.left} - thumbnail.left, tw),
                  Scale(total.height(), int64_t{frame.top} - thumbnail.top, th));
}

} // namespace lacewyn
