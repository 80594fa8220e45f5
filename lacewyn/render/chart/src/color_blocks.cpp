/*
 * Draws the chart as blocks of floss colour, with or without symbols, for the window and, in a
 * plainer form, fitted into a given rectangle. CellReader supplies the cells and BlockCells paints
 * each one, either straight onto the target or into a cell image that is then stamped wherever the
 * same look recurs. Grid lines are shared between neighbouring cells, so a cell paints one pixel
 * beyond its width and height. Overlays follow once the painter's state is restored.
 */
#include "chart_cells.h"

#include <lacewyn/document/doc/chart_drawing.h>
#include <platform/gdi/gdi.h>
#include <platform/gdi/gdi_surface.h>

#include <QPainter>

#include <algorithm>

namespace lacewyn {

using namespace chart;

namespace {

// Draws one cell of the colour blocks; texts only when stamps are given.
class BlockCells {
public:
    // surface_ takes the address of ownSurface_ before that member is constructed, which is
    // allowed as long as it is not used yet. It points into this object, so a copied BlockCells
    // would draw on the original's surface.
    BlockCells(const CLacewyn40Doc &doc, QPainter &painter, TextStamps *cellText, TextStamps *quarterText)
        : doc_(doc), painter_(&painter), surface_(&ownSurface_), ownSurface_(painter), cellText_(cellText),
          quarterText_(quarterText) {}

    platform::GdiSurface &Surface() { return ownSurface_; }

    void Draw(const CellInfo &cell, const EdgeRect &r) {
        if (cell.IsPartCell())
            DrawPart(cell, r);
        else
            DrawWhole(cell, r);
    }

    // The same cell drawn on another painter (a cell image).
    void DrawOn(QPainter &painter, platform::GdiSurface &surface, const CellInfo &cell, const EdgeRect &r) {
        // Both pointers must change together, since a cell is drawn partly through the painter and
        // partly through the surface. Putting them back lets the next direct Draw reach the window
        // again.
        QPainter *const painterWas = painter_;
        platform::GdiSurface *const surfaceWas = surface_;
        painter_ = &painter;
        surface_ = &surface;
        Draw(cell, r);
        painter_ = painterWas;
        surface_ = surfaceWas;
    }

private:
    // The index is not checked here; callers ask only for cells that are not empty, and CellReader
    // reports a cell with an unknown floss as empty.
    QRgb FlossRgb(int index) const {
        const CFlossColor &f = doc_.Params().flosses[static_cast<size_t>(index)];
        return qRgb(f.red, f.green, f.blue);
    }

    void DrawPart(const CellInfo &cell, const EdgeRect &r) {
        // Right and bottom are exclusive, so the added 1 puts the outline on the next cell's first
        // pixel: a cell from 0 to 10 covers pixels 0 to 10.
        surface_->Rectangle({r.left, r.top, r.right + 1, r.bottom + 1}, kGrid, kWhite);
        // The result is the quarter that holds the three-quarter stitch's corner, or -1 when the
        // cell has none and its quarters are drawn separately.
        const int t = FindThreeQuarterStitch(cell.quarters, cell.flosses);
        if (t != -1 && (cell.kind < 17 || cell.kind > 24)) {
            painter_->setPen(GridPen());
            painter_->setBrush(QColor::fromRgb(FlossRgb(cell.flosses[t])));
            const QPoint lt(r.left, r.top), rt(r.right, r.top), lb(r.left, r.bottom), rb(r.right, r.bottom);
            // Row t lists the triangle's corners, with 0 to 3 standing for lt, rt, lb and rb and
            // the right angle at corner t. For t = 0 that is lb, lt, rt, the half of the cell
            // above the diagonal from lb to rt.
            static constexpr int kCorners[4][3] = {{2, 0, 1}, {0, 1, 3}, {0, 2, 3}, {2, 3, 1}};
            const QPoint corners[4] = {lt, rt, lb, rb};
            platform::GdiPolygon(*painter_, QPolygon({corners[kCorners[t][0]], corners[kCorners[t][1]],
                                                      corners[kCorners[t][2]]}));
            const EdgeRect q = QuarterRect(r, t);
            DrawQuarterDiagonal(cell.kind, *painter_, q, t);
            if (quarterText_)
                quarterText_->Draw(*surface_, q, cell.flosses[t]);
            return;
        }
        for (int q = 0; q < 4; ++q) {
            if (!cell.quarters[q])
                continue;
            const QRgb floss = FlossRgb(cell.flosses[q]);
            const EdgeRect qr = QuarterRect(r, q);
            // The cell's grey outline stays on the left and top.
            surface_->Rectangle(
                {qr.left + (q % 2 == 0 ? 1 : 0), qr.top + (q < 2 ? 1 : 0), qr.right, qr.bottom}, floss,
                floss);
            DrawQuarterDiagonal(cell.kind, *painter_, qr, q);
            if (quarterText_)
                quarterText_->Draw(*surface_, qr, cell.flosses[q]);
        }
    }

