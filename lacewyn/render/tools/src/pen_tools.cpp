// The pen and the eraser at a point and along a stroke.
#include <lacewyn/render/tools/chart_tools.h>

#include "tool_support.h"

#include <lacewyn/document/doc/chart_drawing.h>

#include <algorithm>

namespace lacewyn {

namespace {

// The pen's w x w block of chart cells around a cell, in the layer's cells (right and top
// exclusive); widen makes an empty direction one cell wide, as a reduced layer needs for the pen.
QRect LayerBlock(const CLayer &layer, QPoint cell, int width, bool widen) {
    const int half = width / 2;
    const QPoint a = layer.ChartToLayerCell(QPoint(cell.x() - half, cell.y() - half));
    QPoint b = layer.ChartToLayerCell(QPoint(cell.x() - half + width, cell.y() - half + width));
    if (widen) {
        b.rx() = std::max(b.x(), a.x() + 1);
        b.ry() = std::max(b.y(), a.y() + 1);
    }
    return QRect(a.x(), a.y(), b.x() - a.x(), b.y() - a.y());
}

QRect GridCells(const CLayer &layer) {
    return QRect(0, 0, layer.GridWidth(), layer.GridHeight());
}

void PaintSquareBlock(CLacewyn40Doc &doc, const CLayer &layer, QPoint cell) {
    const QRect block = LayerBlock(layer, cell, doc.Params().penWidth, true) & GridCells(layer);
    const auto floss = static_cast<uint8_t>(doc.Params().currentFloss);
    const int kind = doc.Params().drawStitch;
    for (int y = block.top(); y <= block.bottom(); ++y)
        for (int x = block.left(); x <= block.right(); ++x) {
            uint8_t *first = doc.m_pLayerPix->GetAccessToRow(y) + 3 * x;
            if (CanMergeStitch(first[1], static_cast<uint8_t>(kind), doc.m_bBrushOverwrite)) {
                MergeStitchIntoCell(first, doc.m_pLayerPix2->GetAccessToRow(y) + 3 * x, kind, floss);
            } else {
                first[0] = floss;
                first[1] = static_cast<uint8_t>(kind << 1);
                first[2] = 0;
            }
        }
}

// The pen's footprint at a chart cell. The round pen paints what a shape stroke paints there, so
// a click and a stroke leave the same mark.
void PenAtCell(CLacewyn40Doc &doc, const CLayer &layer, QPoint cell) {
    if (doc.Params().penShape != 0)
        StampBrushCallback(cell.x(), cell.y(), &doc);
    else
        PaintSquareBlock(doc, layer, cell);
}

void EraseAtCell(CLacewyn40Doc &doc, const CLayer &layer, QPoint cell) {
    const int width = doc.Params().penWidth;
    const QRect block = LayerBlock(layer, cell, width, false);
    const QPoint centre = layer.ChartToLayerCell(cell);
    const int reach = std::max(1, (width * width + 1) / 4);
    const bool round = doc.Params().penShape != 0;
    const QRect cells = block & GridCells(layer);
    for (int y = cells.top(); y <= cells.bottom(); ++y)
        for (int x = cells.left(); x <= cells.right(); ++x) {
            const int dx = x - centre.x(), dy = y - centre.y();
            if (round && dx * dx + dy * dy >= reach)
                continue;
            uint8_t *first = doc.m_pLayerPix->GetAccessToRow(y) + 3 * x;
            first[0] = 0;
            first[1] = kEmptyBit;
            first[2] = 0;
        }
}

struct StrokeWalk {
    CLacewyn40Doc *doc;
    const CLayer *layer;
    bool erase;
    QRect chart;
    QRect touched;
    // The stroke's previous cell, already painted.
    bool skipNext = false;
};

void StrokeVisit(int x, int y, void *data) {
    auto &walk = *static_cast<StrokeWalk *>(data);
    const QPoint cell(x, y);
    if (walk.skipNext) {
        walk.skipNext = false;
        return;
    }
    if (!walk.chart.contains(cell))
        return;
    if (walk.erase)
        EraseAtCell(*walk.doc, *walk.layer, cell);
    else
        PenAtCell(*walk.doc, *walk.layer, cell);
    walk.touched |= QRect(cell, QSize(1, 1));
}

} // namespace

void ChartTools::RecomposeCells(QRect cells, int margin, ToolView &view) {
    cells.adjust(-margin, -margin, margin, margin);
    m_doc.ComposeLayersInRect(cells);
    view.InvalidateClient(view.CellsToClient(cells));
}

void ChartTools::PenStrokeAt(int x, int y, ToolView &view) {
    m_drag.stroking = false;
    BeginStroke(QPoint(x, y), view, false);
    m_drag.stroking = false;
}

void ChartTools::EraseAt(int x, int y, ToolView &view) {
    m_drag.stroking = false;
    BeginStroke(QPoint(x, y), view, true);
    m_drag.stroking = false;
}

void ChartTools::BeginStroke(QPoint point, ToolView &view, bool erase) {
    m_drag.stroking = false;
    StrokeTo(point, view, erase);
}

void ChartTools::StrokeTo(QPoint point, ToolView &view, bool erase) {
    const QPoint cell = view.ClientToCell(point);
    const bool first = !m_drag.stroking;
    const QPoint from = first ? cell : m_drag.strokeCell;
    m_drag.stroking = true;
    m_drag.strokeCell = cell;
    if (!first && from == cell)
        return;
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->first || !layer->second)
        return;
    StrokeWalk walk{&m_doc, layer, erase, m_doc.ChartRect(), QRect()};
    {
        BrushAccess access(m_doc, *layer);
        // Positions Qt merged away are joined with the line walk; the first one is painted alone.
        if (first) {
            StrokeVisit(cell.x(), cell.y(), &walk);
        } else {
            walk.skipNext = true;
            WalkLine(from.x(), from.y(), cell.x(), cell.y(), true, StrokeVisit, &walk);
        }
    }
    if (!walk.touched.isEmpty())
        RecomposeCells(walk.touched, m_doc.Params().penWidth, view);
}

} // namespace lacewyn
