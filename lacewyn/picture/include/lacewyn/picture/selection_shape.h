#pragma once
// What the picture routines need of a selection: its bounds, whether it selects its outside, its
// kind, a mask over a rectangle and moving it. The fragment library's shapes are seen through this,
// so the routines can be tested with plain shapes.
#include <platform/win32/records.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

class SelectionShape {
public:
    virtual ~SelectionShape() = default;
    // Bounding rectangle in picture pixels, right and bottom exclusive.
    virtual RECT Bounds() const = 0;
    virtual bool IsInverted() const = 0;
    virtual bool IsRectangle() const = 0;
    // An 8-bit grey work area of the rectangle's size: value 0 outside the shape, above 0 inside,
    // never complemented for an inverted shape. Pixel (x, y) of the mask stands for picture pixel
    // (left + x, top + y). Null when it cannot be made.
    virtual OwnedWorkArea MakeMask(const RECT &area) const = 0;
    // Moves the shape so that its bounding rectangle starts at the point.
    virtual void MoveTo(POINT origin) = 0;
};

// The rectangle a masked routine works on and how it reads the mask there.
struct AffectedArea {
    RECT rect{}; // clipped to the picture; empty when nothing is affected
    bool inverted = false;
    // Whether a mask value selects its pixel under the inversion rule: inside the shape
    // normally, outside it (value below 255) for an inverted shape.
    bool Selects(unsigned char maskValue) const { return inverted ? maskValue < 255 : maskValue != 0; }
};

// Whole picture for no selection or an inverted one, else the bounds; clipped to the picture.
AffectedArea AffectedAreaOf(const SelectionShape *selection, int width, int height);
RECT ClipRect(const RECT &rect, int width, int height);
inline bool IsEmptyRect(const RECT &r) {
    return r.right <= r.left || r.bottom <= r.top;
}

} // namespace lacewyn
