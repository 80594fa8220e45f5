#pragma once
// The motif brush's two cursors, drawn by the program itself: 101 refuses (the current layer is
// a text layer), 1257 is the stamp. Other ids answer the arrow. Needs a GUI application.
#include <QCursor>

namespace lacewyn {

QCursor MotifBrushCursor(int cursorId);

} // namespace lacewyn
