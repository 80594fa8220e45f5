#pragma once
// Pictures of a chart dragged across the view: 32-bit ARGB images (memory order blue, green, red,
// alpha) of the box's size, the fitted chart at the top left, upright, empty cells and everything
// outside the fitted chart transparent. None (null) when there is nothing to show, the box is
// empty, the image cannot be allocated or a cell names a floss outside the list.
#include <platform/win32/records.h>

#include <kvwa/kvwa.h>

#include <QImage>
#include <QRect>

#include <functional>
#include <memory>

namespace lacewyn {

class CLacewyn40Doc;

// The document's composed chart; box (in, out) is fitted as for thumbnails.
std::unique_ptr<QImage> CreateChartPreviewBitmap(const CLacewyn40Doc &doc, RECT &box);

// A rectangle of chart cells to the view's client pixels.
using CellRectToClient = std::function<QRect(const QRect &cells)>;

// The layer being moved, at its size in the view, drawn from its first grid; none without one.
std::unique_ptr<QImage> CreateMoveDragBitmap(const CLacewyn40Doc &doc, const CellRectToClient &toClient);

} // namespace lacewyn
