#pragma once
// The line marks of partial and special stitches on printed cells, with GDI's pixel coverage.
// The screen renderers draw the same marks; these are the printed pages' copies.
#include <platform/win32/records.h>

class QPainter;

namespace lacewyn::print {

// The diagonal of quarter q (kinds up to 10), pointing at the cell's centre.
void DrawQuarterDiagonal(int kind, QPainter &dc, const RECT &quarter, int q);
// The line mark of kinds 17 and 20 to 24.
void DrawStitchKindMark(int kind, QPainter &dc, const RECT &cell);
// Two dotted silver lines along a half stitch's diagonal (kinds 1 to 16 drawn as whole cells).
void DrawHalfStitchLines(int kind, QPainter &dc, const RECT &cell);

} // namespace lacewyn::print
