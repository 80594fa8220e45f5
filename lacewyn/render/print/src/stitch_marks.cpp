/*
 * Draws light grey line marks over a cell or quarter, picking the line's shape from the stitch
 * kind or quarter number. The functions share no state beyond the pen colour, and each restores
 * the painter, so the caller's pen survives and they can be called in any order.
 */
#include "stitch_marks.h"

#include <platform/gdi/gdi.h>

#include <QPainter>

namespace lacewyn::print {

namespace {

const QColor kLightGrey(192, 192, 192);

} // namespace

void DrawQuarterDiagonal(int kind, QPainter &dc, const RECT &r, int q) {
    if (kind > 10)
        return;
    dc.save();
    dc.setPen(QPen(kLightGrey, 1));
    // Quarters 1 and 2 lie on the rising diagonal of the cell and the other two on the falling
    // one, so each line runs through the cell's centre.
    if (q == 1 || q == 2)
        platform::GdiLine(dc, {r.right, r.top}, {r.left, r.bottom});
    else
        platform::GdiLine(dc, {r.left, r.top}, {r.right, r.bottom});
    dc.restore();
}

void DrawStitchKindMark(int kind, QPainter &dc, const RECT &r) {
    if (kind != 17 && (kind < 20 || kind > 24))
        return;
    const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
    dc.save();
    dc.setPen(QPen(kLightGrey, 1));
    // Kind 17 is a level line and 20 an upright one. Kinds 21 to 24 are two-stroke angles with the
    // tip at the bottom, left, top and right edge in turn.
    switch (kind) {
    case 17:
        platform::GdiPolyline(dc, {{r.left, my}, {r.right, my}});
        break;
    case 20:
        platform::GdiPolyline(dc, {{mx, r.top}, {mx, r.bottom}});
        break;
    case 21:
        platform::GdiPolyline(dc, {{r.left, r.top}, {mx, r.bottom}, {r.right, r.top}});
        break;
    case 22:
        platform::GdiPolyline(dc, {{r.right, r.top}, {r.left, my}, {r.right, r.bottom}});
        break;
    case 23:
        platform::GdiPolyline(dc, {{r.left, r.bottom}, {mx, r.top}, {r.right, r.bottom}});
        break;
    case 24:
        platform::GdiPolyline(dc, {{r.left, r.top}, {r.right, my}, {r.left, r.bottom}});
        break;
    default:
        break;
    }
    dc.restore();
}

void DrawHalfStitchLines(int kind, QPainter &dc, const RECT &r) {
    // The lines sit a sixth of the width to either side of the diagonal. In a 60-pixel square at
    // the origin, kind 1 gives (10, 0) to (60, 50) and (0, 10) to (50, 60). Below 6 pixels n is 0
    // and both fall on the diagonal itself.
    const int n = (r.right - r.left) / 6;
    dc.save();
    dc.setPen(QPen(kLightGrey, 1, Qt::DotLine));
    if (kind == 1) {
        platform::GdiLine(dc, {r.left + n, r.top}, {r.right, r.bottom - n});
        platform::GdiLine(dc, {r.left, r.top + n}, {r.right - n, r.bottom});
    } else {
        platform::GdiLine(dc, {r.left, r.bottom - n}, {r.right - n, r.top});
        platform::GdiLine(dc, {r.left + n, r.bottom}, {r.right, r.top + n});
    }
    dc.restore();
}

} // namespace lacewyn::print
