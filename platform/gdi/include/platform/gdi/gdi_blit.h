#pragma once
// Copying parts of a cached picture to a painter at the same place, as drawImage does. A widget's
// paint of many tall, thin rectangles (a rubber band's sides) makes Qt clip every row against
// its paint region and hand the rows to its thread pool; on a 32-bit image device with a
// whole-pixel translation the rows are copied straight instead, within the paint region.
#include <QImage>
#include <QRegion>

class QPainter;

namespace platform {

// Draws source's pixels of region (painter coordinates, which are source's) on the painter.
// source is RGB32 or premultiplied ARGB32 and fully opaque.
void BlitRegion(QPainter &painter, const QImage &source, const QRegion &region);

} // namespace platform
