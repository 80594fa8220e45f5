#pragma once
// The view's own cursor images for the selection shapes.
#include <QCursor>

namespace lacewyn {

// Shape 0 rectangle, 1 ellipse, 2 and 3 polygon and freehand, 4 magic wand, 5 move; made once.
const QCursor &SelectionCursor(int shape);

} // namespace lacewyn
