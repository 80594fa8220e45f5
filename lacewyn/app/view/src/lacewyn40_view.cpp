/*
 * Shows one document in a scrolling window: it turns zoom and scroll position into a ViewGeometry,
 * paints from that, and offers mouse input to the tools, then the selection, then its own panning.
 * The zoom is the fraction m_nZoomNum / m_nZoomDen. The zoom commands store new values and end in
 * ApplyZoom, which lays out the scroll bars, moves them and repaints. Painting goes straight to
 * the window or through m_cache, which is needed when inverted figures lie over the content. The
 * frame, tools and selection services may be null, so they are tested before use.
 */
#include <lacewyn/view/lacewyn40_view.h>

#include "selection_cursors.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/edit_tool.h>

#include <kvxform/kvxform.h>
#include <platform/gdi/gdi_blit.h>

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRegion>
#include <QScrollBar>

#include <algorithm>

namespace lacewyn {

namespace {

// v modulo size, never negative.
int TileOffset(int v, int size) {
    // A plain % gives -5 for v = -110 and size 7; this gives 2. Tiling starts at minus the offset,
    // so a negative offset would start it inside the window and leave a strip bare.
    return FloorMod(v, size);
}

} // namespace

unsigned MouseFlags(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers) {
    return platform::win32::MouseKeyFlags(buttons, modifiers);
}

CLacewyn40View::CLacewyn40View(CLacewyn40Doc &doc, ViewServices services, QWidget *parent)
    : CKorvaneScrollView(parent), m_doc(doc), m_services(services) {
    // Moves with no button held are needed for the ruler marks, the cursor and the polygon's
    // rubber line. Mouse events arrive at the viewport, so the setting is needed there too.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    // Every paint blits its whole region from the cache.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
}

// Takes a snapshot by value: changing the result does nothing to the view until the caller writes
// the fields back, as the zoom commands do.
ViewGeometry CLacewyn40View::Geometry() const {
    ViewGeometry g;
    g.numerator = m_nZoomNum;
    g.denominator = m_nZoomDen;
    g.cellSize = m_doc.GetCellSize();
    g.documentSize = m_doc.GetDocumentSize();
    g.chartMode = !m_doc.m_bPictureEditing && m_doc.m_nDisplayMode != DISPLAY_PICTURE;
    g.scroll = GetScrollPosition();
    g.savedScroll = m_savedScroll;
    return g;
}

void CLacewyn40View::GetZoom(int *numerator, int *denominator) const {
    *numerator = m_nZoomNum;
    *denominator = m_nZoomDen;
}

// The saved scroll is stored even when the step is refused. The numerator is stored after a
// success only, so a refusal leaves zoom and layout alone.
void CLacewyn40View::ZoomIn() {
    ViewGeometry g = Geometry();
    const bool zoomed = g.ZoomIn();
    m_savedScroll = g.savedScroll;
    if (!zoomed) {
        m_doc.Ui().Beep();
        return;
    }
    m_nZoomNum = g.numerator;
    ApplyZoom();
}

void CLacewyn40View::ZoomOut() {
    ViewGeometry g = Geometry();
    g.ZoomOut();
    m_savedScroll = g.savedScroll;
    m_nZoomNum = g.numerator;
    ApplyZoom();
}

// Stores the denominator too, unlike the other commands that work on a geometry: InitialZoom
// leaves 2000 there, and a numerator meant for another denominator would give the wrong scale.
void CLacewyn40View::ActualSize() {
    ViewGeometry g = Geometry();
    g.ActualSize();
    m_savedScroll = g.savedScroll;
    m_nZoomNum = g.numerator;
    m_nZoomDen = g.denominator;
    ApplyZoom();
}

void CLacewyn40View::InitialZoom() {
    m_nZoomNum = 1000;
    m_nZoomDen = 2000;
    ApplyZoom();
}

void CLacewyn40View::FitInWindow() {
    ViewGeometry g = Geometry();
    g.FitInWindow(viewport()->size());
    m_nZoomNum = g.numerator;
    ApplyZoom();
}

// The order matters. A scroll bar limits setValue to its current range, so the ranges for the new
// zoom must be set before the bars move. The second UpdateScrollSizes gives the rulers the
// position reached, which the first one could not know.
void CLacewyn40View::ApplyZoom() {
    m_doc.ScaleCellBitmaps();
    UpdateScrollSizes();
    const QPoint target = Geometry().SavedScrollAtZoom();
    horizontalScrollBar()->setValue(target.x());
    verticalScrollBar()->setValue(target.y());
    UpdateScrollSizes();
    viewport()->update();
    m_doc.RefreshNavigator();
}

void CLacewyn40View::UpdateScrollSizes() {
    const ViewGeometry g = Geometry();
    SetScrollSizes(g.ScrollTotal());
    const QSize total = GetTotalSize();
    if (m_services.frame && App().Options().rulersShow && total.width() && total.height()) {
        m_services.frame->SetRulerFactor(RulerScale());
        m_services.frame->SetRulerOrigin(GetScrollPosition().x(), GetScrollPosition().y());
        m_services.frame->RedrawRulers();
    }
}

// Document pixels per screen pixel, taken across: a width of 1024 at 1000 / 2000 takes 512 on
// screen, giving 1024 / 512 = 2.0.
double CLacewyn40View::RulerScale() const {
    const ViewGeometry g = Geometry();
    const QSize size = g.documentSize;
    RECT screen{}, canvas{};
    if (g.chartMode) {
        const EdgeRect r = g.CellRectToClient({0, 0, g.Columns(), g.Rows()});
        screen = {r.left, r.top, r.right, r.bottom};
        canvas = {0, g.Rows() * g.cellSize.height(), g.Columns() * g.cellSize.width(), 0};
    } else {
        // The product is taken in 64 bits: a numerator of 16000 times a width of 200000 is 3.2
        // billion, beyond an int. The max avoids a division by zero.
        const int64_t w = int64_t{g.numerator} * size.width() / std::max(1, g.denominator);
        const int64_t h = int64_t{g.numerator} * size.height() / std::max(1, g.denominator);
        screen = {0, static_cast<int>(h), static_cast<int>(w), 0};
        canvas = {0, 0, size.width(), size.width()};
    }
    if (screen.right == screen.left)
        return 0.0;
    return KVXFORM(screen, canvas).GetXFactor().geta();
}

void CLacewyn40View::UpdateRulers() {
    const QSize size = m_doc.GetDocumentSize();
    if (!m_services.frame || size.width() == 0 || size.height() == 0)
        return;
    const int show = App().Options().rulersShow;
    m_services.frame->ShowRulers(show != 0);
    if (show)
        SetRulerUnits(App().Options().rulersUnits);
}

// OnRulerUnits comes here directly, so the conditions are tested again. While the rulers are
// hidden nothing is sent; UpdateRulers passes the stored units on when it next shows them.
void CLacewyn40View::SetRulerUnits(int units) {
    const QSize size = m_doc.GetDocumentSize();
    if (!m_services.frame || !App().Options().rulersShow || size.width() == 0 || size.height() == 0)
        return;
    const QPoint scroll = GetScrollPosition();
    m_services.frame->SetRulerMetrics(size.width(), size.height(), m_doc.GetRulerResolution(), units,
                                      RulerScale(), scroll.x(), scroll.y());
    m_services.frame->RedrawRulers();
}

void CLacewyn40View::OnViewRulers() {
    AppOptions &options = App().Options();
    options.rulersShow = options.rulersShow ? 0 : 1;
    UpdateRulers();
}

void CLacewyn40View::OnRulerUnits(int units) {
    AppOptions &options = App().Options();
    if (options.rulersUnits == units)
        return;
    options.rulersUnits = units;
    // Unit 2 applies to the rulers alone; other values become the preferred units as well.
    if (units != 2)
        options.prefUnits = units;
    SetRulerUnits(units);
}

bool CLacewyn40View::HasContent() const {
    return m_doc.m_pPicture || m_doc.m_pStitchImage;
}

void CLacewyn40View::OnUpdate() {
    UpdateRulers();
    UpdateScrollSizes();
    viewport()->update();
}

void CLacewyn40View::OnInitialUpdate() {
    OnUpdate();
    // A view without a parent is its own window() and keeps its size; otherwise the surrounding
    // frame is maximised before the zoom is applied.
    if (QWidget *frame = window(); frame != this)
        frame->showMaximized();
    InitialZoom();
}

void CLacewyn40View::FollowScrollWithRulers() {
    if (m_services.frame && App().Options().rulersShow) {
        m_services.frame->SetRulerOrigin(GetScrollPosition().x(), GetScrollPosition().y());
        m_services.frame->RedrawRulers();
    }
}

bool CLacewyn40View::OnScrollBy(int dx, int dy, bool doScroll) {
    const bool result = CKorvaneScrollView::OnScrollBy(dx, dy, doScroll);
    FollowScrollWithRulers();
    return result;
}

void CLacewyn40View::resizeEvent(QResizeEvent *event) {
    CKorvaneScrollView::resizeEvent(event);
    FollowScrollWithRulers();
}

void CLacewyn40View::OnBarScrolled() {
    m_doc.RefreshNavigator();
}

QRect CLacewyn40View::CanvasClientRect() const {
    const ViewGeometry g = Geometry();
    EdgeRect r;
    if (g.chartMode && m_doc.m_pStitchImage)
        r = g.CellRectToClient({0, 0, g.Columns(), g.Rows()});
    else
        r = g.ImageRectToClient({0, 0, g.documentSize.width(), g.documentSize.height()});
    // The edges are half open while QRect's corner constructor counts the last pixel, hence the -
    // 1: edges 0 and 192 give 0 to 191, a width of 192. Without normalizing first, swapped edges
    // would make the - 1 go the wrong way.
    r = r.Normalized();
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

void CLacewyn40View::EraseBackground(QPainter &painter, const QRect &clip) {
    painter.save();
    QRegion around = QRegion(clip) - QRegion(CanvasClientRect());
    painter.setClipRegion(around);
    if (m_tile.isNull()) {
        painter.fillRect(clip, palette().color(QPalette::Button));
    } else {
        // Anchored to the canvas so that the tiles scroll with it.
        const QPoint scroll = GetScrollPosition();
        const int w = m_tile.width(), h = m_tile.height();
        // With a scroll of -110 and tiles 7 wide, ox is 2: the tiles start at -2, and the canvas
        // edge at 110 lies 112 = 16 x 7 further on, at a tile edge.
        const int ox = TileOffset(scroll.x(), w), oy = TileOffset(scroll.y(), h);
        const QRect client = viewport()->rect();
        for (int y = -oy; y < client.bottom() + 1; y += h)
            for (int x = -ox; x < client.right() + 1; x += w)
                painter.drawImage(x, y, m_tile);
    }
    painter.restore();
}

void CLacewyn40View::RenderContent(QPainter &painter, const QRect &clip) {
    EraseBackground(painter, clip);
    // A renderer that leaves part of the canvas out (no picture display, no draw context for this
    // paint) leaves it white rather than what an earlier paint left there.
    painter.fillRect(clip & CanvasClientRect(), Qt::white);
    painter.save();
    // The clip is in window coordinates, so it is set before the translation; set afterwards it
    // would shift with the canvas.
    painter.setClipRect(clip);
    painter.translate(CanvasOrigin(GetScrollPosition()));
    const ViewGeometry g = Geometry();
    Draw(ChartPaint{m_doc, g, painter, clip, viewport(), m_services.pictures});
    painter.restore();
}

// Renders rectangle by rectangle rather than over the bounding box, so parts between them that are
// already valid are not drawn again.
void CLacewyn40View::RenderIntoCache(const QRegion &region) {
    if (region.isEmpty())
        return;
    QPainter painter(&m_cache);
    for (const QRect &rect : region)
        RenderContent(painter, rect);
    m_cacheValid += region;
}

// Takes one of three ways: straight onto the window when there are no figures; through the cache
// with the figures inverted into it; or through the cache with the overlay drawn on the window,
// for a drag image or a pixel ratio other than 1.
void CLacewyn40View::paintEvent(QPaintEvent *event) {
    const QRegion region = event->region();
    // A band or selection figure never changes what lies under it: only parts never rendered are rendered.
    const bool figures = m_overlay.HasBand() || m_overlay.HasSelectionFigures();
    if (!figures && viewport()->devicePixelRatioF() == 1.0) {
        // Nothing to invert: the content goes straight onto the window (the start's first paint
        // then fills no copy of its own), and the copy no longer holds what the window shows there.
        m_cacheValid -= region;
        QPainter painter(viewport());
        RenderContent(painter, region.boundingRect());
        painter.setClipRegion(region);
        DrawToolOverlay(painter, m_overlay);
        return;
    }
    // The cache holds one window size at one scroll position. After a change of either its pixels
    // would lie in the wrong place, so it starts anew with nothing valid.
    if (m_cache.size() != viewport()->size() || m_cacheScroll != GetScrollPosition()) {
        m_cache = QImage(viewport()->size(), QImage::Format_RGB32);
        m_cacheValid = QRegion();
        m_cacheScroll = GetScrollPosition();
    }
    // With figures, just the parts missing from the cache are rendered. Without them the content
    // itself may have changed, so the whole bounding rectangle is rendered again, valid or not.
    RenderIntoCache(figures ? region - m_cacheValid : QRegion(region.boundingRect()));
    // Inverted figures go into the cache for the blit and out again after it (inverting twice
    // restores every pixel); a drag image lies under them, so then they are drawn on the window.
    const bool figuresInCache = figures && !m_overlay.HasImage();
    if (figuresInCache)
        InvertToolFigures(m_cache, m_overlay);
    QPainter painter(viewport());
    platform::BlitRegion(painter, m_cache, region);
    if (figuresInCache) {
        // The overlay must be the same as for the first inversion, or traces would stay in the
        // cache for later paints. The return keeps DrawToolOverlay from drawing the figures a
        // second time.
        InvertToolFigures(m_cache, m_overlay);
        return;
    }
    painter.setClipRegion(region);
    DrawToolOverlay(painter, m_overlay);
}

void CLacewyn40View::InvalidateClient(const QRect &rect) {
    if (!rect.isEmpty())
        viewport()->update(rect);
}

void CLacewyn40View::RepaintNow(const QRect &rect) {
    if (!rect.isEmpty())
        viewport()->repaint(rect);
}

void CLacewyn40View::InvalidateAll() {
    viewport()->update();
}

void CLacewyn40View::SetToolCursor(int cursorId) {
    if (cursorId)
        viewport()->setCursor(ToolCursor(cursorId));
    else
        viewport()->unsetCursor();
}

bool CLacewyn40View::SelectionShapeChosen() const {
    return m_services.selection && m_services.selection->IsOn();
}

QPoint CLacewyn40View::ClientToGlobal(QPoint client) const {
    return viewport()->mapToGlobal(client);
}

void CLacewyn40View::mousePressEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::RightButton) {
        if (m_services.tools)
            m_services.tools->OnToolRightButtonDown(flags, point, *this);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    if (m_services.tools && m_services.tools->OnToolButtonDown(flags, point, *this))
        return;
    // Reached when no tool took the press. The capture marks the drag as the view's, so later
    // moves and the release that no tool takes go to the selection or to panning.
    m_bCapture = true;
    if (m_services.selection && m_services.selection->IsOn()) {
        m_services.selection->OnMouseDown(flags, point, *this);
        return;
    }
    // Pan measures from this fixed start instead of adding up steps, so stopping at an edge loses
    // no distance.
    m_panStart = point;
    m_bPanning = true;
    m_panScrollStart = GetScrollPosition();
}

void CLacewyn40View::mouseReleaseEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (event->button() == Qt::RightButton) {
        if (m_services.tools)
            m_services.tools->OnToolRightButtonUp(flags, point, *this);
        return;
    }
    if (event->button() != Qt::LeftButton)
        return;
    // Cleared before the tools are asked, so panning ends even if a tool takes the release.
    m_bPanning = false;
    if (m_services.tools && m_services.tools->OnToolButtonUp(flags, point, *this)) {
        m_bCapture = false;
        return;
    }
    // Without a captured press the release is dropped. The last release of a double click ends
    // here too, since mouseDoubleClickEvent sets no capture.
    if (!m_bCapture)
        return;
    if (m_services.selection && m_services.selection->IsOn())
        m_services.selection->OnMouseUp(flags, point, *this);
    m_bCapture = false;
}

