/*
 * Shows a cached thumbnail of the document with an outline around the part the view displays, and
 * scrolls the view when that outline is dragged. UpdateFromView reads the canvas and client
 * rectangles from the first view and maps them onto the thumbnail as viewRect_. A drag works on
 * dragRect_ and becomes viewRect_ on release, after which ScrollViewToFrame converts it to a
 * scroll position. The thumbnail has to be rendered before the outline is set, since
 * thumbnailRect_ is the target of that mapping.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/palettes/navigator_math.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/palette_texts.h>

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogkit/dialog_units.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/thumbnails/thumbnails.h>

#include <QMouseEvent>
#include <QPainter>

namespace lacewyn {

namespace {

// QRect::right() is left + width - 1, so the exclusive edges are computed from the size instead.
RECT ToRect(const QRect &rect) {
    return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()};
}

bool Contains(const RECT &rect, QPoint point) {
    return point.x() >= rect.left && point.x() < rect.right && point.y() >= rect.top &&
           point.y() < rect.bottom;
}

// The outline's pixels as strips that never overlap, so inverting them twice restores them.
std::vector<QRect> FrameStrips(const RECT &rect) {
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    std::vector<QRect> strips;
    if (width <= 0 || height <= 0)
        return strips;
    strips.emplace_back(rect.left, rect.top, width, 1);
    if (height > 1)
        strips.emplace_back(rect.left, rect.bottom - 1, width, 1);
    // The side strips leave out the top and bottom rows, which already cover the corners. A frame
    // of 10 by 5 gives two strips of 10 by 1 and two of 1 by 3, and no corner is inverted twice.
    if (height > 2) {
        strips.emplace_back(rect.left, rect.top + 1, 1, height - 2);
        if (width > 1)
            strips.emplace_back(rect.right - 1, rect.top + 1, 1, height - 2);
    }
    return strips;
}

} // namespace

void DrawXorFrame(QPainter &painter, const RECT &rect) {
    painter.save();
    // XOR with white inverts the colours beneath, so the outline follows the image under it. The
    // mode would affect later drawing too, hence the save and restore.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    for (const QRect &strip : FrameStrips(rect))
        painter.fillRect(strip, Qt::white);
    painter.restore();
}

// Built from the same strips as the drawing, so an update of this region covers exactly the
// outline's pixels.
QRegion XorFrameRegion(const RECT &rect) {
    QRegion region;
    for (const QRect &strip : FrameStrips(rect))
        region += strip;
    return region;
}

CNavigatorWnd::CNavigatorWnd(CLacewyn40Doc *doc, PaletteFrame &frame, QWidget *parent)
    : QWidget(parent), doc_(doc), frame_(frame) {
    setObjectName(QString::number(kControlId));
    // Qt does not clear the background for an opaque widget, so paintEvent has to fill the exposed
    // area itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, moves arrive only while a button is held, and the cursor could not change
    // over the outline.
    setMouseTracking(true);
    setToolTip(PaletteText(432));
}

void CNavigatorWnd::SetDocument(CLacewyn40Doc *doc) {
    doc_ = doc;
    RenderThumbnail();
    update();
}

void CNavigatorWnd::SetViewRect(const RECT &canvas, const RECT &view) {
    // If either the canvas or the thumbnail has no area, the previous outline stays in place.
    if (const std::optional<RECT> rect = NavigatorViewRect(canvas, view, thumbnailRect_)) {
        viewRect_ = *rect;
        update();
    }
}

void CNavigatorWnd::RenderThumbnail() {
    if (!doc_ || width() <= 0 || height() <= 0)
        return;
    RECT box{0, 0, width(), height()};
    // The buffer is sized for the whole widget and zeroed, so nothing from an earlier rendering
    // shows through.
    buffer_.assign(ThumbnailStride(width()) * static_cast<size_t>(height()), 0);
    DrawProjectThumbnail(*doc_, box, buffer_);
    thumbnailRect_ = box;
    thumbnail_ = ThumbnailImage(buffer_, box);
}

void CNavigatorWnd::resizeEvent(QResizeEvent *event) {
    QWidget::resizeEvent(event);
    RenderThumbnail();
}

void CNavigatorWnd::paintEvent(QPaintEvent *event) {
    QPainter painter(this);
    painter.fillRect(event->rect(), palette().color(QPalette::Window));
    if (thumbnail_.isNull())
        return;
    painter.drawImage(QPoint(thumbnailRect_.left, thumbnailRect_.top), thumbnail_);
    // During a drag viewRect_ keeps the starting place and only dragRect_ moves on screen.
    DrawXorFrame(painter, dragging_ ? dragRect_ : viewRect_);
}

void CNavigatorWnd::mousePressEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    if (event->button() == Qt::LeftButton && Contains(viewRect_, point)) {
        dragging_ = true;
        dragStart_ = point;
        dragRect_ = viewRect_;
        // The grab keeps moves and the release coming when the pointer leaves the widget;
        // mouseReleaseEvent gives it back.
        grabMouse();
    }
    QWidget::mousePressEvent(event);
}

void CNavigatorWnd::mouseMoveEvent(QMouseEvent *event) {
    const QPoint point = event->position().toPoint();
    if (!dragging_) {
        if (Contains(viewRect_, point))
            setCursor(Qt::SizeAllCursor);
        else
            unsetCursor();
        return;
    }
    // The move is measured from the start of the drag, not from the last step. Clamping at a
    // border therefore does not add up, and the outline meets the pointer again when it returns.
    const RECT moved = DragNavigatorFrame(viewRect_, point - dragStart_, thumbnailRect_);
    // Only the two outlines are repainted over the cached thumbnail.
    update(XorFrameRegion(dragRect_) + XorFrameRegion(moved));
    // Overwritten only after the update above, which needs the old outline to erase it.
    dragRect_ = moved;
}

void CNavigatorWnd::mouseReleaseEvent(QMouseEvent *event) {
    if (!dragging_) {
        QWidget::mouseReleaseEvent(event);
        return;
    }
    // The new frame must be stored before ScrollViewToFrame, which reads viewRect_.
    viewRect_ = dragRect_;
    dragging_ = false;
    releaseMouse();
    update();
    ScrollViewToFrame();
}

void CNavigatorWnd::ScrollViewToFrame() {
    NavigatorView *view = frame_.FirstView();
    if (!view)
        return;
    const std::optional<QPoint> position =
        NavigatorScrollPosition(viewRect_, thumbnailRect_, view->TotalSize());
    if (!position)
        return;
    // An axis without a scroll bar is not scrolled, whatever position was computed for it.
    if (view->HasHorizontalScrollBar())
        view->SetScrollX(position->x());
    if (view->HasVerticalScrollBar())
        view->SetScrollY(position->y());
    frame_.UpdateAllViews();
}

CNavigatorPal::CNavigatorPal(CLacewyn40Doc *doc, PaletteFrame &frame, bool *openFlag, QWidget *parent,
                             PaletteHeight heightOf)
    : FloatingPalette(openFlag, kTemplateId, parent), doc_(doc), frame_(frame),
      heightOf_(std::move(heightOf)), navigator_(new CNavigatorWnd(doc, frame, this)),
      zoomOut_(new CDlgButton(QStringLiteral("-"), this)), zoomIn_(new CDlgButton(QStringLiteral("+"), this)),
      actualSize_(new CDlgButton(QStringLiteral("1:1"), this)) {
    setWindowTitle(QStringLiteral("Navigator"));
    SetProfile({QStringLiteral("NAVIGATORPAL"), &AppOptions::palettesNavigator, QStringLiteral("NAVIGATOR"),
                -1, -1, true});
    const DialogUnits units;
    setFixedSize(units.Size(174, 166));
    navigator_->setGeometry(units.Rect(7, 7, 160, 133));
    // Each entry holds the button, the id used as its object name, its tooltip text id and its x
    // position in dialog units.
    const std::array<std::tuple<CDlgButton *, int, int, int>, 3> buttons{{
        {zoomOut_, 1289, 434, 7},
        {zoomIn_, 1287, 435, 40},
        {actualSize_, 1288, 433, 73},
    }};
    for (const auto &[button, id, tip, x] : buttons) {
        button->setObjectName(QString::number(id));
        // text ids: 433-435
        button->setToolTip(PaletteText(tip));
        button->setGeometry(units.Rect(x, 145, 30, 14));
        button->setAutoDefault(false);
    }
    connect(zoomIn_, &QPushButton::clicked, this, [this] { frame_.SendCommand(kZoomIn); });
    connect(zoomOut_, &QPushButton::clicked, this, [this] { frame_.SendCommand(kZoomOut); });
    // Goes straight to the document instead of sending a command. doc_ is read at the click, so a
    // later SetDocument takes effect here too.
    connect(actualSize_, &QPushButton::clicked, this, [this] {
        if (doc_)
            doc_->ZoomViewsToActualSize();
    });
}

// An id other than 1287 or 1289 returns the 1:1 button, even if it is unknown.
CDlgButton &CNavigatorPal::Button(int id) const {
    return id == 1287 ? *zoomIn_ : id == 1289 ? *zoomOut_ : *actualSize_;
}

QPoint CNavigatorPal::FirstStartPosition() const {
    // Adds the heights of the windows with templates 410 and 409; a closed one contributes 0 when
    // the callback is PaletteHost::WindowHeight.
    const int above = heightOf_ ? heightOf_(410) + heightOf_(409) : 0;
    return AtView(frame_.ActiveViewClientRect(), ViewCorner::TopRight, above);
}

void CNavigatorPal::SetDocument(CLacewyn40Doc *doc) {
    doc_ = doc;
    navigator_->SetDocument(doc);
}

void CNavigatorPal::UpdateFromView() {
    NavigatorView *view = frame_.FirstView();
    if (!doc_ || !view)
        return;
    const std::optional<QRect> canvas = view->CanvasClientRect();
    if (!canvas)
        return;
    // Both rectangles are in viewport coordinates. A canvas whose left edge is at -300 means that
    // the view begins 300 pixels into it.
    navigator_->SetViewRect(ToRect(canvas->normalized()), ToRect(view->ClientRect()));
}

} // namespace lacewyn
