#pragma once
// The pattern view as the editing tools need it: its geometry for every conversion between
// client points and cells, the overlay it draws last, repaint requests, mouse capture, cursor and
// the selection tool's state. The program's view implements it; tests fake it.
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/render/tools/tool_overlay.h>
#include <lacewyn/render/view_geometry.h>

#include <QRect>
#include <QRegion>

namespace lacewyn {

class ToolView : public DocumentView {
public:
    virtual ViewGeometry Geometry() const = 0;
    virtual ToolOverlay &Overlay() = 0;
    // Schedules a repaint of a client rectangle; RepaintNow paints it before answering.
    virtual void InvalidateClient(const QRect &rect) = 0;
    virtual void RepaintNow(const QRect &rect) = 0;
    virtual void InvalidateAll() = 0;
    virtual void CaptureMouse() = 0;
    virtual void ReleaseMouse() = 0;
    virtual bool HoldsMouse() const = 0;
    // Cursor resource id of the edit tools (0: the view's own cursor).
    virtual void SetToolCursor(int cursorId) = 0;
    // Whether the selection tool takes the mouse (a selection shape is chosen).
    virtual bool SelectionShapeChosen() const = 0;
    virtual QPoint ClientToGlobal(QPoint client) const = 0;
    // Called after every handled tool move.
    virtual void OnToolDrag() {}

    QPoint ClientToCellCorner(QPoint client) const { return Geometry().ClientToCellCorner(client); }
    QPoint ClientToHalfCell(QPoint client) const { return Geometry().ClientToHalfCell(client); }
    QPoint CellToClient(int column, int row) const { return Geometry().CellToClient(column, row); }
    void InvalidateRegion(const QRegion &region) {
        for (const QRect &rect : region)
            InvalidateClient(rect);
    }
    // Chart cells (rows from the bottom, QRect of cells) to the client rectangle they cover.
    QRect CellsToClient(const QRect &cells) const;
};

} // namespace lacewyn