void CLacewyn40View::mouseDoubleClickEvent(QMouseEvent *event) {
    // Never the press handler: a double click is its own message.
    if (event->button() != Qt::LeftButton)
        return;
    const QPoint point = event->position().toPoint();
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (m_services.tools && m_services.tools->OnToolDoubleClick(flags, point, *this))
        return;
    if (m_services.selection && m_services.selection->IsOn())
        m_services.selection->OnDoubleClick(flags, point, *this);
}

void CLacewyn40View::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    const unsigned flags = MouseFlags(event->buttons(), event->modifiers());
    if (m_services.frame && App().Options().rulersShow)
        m_services.frame->TrackRulerMarks(point.x(), point.y());
    SetCursorForPoint();
    if (m_services.tools && m_services.tools->OnToolMouseMove(flags, point, *this))
        return;
    const bool selecting = m_services.selection && m_services.selection->IsOn();
    // Capture alone does not mean panning: a selection drag captures as well, and if the selection
    // is switched off midway the move must not pan from a stale start.
    if (m_bCapture) {
        if (selecting)
            m_services.selection->OnMouseMove(flags, point, *this);
        else if (m_bPanning)
            Pan(point);
        return;
    }
    // The polygon's rubber line follows the mouse between clicks.
    if (selecting && m_services.selection->Shape() == 2)
        m_services.selection->OnMouseMove(flags, point, *this);
}

