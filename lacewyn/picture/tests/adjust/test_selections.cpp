/*
 * Implements a selection for tests that works out rectangle or ellipse coverage per pixel, builds
 * masks from it and can be moved.
 */
#include "test_selections.h"

#include "../picture_fixtures.h"

namespace lacewyn {

bool TestSelection::Covers(int x, int y) const {
    if (x < bounds_.left || x >= bounds_.right || y < bounds_.top || y >= bounds_.bottom)
        return false;
    if (kind_ == Kind::Rectangle)
        return true;
    // The bounds test above rules out empty boxes, so rx and ry are positive here.
    const double rx = (bounds_.right - bounds_.left) / 2.0;
    const double ry = (bounds_.bottom - bounds_.top) / 2.0;
    const double dx = (x + 0.5 - bounds_.left - rx) / rx;
    const double dy = (y + 0.5 - bounds_.top - ry) / ry;
    return dx * dx + dy * dy <= 1.0;
}

// Mask pixel (0, 0) stands for area's top left; inversion is not applied.
OwnedWorkArea TestSelection::MakeMask(const RECT &area) const {
    OwnedWorkArea mask = MakeWorkArea(WA_GRAY, area.right - area.left, area.bottom - area.top);
    FillWorkArea(*mask, [&](int x, int y, int) { return Covers(area.left + x, area.top + y) ? 255u : 0u; });
    return mask;
}

// Keeps the size, which is taken from the old bounds before they are replaced.
void TestSelection::MoveTo(POINT origin) {
    bounds_ = RECT{origin.x, origin.y, origin.x + bounds_.right - bounds_.left,
                   origin.y + bounds_.bottom - bounds_.top};
}

} // namespace lacewyn