    void DrawWhole(const CellInfo &cell, const EdgeRect &r) {
        surface_->Rectangle({r.left, r.top, r.right + 1, r.bottom + 1}, kGrid,
                            cell.empty ? kWhite : FlossRgb(cell.flosses[0]));
        // Kinds 1 to 16 get the dotted lines; of the rest, DrawStitchKindMark draws only 17 and 20
        // to 24. The text comes last so that it lies over the marks.
        if (cell.kind == 0 || cell.kind >= 17)
            DrawStitchKindMark(cell.kind, *painter_, r);
        else
            DrawHalfStitchLines(cell.kind, *painter_, r);
        if (cellText_ && !cell.empty)
            cellText_->Draw(*surface_, r, cell.flosses[0]);
    }

    static constexpr QRgb kWhite = 0xFFFFFFFFu;
    const QRgb kGrid = kGridGrey.rgb();
    const CLacewyn40Doc &doc_;
    QPainter *painter_;
    platform::GdiSurface *surface_;
    platform::GdiSurface ownSurface_;
    TextStamps *cellText_;
    TextStamps *quarterText_;
};

} // namespace

void DrawColorBlocks(const ChartPaint &paint, bool withSymbols) {
    CellReader reader(paint.doc);
    if (!reader.Valid())
        return;
    QPainter &painter = paint.painter;
    const VisibleRange range = ComputeVisibleRange(paint.view, paint.clip, reader.Columns(), reader.Rows());
    const CellFonts fonts = MakeCellFonts(range.cw, range.ch, *painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    TextStamps cellText(paint.doc, fonts.cell, false);
    TextStamps quarterText(paint.doc, fonts.small, false);
    BlockCells cells(paint.doc, painter, withSymbols ? &cellText : nullptr,
                     withSymbols ? &quarterText : nullptr);
    // Cell images with symbols differ from those without, so the mode goes along when they are
    // looked up.
    const int mode = withSymbols ? DISPLAY_BLOCKS_SYMBOLS : DISPLAY_BLOCKS;
    CellImages images(paint.doc, mode, range, fonts, cells.Surface());
    if (images.Enabled())
        StampVisibleCells(
            reader, range, cells.Surface(), [&](const CellInfo &cell) -> const platform::GdiStamp & {
                return images.Get(
                    cell, [&](QPainter &cellPainter, platform::GdiSurface &cellSurface, const EdgeRect &at) {
                        cells.DrawOn(cellPainter, cellSurface, cell, at);
                    });
            });
    else
        ForEachVisibleCell(reader, range,
                           [&](const CellInfo &cell, const EdgeRect &r) { cells.Draw(cell, r); });
    // Ends the pen, brush and antialiasing changes made for the cells before the overlays draw.
    painter.restore();
    DrawSelectionOutline(paint, range.CanvasRect());
    DrawBackStitches(paint);
    DrawFrenchKnots(paint, withSymbols ? DISPLAY_BLOCKS_SYMBOLS : DISPLAY_BLOCKS, &fonts.small);
}

void DrawColorBlocksInRect(CLacewyn40Doc &doc, QPainter &painter, const QRect &rect) {
    CellReader reader(doc);
    // The sizes are divisors below, so an empty chart has to leave here.
    if (!reader.Valid() || reader.Columns() <= 0 || reader.Rows() <= 0)
        return;
    VisibleRange range;
    range.x1 = reader.Columns();
    range.y1 = reader.Rows();
    // Whole pixels per cell, the remainder split evenly: 100 columns in 250 pixels get 2 each and
    // a left margin of 25. With more columns than pixels the cell stays at 1 and the chart
    // overhangs both sides; 300 columns in 200 pixels start at -50.
    range.cw = std::max(1, rect.width() / range.x1);
    range.ch = std::max(1, rect.height() / range.y1);
    range.left = rect.left() + (rect.width() - range.x1 * range.cw) / 2;
    range.top = rect.top() + (rect.height() - range.y1 * range.ch) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    BlockCells cells(doc, painter, nullptr, nullptr);
    ForEachVisibleCell(reader, range, [&](const CellInfo &cell, const EdgeRect &r) { cells.Draw(cell, r); });
    painter.restore();
    DrawBackStitchesInRect(doc, painter, QPoint(range.left, range.top), range.cw, range.ch);
}

} // namespace lacewyn