void CLacewyn40View::enterEvent(QEnterEvent *event) {
    CKorvaneScrollView::enterEvent(event);
    SetCursorForPoint();
}

void CLacewyn40View::SetCursorForPoint() {
    if (m_services.tools && m_services.tools->OnToolSetCursor(*this))
        return;
    if (m_services.selection && m_services.selection->IsOn()) {
        const int shape = m_services.selection->Shape();
        if (shape >= 0 && shape <= 5) {
            viewport()->setCursor(SelectionCursor(shape));
            return;
        }
    }
    viewport()->unsetCursor();
}

// Dragging from (100, 100) to (50, 70) gives dx 50 and dy 30, so a start at 0, 0 becomes 50, 30
// and the canvas follows the mouse.
void CLacewyn40View::Pan(QPoint point) {
    int dx = m_panStart.x() - point.x();
    int dy = m_panStart.y() - point.y();
    // An axis whose canvas fits the viewport does not move; centring may have made its position
    // negative.
    if (GetTotalSize().width() <= viewport()->width() || GetTotalSize().width() <= 0)
        dx = 0;
    if (GetTotalSize().height() <= viewport()->height() || GetTotalSize().height() <= 0)
        dy = 0;
    const QPoint target(m_panScrollStart.x() + dx, m_panScrollStart.y() + dy);
    ScrollToPosition(target.x(), target.y(), true);
    const QPoint limit = GetScrollLimit();
    // The own position is changed on moved axes only. Limiting a centred axis to 0 or more would
    // push the canvas from the middle to the edge.
    QPoint own = GetScrollPosition();
    if (dx != 0)
        own.setX(std::clamp(target.x(), 0, limit.x()));
    if (dy != 0)
        own.setY(std::clamp(target.y(), 0, limit.y()));
    SetOwnPosition(own);
    UpdateScrollSizes();
    viewport()->update();
}

} // namespace lacewyn
