/*
 * Draws GDI-style shapes through a QPainter, using its current pen and brush. GdiRectangle takes
 * one of two ways: a few solid fills when IsPlainFill finds that they cover the same pixels as the
 * stroked outline, and drawRect otherwise. Lines with a one-pixel pen are set point by point, and
 * GdiPolyline chains them so that a segment leaves its end to the next. Font sizes are turned from
 * tenths of a point into pixels here too.
 */
#include <platform/gdi/gdi.h>

#include <platform/win32/muldiv.h>

#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace platform {

int PointFontPixelSize(int tenths, int dpiY) {
    return std::max(1, MulDiv(tenths, dpiY, 720));
}

QFont pointFont(const QString &family, int tenths, const QPaintDevice &device) {
    QFont font(family);
    font.setPixelSize(PointFontPixelSize(tenths, device.logicalDpiY()));
    return font;
}

namespace {

// A rectangle whose outline, drawn by a one-pixel pen, covers left..right-1 and top..bottom-1.
QRect InclusiveRect(const GdiRect &rect) {
    // drawRect covers one pixel more than the QRect's width: edges 10 and 15 give width 4, drawn
    // on columns 10 to 14.
    return QRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
}

// A rectangle whose outline is one solid opaque pixel wide, inside solid opaque or empty, drawn
// in pixels with whole-pixel offsets: its coverage is exactly a few filled rectangles. Vector
// devices (PDF, printers) keep the stroked outline.
bool IsPlainFill(const QPainter &painter, const GdiRect &rect) {
    // FillPlain needs two separate edge rows and columns; thinner shapes go to drawRect.
    if (rect.right - rect.left < 2 || rect.bottom - rect.top < 2)
        return false;
    if (!painter.paintEngine() || painter.paintEngine()->type() != QPaintEngine::Raster)
        return false;
    const QPen &pen = painter.pen();
    const QBrush &brush = painter.brush();
    if (pen.style() != Qt::SolidLine || pen.widthF() > 1.0 || pen.brush().style() != Qt::SolidPattern ||
        pen.color().alpha() != 255)
        return false;
    if (brush.style() != Qt::NoBrush && (brush.style() != Qt::SolidPattern || brush.color().alpha() != 255))
        return false;
    if (painter.testRenderHint(QPainter::Antialiasing) || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return false;
    // Only whole-pixel shifts pass, since a fraction, scale or rotation would change which pixels
    // the outline covers.
    const QTransform &t = painter.transform();
    return t.type() <= QTransform::TxTranslate && t.dx() == std::floor(t.dx()) &&
           t.dy() == std::floor(t.dy());
}

void FillPlain(QPainter &painter, const GdiRect &rect) {
    const QColor &pen = painter.pen().color();
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    const QRect inside(rect.left + 1, rect.top + 1, w - 2, h - 2);
    if (painter.brush().style() == Qt::SolidPattern && painter.brush().color() == pen) {
        painter.fillRect(QRect(rect.left, rect.top, w, h), pen);
        return;
    }
    // The top and bottom rows take the corners, so the sides skip them; at height 2 no side rows
    // remain.
    painter.fillRect(QRect(rect.left, rect.top, w, 1), pen);
    painter.fillRect(QRect(rect.left, rect.bottom - 1, w, 1), pen);
    if (h > 2) {
        painter.fillRect(QRect(rect.left, rect.top + 1, 1, h - 2), pen);
        painter.fillRect(QRect(rect.right - 1, rect.top + 1, 1, h - 2), pen);
    }
    if (!inside.isEmpty() && painter.brush().style() == Qt::SolidPattern)
        painter.fillRect(inside, painter.brush().color());
}

} // namespace

void GdiRectangle(QPainter &painter, const GdiRect &rect) {
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    if (IsPlainFill(painter, rect))
        FillPlain(painter, rect);
    else
        painter.drawRect(InclusiveRect(rect));
}

void GdiEllipse(QPainter &painter, const GdiRect &rect) {
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
    painter.drawEllipse(InclusiveRect(rect));
}

void GdiPolygon(QPainter &painter, const QPolygon &points) {
    painter.drawPolygon(points);
}

void GdiLine(QPainter &painter, QPoint from, QPoint to) {
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    // Stepping along the longer axis leaves no gaps. From (0,0) to (4,2) there are 4 steps, and y
    // = (4k + 4) / 8 gives (0,0), (1,1), (2,1), (3,2). The sign of the added half makes negative
    // directions round away from zero alike.
    const int steps = std::max(std::abs(dx), std::abs(dy));
    if (steps == 0)
        return;
    if (painter.pen().width() > 1) {
        painter.drawLine(from, to);
        return;
    }
    // One-pixel lines: every point but the last, as GDI visits them.
    for (int k = 0; k < steps; ++k)
        painter.drawPoint(from.x() + (2 * dx * k + (dx >= 0 ? steps : -steps)) / (2 * steps),
                          from.y() + (2 * dy * k + (dy >= 0 ? steps : -steps)) / (2 * steps));
}

// With a one-pixel pen a joint is drawn as the first point of the segment after it; a list of
// fewer than two points draws nothing.
void GdiPolyline(QPainter &painter, std::initializer_list<QPoint> points) {
    const QPoint *previous = nullptr;
    for (const QPoint &point : points) {
        if (previous)
            GdiLine(painter, *previous, point);
        previous = &point;
    }
}

} // namespace platform
