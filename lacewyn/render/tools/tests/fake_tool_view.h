#pragma once
// A ToolView without a window: a chart of 16-pixel cells at a zoom, scrolled to the origin, that
// records repaint requests and capture.
#include <lacewyn/render/tools/tool_view.h>

namespace lacewyn::testing_support {

class FakeToolView : public ToolView {
public:
    FakeToolView(int columns, int rows) { geometry.documentSize = QSize(columns * 16, rows * 16); }

    ViewGeometry Geometry() const override { return geometry; }
    QPoint ClientToCell(QPoint client) const override { return geometry.ClientToCell(client); }
    QPoint ClientToCellQuadrant(QPoint client, int *quarter) const override {
        return geometry.ClientToCellQuadrant(client, quarter);
    }
    void GetZoom(int *numerator, int *denominator) const override {
        *numerator = geometry.numerator;
        *denominator = geometry.denominator;
    }
    ToolOverlay &Overlay() override { return overlay; }
    void InvalidateClient(const QRect &rect) override { invalidated |= rect; }
    void RepaintNow(const QRect &rect) override { repainted |= rect; }
    void InvalidateAll() override { ++wholeRepaints; }
    void CaptureMouse() override { captured = true; }
    void ReleaseMouse() override { captured = false; }
    bool HoldsMouse() const override { return captured; }
    void SetToolCursor(int id) override { cursor = id; }
    bool SelectionShapeChosen() const override { return selectionOn; }
    QPoint ClientToGlobal(QPoint client) const override { return client; }

    // The client point in the middle of a cell (rows from the bottom).
    QPoint CellCentre(int column, int row) const {
        return geometry.CellToClient(column, row) +
               QPoint(geometry.CellWidth() / 2, -geometry.CellHeight() / 2);
    }

    ViewGeometry geometry;
    ToolOverlay overlay;
    QRect invalidated;
    QRect repainted;
    int wholeRepaints = 0;
    bool captured = false;
    bool selectionOn = false;
    int cursor = 0;
};

} // namespace lacewyn::testing_support
