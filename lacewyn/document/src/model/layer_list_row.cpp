/*
 * Paints one row of the layer list and tests whether a point lies in its visibility box.
 * LayerListMetrics turns a layer index, the layer count and the scroll offset into rectangles, and
 * both drawing and hit testing take the box from it, so they stay aligned. Changes to the layout
 * belong there or in the constants, not in one of the two users.
 */
#include <lacewyn/document/model/layer.h>

#include <lacewyn/appcontext.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPalette>

namespace lacewyn {

namespace {

constexpr int kRowPitch = 64;
// One more than the pitch, so neighbouring rows share a pixel line.
constexpr int kRowHeight = 65;
constexpr int kThumbnailLeft = 54;
constexpr QPoint kKindIconAt{136, 18};
constexpr QColor kCurrentRowColor{170, 199, 245};

enum RowIcon {
    kBaseLayerIcon = 384,
    kVisibleIcon = 375,
    kHiddenIcon = 376,
    kTextIcon = 385,
    kNormalIcon = 386
};

// A two-pixel three-dimensional edge inside box: sunken shows it pressed in, raised stands out.
void DrawEdge(QPainter &painter, const QRect &box, bool sunken) {
    const QColor light(255, 255, 255), midLight(223, 223, 223), shadow(128, 128, 128), dark(64, 64, 64);
    auto frame = [&](const QRect &r, const QColor &topLeft, const QColor &bottomRight) {
        painter.setPen(topLeft);
        painter.drawLine(r.topLeft(), r.topRight());
        painter.drawLine(r.topLeft(), r.bottomLeft());
        // The second colour is drawn last and so owns the two corners that both pairs of lines
        // touch.
        painter.setPen(bottomRight);
        painter.drawLine(r.bottomLeft(), r.bottomRight());
        painter.drawLine(r.topRight(), r.bottomRight());
    };
    if (sunken) {
        frame(box, shadow, light);
        frame(box.adjusted(1, 1, -1, -1), dark, midLight);
    } else {
        frame(box, midLight, dark);
        frame(box.adjusted(1, 1, -1, -1), light, shadow);
    }
}

void DrawIconCentred(QPainter &painter, const QRect &box, int id) {
    const QPixmap icon = App().LoadSkinBitmap(id);
    if (icon.isNull())
        return;
    // Measured in logical pixels, as the painter's coordinates are, so a high-density icon is
    // still centred.
    const QSize size = icon.deviceIndependentSize().toSize();
    painter.drawPixmap(box.x() + (box.width() - size.width()) / 2,
                       box.y() + (box.height() - size.height()) / 2, icon);
}

} // namespace

QRect LayerListMetrics::RowRect(int index) const {
    // The list runs from the last layer down to the base: with three layers, index 0 is in row 2
    // and starts at 128 - scrollY.
    const int rowPosition = layerCount - 1 - index;
    return QRect(0, rowPosition * kRowPitch - scrollY, clientWidth, kRowHeight);
}

QRect LayerListMetrics::VisibilityBox(int index) const {
    // The offset of 21 centres the 22-pixel box in the row: (65 - 22) / 2 = 21.
    return QRect(RowRect(index).topLeft() + QPoint(14, 21), QSize(22, 22));
}

bool CLayer::HitVisibilityBox(const LayerListMetrics &list, int index, QPoint point) {
    return list.VisibilityBox(index).contains(point);
}

void CLayer::DrawListRow(QPainter &painter, const LayerListMetrics &list, int index) const {
    const QRect row = list.RowRect(index);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.fillRect(row, current ? kCurrentRowColor : QGuiApplication::palette().color(QPalette::Base));
    const QRect box = list.VisibilityBox(index);
    if (index == 0) { // the base layer cannot be hidden
        DrawIconCentred(painter, box, kBaseLayerIcon);
    } else {
        DrawEdge(painter, box, visible != 0);
        DrawIconCentred(painter, box, visible ? kVisibleIcon : kHiddenIcon);
    }
    if (thumbnailExtent.width() > 0 && thumbnailExtent.height() > 0) {
        // The thumbnail's rows run bottom-up, blue first, padded to four bytes.
        const int stride = (thumbnailExtent.width() * 3 + 3) & ~3;
        // Wraps the thumbnail's bytes without copying them, so the buffer must hold stride *
        // height bytes and outlive this image. The stride must match the stored padding: 50 pixels
        // take 150 bytes, padded to 152.
        const QImage stored(thumbnail.data(), thumbnailExtent.width(), thumbnailExtent.height(), stride,
                            QImage::Format_BGR888);
        painter.drawImage(row.x() + kThumbnailLeft, row.y() + (kRowHeight - thumbnailExtent.height()) / 2,
                          stored.mirrored());
    }
    const QPixmap kindIcon = App().LoadSkinBitmap(textLayer ? kTextIcon : kNormalIcon);
    if (!kindIcon.isNull())
        painter.drawPixmap(row.topLeft() + kKindIconAt, kindIcon);
    painter.restore();
}

} // namespace lacewyn
