// Lines, rectangles and ellipses painted with the pen between the drag's two cells, and the
// rubber bands shown while they are dragged.
#include <lacewyn/render/tools/chart_tools.h>

#include "tool_support.h"

#include <lacewyn/document/doc/chart_drawing.h>
#include <lacewyn/render/tools/edit_tool.h>
#include <lacewyn/render/tools/mouse_flags.h>

#include <algorithm>
#include <cstdlib>

namespace lacewyn {

namespace {

// a / n rounded to the nearest integer, halves upward; n > 0.
int RoundedQuotient(int64_t a, int64_t n) {
    // Doubling both sides keeps the half exact for an odd n: 5 / 2 gives floor(12 / 4) = 3, and -5
    // / 2 gives floor(-8 / 4) = -2.
    return FloorDiv(2 * a + n, 2 * n);
}

int Sign(int v) {
    return (v > 0) - (v < 0);
}

} // namespace

void WalkLine(int x1, int y1, int x2, int y2, bool includeEnd, CellVisit visit, void *data) {
    const int dx = x2 - x1, dy = y2 - y1;
    // The longer axis sets the step count, so the walk leaves no gaps: (0,0) to (4,2) visits
    // (0,0), (1,1), (2,1), (3,2) and, with includeEnd, (4,2). When both ends coincide the loop
    // never runs, so nothing is divided by zero and only includeEnd yields a cell.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    for (int i = 0; i < steps; ++i)
        visit(x1 + RoundedQuotient(int64_t{i} * dx, steps), y1 + RoundedQuotient(int64_t{i} * dy, steps),
              data);
    if (includeEnd)
        visit(x2, y2, data);
}

void WalkRectangle(int x1, int y1, int x2, int y2, bool filled, CellVisit visit, void *data) {
    if (filled) {
        const int left = std::min(x1, x2), right = std::max(x1, x2);
        // The rows stop short of the right column and the bottom row; the sides walked below add
        // those cells. Cells on the left and top are visited twice. If both corners are the same
        // cell, nothing is visited at all.
        for (int y = std::min(y1, y2); y < std::max(y1, y2); ++y)
            WalkLine(left, y, right, y, false, visit, data);
    }
    // Each side stops before its end cell, which the next side starts from.
    WalkLine(x1, y1, x2, y1, false, visit, data);
    WalkLine(x2, y1, x2, y2, false, visit, data);
    WalkLine(x2, y2, x1, y2, false, visit, data);
    WalkLine(x1, y2, x1, y1, false, visit, data);
}

void DrawEllipseOutline(int x1, int y1, int x2, int y2, CellVisit visit, void *data) {
    const int my = static_cast<int16_t>(y1 + (y2 - y1 + 1) / 2);
    const int mx = static_cast<int16_t>(x1 + (x2 - x1 + 1) / 2);
    // Each call covers one quadrant, given as start, box corner and end, and starts where the one
    // before ended. The middles join them: y1 = 2 and y2 = 7 give my = 2 + 6 / 2 = 5.
    PlotEllipse(x1, my, x1, y1, mx, y1, visit, data);
    PlotEllipse(mx, y1, x2, y1, x2, my, visit, data);
    PlotEllipse(x2, my, x2, y2, mx, y2, visit, data);
    PlotEllipse(mx, y2, x1, y2, x1, my, visit, data);
}

void WalkEllipse(int x1, int y1, int x2, int y2, bool filled, CellVisit visit, void *data) {
    if (filled) {
        const int xa = std::min(x1, x2), xb = std::max(x1, x2);
        const int ya = std::min(y1, y2), yb = std::max(y1, y2);
        const double a = double(xb - xa) * (xb - xa);
        const double b = double(yb - ya) * (yb - ya);
        for (int i = ya; i < yb; ++i)
            for (int j = xa; j < xb; ++j) {
                // u and v are twice the cell's offset from the centre, which keeps a centre
                // between two cells exact. In a box from 0 to 4 both ways a = b = 16: cell (1,1)
                // gives 64 + 64 < 256 and is filled, (0,1) gives 256 + 64 and is left to the
                // outline.
                const double u = 2.0 * j - xa - xb, v = 2.0 * i - ya - yb;
                if (u * u * b + v * v * a < a * b)
                    visit(j, i, data);
            }
    }
    DrawEllipseOutline(x1, y1, x2, y2, visit, data);
}

namespace {

void LineWalk(int x1, int y1, int x2, int y2, bool, CellVisit visit, void *data) {
    // The end cell belongs to the line too: a click paints one cell, a drag reaches the mouse.
    WalkLine(x1, y1, x2, y2, true, visit, data);
}

} // namespace

void ChartTools::CommitShape(ToolView &view, ShapeWalk walk, bool filled) {
    // The undo state is taken before the walk stamps its first cell.
    m_doc.PushUndo();
    m_doc.m_bChartEdited = 1;
    const QPoint a = view.ClientToCell(m_drag.anchor);
    const QPoint b = view.ClientToCell(m_drag.end);
    CLayer *layer = m_doc.GetCurrentLayer();
    if (!layer || !layer->first || !layer->second)
        return;
    {
        // The inner block ends the brush access before the cells are recomposed.
        BrushAccess access(m_doc, *layer);
        walk(a.x(), a.y(), b.x(), b.y(), filled, StampBrushCallback, &m_doc);
    }
    RecomposeCells(CellSpan(a, b), m_doc.Params().penWidth + 3, view);
}

void ChartTools::CommitLine(ToolView &view) {
    CommitShape(view, LineWalk, false);
}

void ChartTools::CommitRectangle(ToolView &view, bool filled) {
    CommitShape(view, WalkRectangle, filled);
}

void ChartTools::CommitEllipse(ToolView &view, bool filled) {
    CommitShape(view, WalkEllipse, filled);
}

void ChartTools::XorLine(ToolView &view) {
    view.InvalidateRegion(view.Overlay().ToggleBand(BandFigure::Line, m_drag.anchor, m_drag.end));
    // Set even when the toggle took the band away: MouseMove draws a new one straight after, and
    // EndShapeDrag goes on to ClearFeedback.
    m_drag.feedbackDrawn = true;
}

void ChartTools::XorCornerLine(ToolView &view) {
    // Both ends snap to cell corners and are turned back into client points, so the band shows the
    // line between corners and not the raw mouse path.
    const QPoint a = view.ClientToCellCorner(m_drag.anchor);
    const QPoint b = view.ClientToCellCorner(m_drag.end);
    view.InvalidateRegion(view.Overlay().ToggleBand(BandFigure::Line, view.CellToClient(a.x(), a.y()),
                                                    view.CellToClient(b.x(), b.y())));
    m_drag.feedbackDrawn = true;
}

void ChartTools::XorRectangle(ToolView &view) {
    view.InvalidateRegion(view.Overlay().ToggleBand(BandFigure::Rectangle, m_drag.anchor, m_drag.end));
    m_drag.feedbackDrawn = true;
}

void ChartTools::XorEllipse(ToolView &view) {
    view.InvalidateRegion(view.Overlay().ToggleBand(BandFigure::Ellipse, m_drag.anchor, m_drag.end));
    m_drag.feedbackDrawn = true;
}

void ChartTools::XorFrame(ToolView &view, const QRect &client) {
    // QRect's bottomRight is the last pixel inside, so one is added: a client rectangle at x = 10
    // and 5 wide ends at 14, and the frame's right edge is drawn at 15.
    view.InvalidateRegion(view.Overlay().ToggleBand(BandFigure::Rectangle, client.topLeft(),
                                                    client.bottomRight() + QPoint(1, 1)));
    m_drag.feedbackDrawn = true;
}

void ChartTools::DrawBand(ToolView &view) {
    // A second call removes the band only if the tool and both drag points are unchanged;
    // otherwise ToggleBand replaces it with another.
    switch (m_doc.m_nTool) {
    case TOOL_LINE:
        XorLine(view);
        break;
    case TOOL_BACKSTITCH:
    case TOOL_DOUBLE_BACKSTITCH:
        XorCornerLine(view);
        break;
    case TOOL_RECTANGLE:
    case TOOL_FILLED_RECTANGLE:
        XorRectangle(view);
        break;
    default:
        XorEllipse(view);
        break;
    }
}

QPoint ChartTools::SquaredEnd(QPoint point, unsigned flags) const {
    const int tool = m_doc.m_nTool;
    if (!(flags & MK_SHIFT) || tool < TOOL_RECTANGLE || tool > TOOL_FILLED_ELLIPSE)
        return point;
    const int dx = point.x() - m_drag.anchor.x(), dy = point.y() - m_drag.anchor.y();
    // The shorter side wins and each axis keeps its direction: from anchor (10,10), point (40,-5)
    // gives m = 15 and the end (25,-5). A drag straight along one axis gives m = 0, which is the
    // anchor itself.
    const int m = std::min(std::abs(dx), std::abs(dy));
    return m_drag.anchor + QPoint(m * Sign(dx), m * Sign(dy));
}

void ChartTools::EndShapeDrag(QPoint point, unsigned flags, ToolView &view) {
    if (!m_drag.shapeDrag)
        return;
    // The band must go while m_drag.end still holds the point it was drawn to; the squared release
    // point replaces it only afterwards.
    if (m_drag.feedbackDrawn)
        DrawBand(view);
    ClearFeedback(view);
    m_drag.shapeDrag = false;
    view.ReleaseMouse();
    m_drag.end = SquaredEnd(point, flags);
    switch (m_doc.m_nTool) {
    case TOOL_LINE:
        CommitLine(view);
        break;
    case TOOL_RECTANGLE:
    case TOOL_FILLED_RECTANGLE:
        CommitRectangle(view, m_doc.m_nTool == TOOL_FILLED_RECTANGLE);
        break;
    case TOOL_ELLIPSE:
    case TOOL_FILLED_ELLIPSE:
        CommitEllipse(view, m_doc.m_nTool == TOOL_FILLED_ELLIPSE);
        break;
    default:
        CommitBackStitch(view, m_doc.m_nTool == TOOL_DOUBLE_BACKSTITCH ? 2 : 1);
        break;
    }
    m_doc.UpdatePalettes();
}

} // namespace lacewyn
