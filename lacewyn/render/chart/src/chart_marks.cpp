/*
 * Computes the quarters of a chart cell and draws the thin marks laid over cells: strokes for
 * special kinds, diagonals in quarters and paired dotted lines for half stitches. Each mark sets
 * its pen through a scoped MarkPen, so the caller's pen is back when the function returns.
 * Quarters are numbered 0 top left, 1 top right, 2 bottom left and 3 bottom right, and QuarterRect
 * and DrawQuarterDiagonal must agree on that.
 */
#include "chart_cells.h"

#include <platform/gdi/gdi.h>

#include <QPainter>

namespace lacewyn {

namespace {

using platform::GdiLine;

// Sets a pen for one mark and puts the painter's own back.
class MarkPen {
public:
    MarkPen(QPainter &painter, const QPen &pen) : painter_(painter), previous_(painter.pen()) {
        painter.setPen(pen);
    }
    ~MarkPen() { painter_.setPen(previous_); }
    MarkPen(const MarkPen &) = delete;
    MarkPen &operator=(const MarkPen &) = delete;

private:
    QPainter &painter_;
    QPen previous_;
};

} // namespace

const MarkPens &ScreenMarkPens() {
    static const MarkPens pens{chart::GridPen(), chart::ThinPen(chart::kGridGrey, Qt::DotLine)};
    return pens;
}

// Multiplying before halving makes neighbours share an edge at odd sizes: a width of 9 from 0
// gives 0 to 4 and 4 to 9, with no gap.
EdgeRect QuarterRect(const EdgeRect &c, int q) {
    const int col = q % 2, row = q / 2;
    return {c.left + (c.right - c.left) * col / 2, c.top + (c.bottom - c.top) * row / 2,
            c.left + (c.right - c.left) * (col + 1) / 2, c.top + (c.bottom - c.top) * (row + 1) / 2};
}

void DrawStitchKindMark(int kind, QPainter &painter, const EdgeRect &c, const MarkPens &pens) {
    if (kind != 17 && (kind < 20 || kind > 24))
        return;
    const int mx = (c.left + c.right) / 2, my = (c.top + c.bottom) / 2;
    const MarkPen pen(painter, pens.line);
    switch (kind) {
    case 17:
        platform::GdiPolyline(painter, {{c.left, my}, {c.right, my}});
        break;
    case 20:
        platform::GdiPolyline(painter, {{mx, c.top}, {mx, c.bottom}});
        break;
    case 21:
        platform::GdiPolyline(painter, {{c.left, c.top}, {mx, c.bottom}, {c.right, c.top}});
        break;
    case 22:
        platform::GdiPolyline(painter, {{c.right, c.top}, {c.left, my}, {c.right, c.bottom}});
        break;
    case 23:
        platform::GdiPolyline(painter, {{c.left, c.bottom}, {mx, c.top}, {c.right, c.bottom}});
        break;
    case 24:
        platform::GdiPolyline(painter, {{c.left, c.top}, {c.right, my}, {c.left, c.bottom}});
        break;
    default:
        break;
    }
}

void DrawQuarterDiagonal(int kind, QPainter &painter, const EdgeRect &r, int q, const MarkPens &pens) {
    if (kind > 10)
        return;
    const MarkPen pen(painter, pens.line);
    // Quarters 1 and 2 lean the other way, so the line joins the cell's corner to its centre in
    // all four.
    if (q == 1 || q == 2)
        GdiLine(painter, {r.right, r.top}, {r.left, r.bottom});
    else
        GdiLine(painter, {r.left, r.top}, {r.right, r.bottom});
}

void DrawHalfStitchLines(int kind, QPainter &painter, const EdgeRect &c, const MarkPens &pens) {
    // The inset comes from the width for both axes: in an 18-pixel square it is 3, so kind 1 runs
    // (3, 0) to (18, 15) and (0, 3) to (15, 18). Below 6 pixels it is 0 and the two lines
    // coincide.
    const int n = (c.right - c.left) / 6;
    const MarkPen pen(painter, pens.dotted);
    if (kind == 1) {
        GdiLine(painter, {c.left + n, c.top}, {c.right, c.bottom - n});
        GdiLine(painter, {c.left, c.top + n}, {c.right - n, c.bottom});
    } else {
        GdiLine(painter, {c.left, c.bottom - n}, {c.right - n, c.top});
        GdiLine(painter, {c.left + n, c.bottom}, {c.right, c.top + n});
    }
}

} // namespace lacewyn
