/*
 * Picks the renderer for the document's display mode and draws what lies over the cells: back
 * stitches, French knots, the selection outline and the current layer's frame. Draw adds the layer
 * frame last, while the chart renderers call the other overlays themselves once their cells are
 * down. The painter works in canvas coordinates, so client positions get the scroll added first.
 * Stitches and knots are drawn from copies, which keeps a replaced floss index out of the
 * document.
 */
#include "chart_cells.h"

#include <kvfrg/frg_bound.h>

#include <QPainter>
#include <QRegion>

namespace lacewyn {

using namespace chart;

namespace {

// A floss the list does not hold is drawn black, like an element without one.
int KnownFloss(const FlossArray *flosses, int floss) {
    return flosses && floss >= 0 && floss < static_cast<int>(flosses->size()) ? floss : -1;
}

} // namespace

void DrawBackStitches(const ChartPaint &paint) {
    DrawBackStitchesInRect(paint.doc, paint.painter, QPoint(0, 0), paint.view.CellWidth(),
                           paint.view.CellHeight());
}

// The origin is the canvas point of the chart's top left corner; DrawColorBlocksInRect passes the
// corner of its centred chart, a normal paint (0, 0).
void DrawBackStitchesInRect(CLacewyn40Doc &doc, QPainter &painter, QPoint origin, int cellWidth,
                            int cellHeight) {
    for (const auto &stitch : doc.m_backStitches) {
        CBackStitch drawn = *stitch;
        drawn.floss = KnownFloss(drawn.flosses, drawn.floss);
        drawn.Draw(painter, cellWidth, cellHeight, -origin.x(), -origin.y(), 0, 0);
    }
}

void DrawFrenchKnots(const ChartPaint &paint, int mode, const QFont *font) {
    const int cw = paint.view.CellWidth(), ch = paint.view.CellHeight();
    // Declared outside the branch because font may point at it until the last knot is drawn.
    QFont own;
    if (!font && (mode == DISPLAY_SYMBOLS || mode == DISPLAY_BLOCKS_SYMBOLS)) {
        own = MakeKnotFont(cw, ch, *paint.painter.device());
        font = &own;
    }
    paint.painter.save();
    // The knots' clip test reads the painter's clip; a paint of part of the window sets it.
    paint.painter.setClipRect(paint.clip.translated(paint.view.scroll), Qt::IntersectClip);
    for (const auto &knot : paint.doc.m_frenchKnots) {
        CFrenchKnot drawn = *knot;
        drawn.floss = KnownFloss(drawn.flosses, drawn.floss);
        drawn.Draw(paint.painter, cw, ch, 0, 0, mode, font, 0, 0);
    }
    paint.painter.restore();
}

void DrawSelectionOutline(const ChartPaint &paint, const QRect &canvasRect) {
    if (!paint.doc.m_selection || !paint.doc.StitchImage())
        return;
    const int columns = paint.doc.StitchImage()->GetW(), rows = paint.doc.StitchImage()->GetH();
    // Only the size of this rectangle is used, so the scroll in it cancels out.
    const EdgeRect chart = paint.view.CellRectToClient({0, 0, columns, rows}).Normalized();
    const int w = chart.right - chart.left, h = chart.bottom - chart.top;
    if (w <= 0 || h <= 0)
        return;
    // The first rectangle runs from h down to 0 because rows count from the bottom: pixel h pairs
    // with row 0 and pixel 0 with the top edge of the last row.
    FRGBOUND bound{KVXFORM(RECT{0, h, w, 0}, RECT{0, 0, columns, rows}),
                   RECT{0, 0, columns, rows},
                   paint.doc.m_selection,
                   4,
                   0,
                   nullptr};
    const QRegion region(canvasRect);
    PaintFrgBound(&bound, &paint.painter, &region, paint.window);
    // The bound is local, so its private data has to be released here, after the paint that uses
    // it.
    FreeFrgBoundPrivateData(&bound);
}

void DrawLayerFrame(const ChartPaint &paint) {
    const CLayer *layer = paint.doc.GetCurrentLayer();
    if (!layer || !layer->visible || paint.doc.GetLayerCount() == 0 ||
        layer == paint.doc.Layers().front().get())
        return;
    const QRect cells = layer->GetRect();
    // Left plus width gives the exclusive edge; QRect::right() would be one cell short.
    const EdgeRect client = paint.view
                                .CellRectToClient({cells.left(), cells.top(), cells.left() + cells.width(),
                                                   cells.top() + cells.height()})
                                .Normalized();
    const int l = client.left + paint.view.scroll.x(), t = client.top + paint.view.scroll.y();
    const int r = client.right + paint.view.scroll.x(), b = client.bottom + paint.view.scroll.y();
    // A 4-pixel pen centred on the rectangle's edges, each pixel inverted once.
    const QRect outer(QPoint(l - 2, t - 2), QPoint(r, b));
    // QRect includes both corner points: with l = 100 and r = 200 the outer spans 98 to 200 and
    // the inner 102 to 196, leaving bands of 4 pixels. Under 6 pixels wide or high there is no
    // inner part and the whole outer rectangle is inverted.
    const QRect inner(QPoint(l + 2, t + 2), QPoint(r - 4, b - 4));
    QRegion ring = QRegion(outer);
    if (inner.isValid())
        ring -= QRegion(inner);
    QPainter &painter = paint.painter;
    painter.save();
    // This mode inverts what is already there, so the fill colour has no effect and the frame must
    // come after the chart.
    painter.setCompositionMode(QPainter::RasterOp_NotDestination);
    for (const QRect &part : ring)
        painter.fillRect(part, Qt::black);
    painter.restore();
}

void Draw(const ChartPaint &paint) {
    CLacewyn40Doc &doc = paint.doc;
    if (doc.m_bPictureEditing) {
        if (paint.pictures)
            paint.pictures->DrawPictureEditing(paint);
        return;
    }
    // Without a stitch image there are no cells to draw, so the picture is shown whatever the
    // mode.
    switch (doc.StitchImage() ? doc.m_nDisplayMode : DISPLAY_PICTURE) {
    case DISPLAY_PICTURE:
        if (paint.pictures)
            paint.pictures->DrawInitialPicture(paint);
        break;
    case DISPLAY_SYMBOLS:
        DrawSymbolChart(paint);
        break;
    case DISPLAY_STITCHES:
        DrawStitchPattern(paint);
        break;
    case DISPLAY_BLOCKS:
        DrawColorBlocks(paint, false);
        break;
    case DISPLAY_BLOCKS_SYMBOLS:
        DrawColorBlocks(paint, true);
        break;
    default:
        break;
    }
    DrawLayerFrame(paint);
}

} // namespace lacewyn
