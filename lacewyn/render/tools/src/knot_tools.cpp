// French knots: the knot tool and the knot eraser.
#include <lacewyn/render/tools/chart_tools.h>

#include "tool_support.h"

namespace lacewyn {

namespace {

// The cells on each side of the grid point nearest to a client point.
QRect CellsAroundCorner(const ToolView &view, QPoint client) {
    const QPoint corner = view.ClientToCellCorner(client);
    return QRect(corner.x() - 1, corner.y() - 1, 2, 2);
}

} // namespace

void ChartTools::AddKnotAt(int x, int y, ToolView &view) {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->first || !m_doc.StitchImage())
        return;
    const QPoint client(x, y);
    const QPoint at = layer->ChartToLayerHalfCell(view.ClientToHalfCell(client), m_doc.StitchImage()->GetH());
    if (at.x() < 0 || at.y() < 0 || at.x() > 2 * layer->GridWidth() || at.y() > 2 * layer->GridHeight())
        return;
    // A knot where one lies only takes the new floss.
    layer->knots.AddKnot(std::make_unique<CFrenchKnot>(at.x(), at.y(), m_doc.Params().currentFloss, 1,
                                                       &m_doc.m_params.flosses));
    m_doc.m_bChartEdited = 1;
    const QRect cells = CellsAroundCorner(view, client);
    m_doc.ComposeLayersInRect(cells);
    // The knot shows at once, before the next mouse message.
    view.RepaintNow(view.CellsToClient(cells));
}

void ChartTools::EraseKnotAt(QPoint point, ToolView &view) {
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !m_doc.StitchImage())
        return;
    const int index = layer->FindKnotAt(
        point, [&view](QPoint client) { return view.ClientToHalfCell(client); }, m_doc.StitchImage()->GetH());
    if (index < 0)
        return;
    m_doc.PushUndo();
    DeleteKnot(*layer, index, point.x(), point.y(), view);
}

void ChartTools::DeleteKnot(CLayer &layer, int index, int x, int y, ToolView &view) {
    if (index < 0 || index >= layer.knots.GetSize())
        return;
    layer.knots.RemoveAt(index);
    m_doc.m_bChartEdited = 1;
    // No cell changed: only the knots are gathered again.
    m_doc.RebuildStitchImageIn(QRect());
    view.RepaintNow(view.CellsToClient(CellsAroundCorner(view, QPoint(x, y))));
}

} // namespace lacewyn
