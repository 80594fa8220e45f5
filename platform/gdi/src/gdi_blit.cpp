#include <platform/gdi/gdi_blit.h>

#include <QPaintEngine>
#include <QPainter>

#include <cmath>
#include <cstring>

namespace platform {

namespace {

// The painter's 32-bit image and its whole-pixel offset, when its pixels may be written straight.
// A widget's painter paints its window's backing store: the engine's device, not the painter's.
QImage *StraightTarget(QPainter &painter, const QImage &source, QPoint *offset) {
    QPaintDevice *device = painter.paintEngine() ? painter.paintEngine()->paintDevice() : nullptr;
    if (!painter.isActive() || !device || device->devType() != QInternal::Image || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.hasClipping())
        return nullptr;
    auto *image = static_cast<QImage *>(device);
    const auto straight = [](QImage::Format f) {
        return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32_Premultiplied;
    };
    if (!straight(image->format()) || !straight(source.format()))
        return nullptr;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return nullptr;
    *offset = QPoint(int(t.dx()), int(t.dy()));
    return image;
}

} // namespace

void BlitRegion(QPainter &painter, const QImage &source, const QRegion &region) {
    QPoint offset;
    QImage *target = StraightTarget(painter, source, &offset);
    if (!target) {
        for (const QRect &rect : region)
            painter.drawImage(rect.topLeft(), source, rect);
        return;
    }
    // Device coordinates; a widget's paint may not reach past its paint region.
    QRegion device = (region & source.rect()).translated(offset) & target->rect();
    const QRegion system = painter.paintEngine()->systemClip();
    if (!system.isEmpty())
        device &= system;
    const bool opaqueTarget = target->format() == QImage::Format_RGB32;
    // The painter's raster buffer is the image's own memory, detached when painting began.
    uchar *bits = target->bits();
    const qsizetype stride = target->bytesPerLine();
    for (const QRect &rect : device) {
        const size_t bytes = 4 * static_cast<size_t>(rect.width());
        for (int y = rect.top(); y <= rect.bottom(); ++y) {
            const auto *in = reinterpret_cast<const QRgb *>(source.constScanLine(y - offset.y())) +
                             (rect.left() - offset.x());
            auto *out = reinterpret_cast<QRgb *>(bits + y * stride) + rect.left();
            if (opaqueTarget) {
                std::memcpy(out, in, bytes);
                continue;
            }
            // An opaque pixel on a premultiplied target is its colour with full alpha.
            for (int x = 0; x < rect.width(); ++x)
                out[x] = in[x] | 0xFF000000u;
        }
    }
}

} // namespace platform
