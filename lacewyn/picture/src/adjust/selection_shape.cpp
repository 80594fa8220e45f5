/*
 * Finds the rectangle of a picture that an adjustment covers for an optional selection, cut to the
 * picture's bounds.
 */
#include "lacewyn/picture/selection_shape.h"

#include <algorithm>

namespace lacewyn {

RECT ClipRect(const RECT &rect, int width, int height) {
    return RECT{std::max<LONG>(rect.left, 0), std::max<LONG>(rect.top, 0), std::min<LONG>(rect.right, width),
                std::min<LONG>(rect.bottom, height)};
}

AffectedArea AffectedAreaOf(const SelectionShape *selection, int width, int height) {
    AffectedArea area;
    area.inverted = selection && selection->IsInverted();
    const RECT whole{0, 0, width, height};
    // An inverted selection reaches outside its own bounds, so it gets the whole picture, as does
    // a null selection.
    area.rect = ClipRect(selection && !area.inverted ? selection->Bounds() : whole, width, height);
    return area;
}

} // namespace lacewyn
