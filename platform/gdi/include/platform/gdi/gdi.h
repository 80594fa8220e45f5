#pragma once
// Drawing with the pixel coverage of the Windows GDI on a QPainter (antialiasing off): rectangles
// and ellipses leave out their right and bottom edges, lines leave out their last point, and a
// point size in tenths becomes a pixel size through the device's vertical resolution.
#include <QFont>
#include <QPoint>
#include <QPolygon>
#include <QRect>

#include <initializer_list>

class QPainter;
class QPaintDevice;

namespace platform {

// max(1, MulDiv(tenths, dpiY, 720)).
int PointFontPixelSize(int tenths, int dpiY);
// A font of the family sized in tenths of a point for the device.
QFont pointFont(const QString &family, int tenths, const QPaintDevice &device);

// right and bottom are exclusive, as GDI rectangles are.
struct GdiRect {
    int left = 0, top = 0, right = 0, bottom = 0;
};

// Outline with the current pen, inside with the current brush.
void GdiRectangle(QPainter &painter, const GdiRect &rect);
void GdiEllipse(QPainter &painter, const GdiRect &rect);
void GdiPolygon(QPainter &painter, const QPolygon &points);
// From one point towards the other, without the last point.
void GdiLine(QPainter &painter, QPoint from, QPoint to);
// Joined lines through the points, without the last point.
void GdiPolyline(QPainter &painter, std::initializer_list<QPoint> points);

} // namespace platform
