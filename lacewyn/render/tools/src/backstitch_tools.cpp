// Back stitches: the drag's stitch, the short-backstitch run and the back-stitch eraser.
#include <lacewyn/render/tools/chart_tools.h>

#include "tool_support.h"

#include <lacewyn/render/tools/edit_tool.h>

namespace lacewyn {

namespace {

// Corners are tested here, not cells, so the far edges count: a grid 10 cells wide has corners 0
// to 10.
bool OnLayerGrid(const CLayer &layer, QPoint point) {
    return point.x() >= 0 && point.y() >= 0 && point.x() <= layer.GridWidth() &&
           point.y() <= layer.GridHeight();
}

} // namespace

// Answers false with nothing changed when the layer has no grid or either end lies off it. It
// takes no undo snapshot, so a caller must push one first.
bool ChartTools::AddBackStitch(QPoint fromCorner, QPoint toCorner, int thickness, ToolView &view) {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->first)
        return false;
    const QPoint a = layer->ChartToLayerCell(fromCorner);
    const QPoint b = layer->ChartToLayerCell(toCorner);
    if (!OnLayerGrid(*layer, a) || !OnLayerGrid(*layer, b))
        return false;
    const int height = layer->GridHeight();
    // The row is turned over within the layer: on a grid 20 high, corner row 5 is stored as 15.
    layer->backStitches.AddUnique(std::make_unique<CBackStitch>(a.x(), height - a.y(), b.x(), height - b.y(),
                                                                m_doc.Params().currentFloss, thickness,
                                                                &m_doc.m_params.flosses));
    // The area comes from the chart corners, not from a and b, because recomposing works in chart
    // cells and the layer may be offset.
    RecomposeCells(CellSpan(fromCorner, toCorner), m_doc.Params().penWidth + 3, view);
    return true;
}

void ChartTools::CommitBackStitch(ToolView &view, int thickness) {
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    const QPoint a = view.ClientToCellCorner(m_drag.anchor);
    const QPoint b = view.ClientToCellCorner(m_drag.end);
    // Both ends on one corner would make a stitch of no length, so none is added.
    if (a != b)
        AddBackStitch(a, b, thickness, view);
}

void ChartTools::ShortBackStitchStep(QPoint point, ToolView &view) {
    const QPoint a = view.ClientToCellCorner(m_drag.runLast);
    const QPoint b = view.ClientToCellCorner(point);
    const CLayer *layer = m_doc.GetCurrentLayer();
    if (a == b || !layer || !OnLayerGrid(*layer, layer->ChartToLayerCell(a)) ||
        !OnLayerGrid(*layer, layer->ChartToLayerCell(b)))
        return;
    // Reached only for an accepted point. A rejected one leaves runLast alone, so the next segment
    // still starts where the run last stood.
    m_drag.runLast = point;
    // One snapshot for the whole run, taken before its first segment.
    if (!m_drag.runStarted) {
        m_doc.PushUndo();
        m_drag.runStarted = true;
    }
    m_doc.m_bChartEdited = 1;
    AddBackStitch(a, b, m_doc.m_nTool == TOOL_SHORT_DOUBLE_BACKSTITCH ? 2 : 1, view);
}

void ChartTools::EraseBackStitchAt(QPoint point, ToolView &view) {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer)
        return;
    const QPoint cell = view.ClientToCell(point);
    int whichEnd = 0;
    // A stitch with an end in the cell wins over one that merely passes through it; the hit test
    // runs only when no end is found.
    int index = layer->FindBackStitchEnd(cell.x(), cell.y(), &whichEnd);
    if (index < 0)
        index = layer->HitTestBackStitch(cell);
    if (index < 0)
        return;
    // Pushed only once a stitch is found, so a click on nothing leaves no undo step.
    // DeleteBackStitch pushes none itself.
    m_doc.PushUndo();
    DeleteBackStitch(*layer, index, view);
}

void ChartTools::DeleteBackStitch(CLayer &layer, int index, ToolView &view) {
    if (index < 0 || index >= layer.backStitches.GetSize())
        return;
    layer.backStitches.RemoveAt(index);
    m_doc.m_bChartEdited = 1;
    // No cell changed: only the back stitches are gathered again.
    m_doc.RebuildStitchImageIn(QRect());
    view.InvalidateAll();
}

} // namespace lacewyn
