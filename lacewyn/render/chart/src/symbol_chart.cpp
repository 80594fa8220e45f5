/*
 * Draws the chart as black symbols on white cells with grey grid lines and stitch marks.
 * DrawSymbolCell paints one cell and serves both routes: into a cell image that is stamped for
 * each cell of that look, or directly onto the target when images are not enabled. Text comes from
 * two sets of stamps, one sized for whole cells and one for quarters. The overlays follow after
 * the painter's state is restored.
 */
#include "chart_cells.h"

#include <lacewyn/document/doc/chart_drawing.h>
#include <platform/gdi/gdi.h>
#include <platform/gdi/gdi_surface.h>

#include <QPainter>

namespace lacewyn {

using namespace chart;

namespace {

// One cell of the symbol chart in rectangle r.
void DrawSymbolCell(const CellInfo &cell, const EdgeRect &r, QPainter &painter, platform::GdiSurface &surface,
                    TextStamps &cellText, TextStamps &quarterText) {
    // Fills the cell white and outlines it; the extra pixel is the grid line shared with the next
    // cell, so neighbours overlap by one.
    surface.Rectangle({r.left, r.top, r.right + 1, r.bottom + 1}, kGridGrey.rgb(), qRgb(255, 255, 255));
    if (cell.IsPartCell()) {
        const int t = FindThreeQuarterStitch(cell.quarters, cell.flosses);
        if (t != -1 && (cell.kind < 17 || cell.kind > 24)) {
            const EdgeRect q = QuarterRect(r, t);
            // The mark goes before the symbol: these text images are opaque and would be cut by a
            // line drawn over them.
            DrawQuarterDiagonal(cell.kind, painter, q, t);
            quarterText.Draw(surface, q, cell.flosses[t]);
            // This pen stays set on the painter; DrawSymbolChart's restore or the end of the cell
            // image's painter undoes it.
            painter.setPen(ThinPen(kDiagonalGrey));
            // The line is the cell diagonal that misses corner t, the long side of the
            // three-quarter stitch. For t = 0, top left, it runs from bottom left to top right.
            if (t == 1 || t == 2)
                platform::GdiLine(painter, {r.left, r.top}, {r.right, r.bottom});
            else
                platform::GdiLine(painter, {r.left, r.bottom}, {r.right, r.top});
            return;
        }
        for (int q = 0; q < 4; ++q) {
            if (!cell.quarters[q])
                continue;
            const EdgeRect qr = QuarterRect(r, q);
            DrawQuarterDiagonal(cell.kind, painter, qr, q);
            quarterText.Draw(surface, qr, cell.flosses[q]);
        }
        return;
    }
    if (cell.kind == 0 || cell.kind >= 17)
        DrawStitchKindMark(cell.kind, painter, r);
    else
        DrawHalfStitchLines(cell.kind, painter, r);
    if (!cell.empty)
        cellText.Draw(surface, r, cell.flosses[0]);
}

} // namespace

void DrawSymbolChart(const ChartPaint &paint) {
    CellReader reader(paint.doc);
    if (!reader.Valid())
        return;
    QPainter &painter = paint.painter;
    const VisibleRange range = ComputeVisibleRange(paint.view, paint.clip, reader.Columns(), reader.Rows());
    // Sized for the target device, also for text that is first drawn into a cell image.
    const CellFonts fonts = MakeCellFonts(range.cw, range.ch, *painter.device());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    // Opaque stamps suit this chart because its cells are white; the colour blocks use transparent
    // ones.
    TextStamps cellText(paint.doc, fonts.cell, true);
    TextStamps quarterText(paint.doc, fonts.small, true);
    platform::GdiSurface surface(painter);
    CellImages images(paint.doc, DISPLAY_SYMBOLS, range, fonts, surface);
    if (images.Enabled())
        StampVisibleCells(reader, range, surface, [&](const CellInfo &cell) -> const platform::GdiStamp & {
            return images.Get(
                cell, [&](QPainter &cellPainter, platform::GdiSurface &cellSurface, const EdgeRect &at) {
                    DrawSymbolCell(cell, at, cellPainter, cellSurface, cellText, quarterText);
                });
        });
    else
        ForEachVisibleCell(reader, range, [&](const CellInfo &cell, const EdgeRect &r) {
            DrawSymbolCell(cell, r, painter, surface, cellText, quarterText);
        });
    painter.restore();
    DrawSelectionOutline(paint, range.CanvasRect());
    DrawBackStitches(paint);
    DrawFrenchKnots(paint, DISPLAY_SYMBOLS, &fonts.small);
}

} // namespace lacewyn
