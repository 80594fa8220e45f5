#pragma once
// The pattern view: shows the document's canvas at a zoom, scrolls it, converts client points
// to cells and pixels, hands mouse input to the editing tool, then the selection tool, and
// otherwise pans. Printing is added by the print driver; this is the screen half.
#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/render/chart_paint.h>
#include <lacewyn/render/tools/tool_view.h>
#include <lacewyn/render/view_geometry.h>
#include <lacewyn/view/korvane_scroll_view.h>
#include <lacewyn/view/view_services.h>

#include <QImage>
#include <QRegion>

namespace lacewyn {

class CLacewyn40Doc;

struct ViewServices {
    ViewTools *tools = nullptr;
    ViewSelection *selection = nullptr;
    ViewFrame *frame = nullptr;
    PictureDisplay *pictures = nullptr;
};

class CLacewyn40View : public CKorvaneScrollView, public ToolView {
public:
    CLacewyn40View(CLacewyn40Doc &doc, ViewServices services, QWidget *parent = nullptr);

    CLacewyn40Doc &GetDocument() const { return m_doc; }
    // The geometry for the document's current state and the own scroll position.
    ViewGeometry Geometry() const override;

    // DocumentView.
    QPoint ClientToCell(QPoint client) const override { return Geometry().ClientToCell(client); }
    QPoint ClientToCellQuadrant(QPoint client, int *quarter) const override {
        return Geometry().ClientToCellQuadrant(client, quarter);
    }
    void GetZoom(int *numerator, int *denominator) const override;

    // ToolView: the editing tools' overlay, repaints, capture and cursor.
    ToolOverlay &Overlay() override { return m_overlay; }
    void InvalidateClient(const QRect &rect) override;
    void RepaintNow(const QRect &rect) override;
    void InvalidateAll() override;
    void CaptureMouse() override { m_bCapture = true; }
    void ReleaseMouse() override { m_bCapture = false; }
    bool HoldsMouse() const override { return m_bCapture; }
    void SetToolCursor(int cursorId) override;
    bool SelectionShapeChosen() const override;
    QPoint ClientToGlobal(QPoint client) const override;

    // Zoom commands.
    void ZoomIn();
    void ZoomOut();
    void ActualSize();
    void InitialZoom();
    void FitInWindow();
    void ApplyZoom();

    // The view's commands: "Rulers" toggles RULERS/SHOW; the units commands set RULERS/UNITS
    // (0 centimetres, 1 inches, 2 stitches or pixels) and, for the first two, the dialogs'
    // preferred unit too. The zoom and ruler commands are enabled while there is something to show.
    void OnViewRulers();
    void OnRulerUnits(int units);
    bool HasContent() const;

    // Rulers and scroll sizes.
    void UpdateScrollSizes();
    void UpdateRulers();
    void SetRulerUnits(int units);
    double RulerScale() const;
    // Every change of the document: rulers, scroll sizes, then a repaint.
    void OnUpdate();
    // A document newly shown in the frame: OnUpdate, the frame maximised, then the initial zoom.
    void OnInitialUpdate();
    bool OnScrollBy(int dx, int dy, bool doScroll) override;

    // The tile of the skinned background; a null image gives the standard look's plain face.
    void SetBackgroundTile(const QImage &tile) { m_tile = tile; }
    bool IsPanning() const { return m_bPanning; }
    bool HasCapture() const { return m_bCapture; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    // The scroll base may move the position (a centred canvas): the rulers follow.
    void resizeEvent(QResizeEvent *event) override;
    void OnBarScrolled() override;

private:
    void EraseBackground(QPainter &painter, const QRect &clip);
    // The background and the chart of a client area, as the view shows them without overlay.
    void RenderContent(QPainter &painter, const QRect &clip);
    // While a rubber band or selection figure shows, paints render into a copy of the view kept
    // between them; nothing under the figure changes, so they blit from that copy instead of rendering.
    void RenderIntoCache(const QRegion &region);
    void Pan(QPoint point);
    void SetCursorForPoint();
    // Hands the rulers the scroll position, when they are shown.
    void FollowScrollWithRulers();
    QRect CanvasClientRect() const;

    CLacewyn40Doc &m_doc;
    ViewServices m_services;
    int m_nZoomNum = 1000;
    int m_nZoomDen = 1000;
    QPoint m_savedScroll{0, 0};
    QPoint m_panStart{0, 0};
    bool m_bPanning = false;
    QPoint m_panScrollStart{0, 0};
    bool m_bCapture = false;
    QImage m_tile;
    ToolOverlay m_overlay;
    QImage m_cache;
    QRegion m_cacheValid;
    QPoint m_cacheScroll{0, 0};
};

// Mouse flags of an event, by the event translator's rule (MK_LBUTTON 1, MK_RBUTTON 2, MK_SHIFT 4,
// MK_CONTROL 8, MK_MBUTTON 16).
unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);

} // namespace lacewyn
