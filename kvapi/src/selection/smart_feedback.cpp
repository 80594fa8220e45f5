/*
 * Paints the current outline on a child widget that covers its parent and lets mouse events
 * through. Show stores a new outline and requests a repaint, and the event filter keeps the size
 * equal to the parent's.
 */
#include "smart_feedback.h"

#include <QEvent>
#include <QPainter>

namespace kvapi::selection {
namespace {

constexpr int kAnchorRadius = 2;

} // namespace

SmartFeedback::SmartFeedback(QWidget *window) : QWidget(window) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setGeometry(window->rect());
    window->installEventFilter(this);
    show();
    raise();
}

QRect SmartFeedback::Bound() const {
    QRect bound = outline_.boundingRect();
    for (const QPoint &anchor : anchors_)
        bound |= QRect(anchor, anchor).adjusted(-kAnchorRadius, -kAnchorRadius, kAnchorRadius, kAnchorRadius);
    return bound.adjusted(-1, -1, 1, 1);
}

void SmartFeedback::Show(const QPolygon &outline, const std::vector<QPoint> &anchors) {
    // Taken before the members change, or the previous outline would stay on screen.
    const QRect old = Bound();
    outline_ = outline;
    anchors_ = anchors;
    update(QRegion(old) | QRegion(Bound()));
}

void SmartFeedback::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(Qt::white, 1));
    painter.setBrush(Qt::white);
    if (outline_.size() > 1)
        painter.drawPolyline(outline_);
    for (const QPoint &anchor : anchors_)
        painter.drawEllipse(anchor, kAnchorRadius, kAnchorRadius);
}

// Follows the window's size, so the outline covers all of it.
bool SmartFeedback::eventFilter(QObject *watched, QEvent *event) {
    if (watched == parent() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The event is only observed; the window still handles it.
    return false;
}

} // namespace kvapi::selection
