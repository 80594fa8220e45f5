#pragma once
// The navigator's arithmetic on rectangles given by their edges (right and bottom exclusive): the
// view's part of the canvas scaled into the thumbnail, a dragged frame kept inside it, and the
// frame's place turned back into scroll positions. Products are taken in 64 bits before dividing,
// truncating toward zero.
#include <platform/win32/records.h>

#include <QPoint>
#include <QSize>

#include <optional>

namespace lacewyn {

// The view rectangle of view (client rectangle) over canvas (the canvas in client coordinates)
// inside thumbnail, clipped to it; nothing when canvas or thumbnail has no area.
std::optional<RECT> NavigatorViewRect(const RECT &canvas, const RECT &view, const RECT &thumbnail);
// frame moved by delta and pushed back inside thumbnail: top, bottom, left, then right edge.
RECT DragNavigatorFrame(const RECT &frame, QPoint delta, const RECT &thumbnail);
// The scroll position the frame's offset from the thumbnail's top-left stands for; nothing when
// the thumbnail has no area.
std::optional<QPoint> NavigatorScrollPosition(const RECT &frame, const RECT &thumbnail, QSize total);

} // namespace lacewyn
