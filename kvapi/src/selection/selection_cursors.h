#pragma once
// The tools' cursors: one per family and combination, composed on first use from a cross-hair,
// the family's glyph and the combination's badge.
#include "tool_table.h"

#include <QCursor>

namespace kvapi::selection {

// The cursor named CursorName(family, flags); the same object each time. Without a GUI
// application, the cross-hair shape.
const QCursor &SelectionCursor(CursorFamily family, int flags);

} // namespace kvapi::selection
