#include <platform/gdi/gdi.h>

#include <platform/win32/muldiv.h>

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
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
    return QRect(rect.left, rect.top, rect.right - rect.left - 1, rect.bottom - rect.top - 1);
}

} // namespace

void GdiRectangle(QPainter &painter, const GdiRect &rect) {
    if (rect.right - rect.left < 1 || rect.bottom - rect.top < 1)
        return;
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

void GdiPolyline(QPainter &painter, std::initializer_list<QPoint> points) {
    const QPoint *previous = nullptr;
    for (const QPoint &point : points) {
        if (previous)
            GdiLine(painter, *previous, point);
        previous = &point;
    }
}

} // namespace platform
