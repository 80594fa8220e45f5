// The editing tools' cursors that the program draws itself.
#include <lacewyn/render/tools/edit_tool.h>

#include <QPainter>
#include <QPixmap>

#include <functional>

namespace lacewyn {

namespace {

constexpr int kSide = 32;
constexpr int kHot = kSide / 2;

// Black strokes over a white halo, so the cursor shows on light and dark charts alike.
void StrokeTwice(QPainter &painter, const std::function<void()> &draw, qreal width) {
    painter.setPen(QPen(Qt::white, width + 2, Qt::SolidLine, Qt::RoundCap));
    draw();
    painter.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::RoundCap));
    draw();
}

QPixmap RefusedArtwork() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(Qt::NoBrush);
    StrokeTwice(
        painter,
        [&] {
            painter.drawEllipse(QPointF(kHot, kHot), 10, 10);
            painter.drawLine(QPointF(kHot - 7, kHot + 7), QPointF(kHot + 7, kHot - 7));
        },
        2);
    return pixmap;
}

// A cross at the hot spot over a small block of stitched cells: where the motif lands.
QPixmap StampArtwork() {
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    StrokeTwice(
        painter,
        [&] {
            painter.drawLine(kHot, 2, kHot, kSide - 3);
            painter.drawLine(2, kHot, kSide - 3, kHot);
        },
        1);
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column) {
            const QRect cell(kHot + 3 + 4 * column, kHot + 3 + 4 * row, 4, 4);
            painter.fillRect(cell, Qt::white);
            if ((row + column) % 2 == 0)
                painter.fillRect(cell.adjusted(1, 1, 0, 0), Qt::black);
        }
    return pixmap;
}

} // namespace

QCursor ToolCursor(int cursorId) {
    switch (cursorId) {
    case kTextLayerCursor:
        return QCursor(RefusedArtwork(), kHot, kHot);
    case kMotifStampCursor:
        return QCursor(StampArtwork(), kHot, kHot);
    default:
        return QCursor(ToolCursorShape(cursorId));
    }
}

} // namespace lacewyn
