#include <platform/gdi/gdi_surface.h>

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>

namespace platform {

namespace {

QPen OnePixelPen(QRgb colour) {
    QPen pen(QColor::fromRgb(colour), 1);
    pen.setCosmetic(true);
    return pen;
}

} // namespace

GdiSurface::GdiSurface(QPainter &painter) : painter_(painter) {
    QPaintDevice *device = painter.device();
    if (!painter.isActive() || !device || device->devType() != QInternal::Image || painter.opacity() != 1.0 ||
        painter.compositionMode() != QPainter::CompositionMode_SourceOver)
        return;
    auto *image = static_cast<QImage *>(device);
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied)
        return;
    const QTransform t = painter.deviceTransform();
    if (t.type() > QTransform::TxTranslate || t.dx() != std::floor(t.dx()) || t.dy() != std::floor(t.dy()))
        return;
    offset_ = QPoint(int(t.dx()), int(t.dy()));
    clip_ = image->rect();
    if (painter.hasClipping()) {
        const QRegion region = painter.clipRegion().translated(offset_);
        if (region.rectCount() > 1)
            return;
        clip_ &= region.boundingRect();
    }
    image_ = image;
    // The painter's raster buffer is the image's own memory, detached when painting began.
    bits_ = image->bits();
    stride_ = image->bytesPerLine();
}

void GdiSurface::Fill(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left + offset_.x(), clip_.left());
    right = std::min(right + offset_.x(), clip_.right() + 1);
    top = std::max(top + offset_.y(), clip_.top());
    bottom = std::min(bottom + offset_.y(), clip_.bottom() + 1);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y) {
        auto *line = reinterpret_cast<QRgb *>(bits_ + y * stride_);
        std::fill(line + left, line + right, colour);
    }
}

void GdiSurface::Rectangle(const GdiRect &rect, QRgb pen, const QRgb *brush) {
    const int w = rect.right - rect.left, h = rect.bottom - rect.top;
    if (w < 1 || h < 1)
        return;
    if (!image_ || w < 2 || h < 2) {
        painter_.setPen(OnePixelPen(pen));
        if (brush)
            painter_.setBrush(QColor::fromRgb(*brush));
        else
            painter_.setBrush(Qt::NoBrush);
        GdiRectangle(painter_, rect);
        return;
    }
    const QRgb p = pen | 0xFF000000u;
    if (brush && (*brush | 0xFF000000u) == p) {
        Fill(rect.left, rect.top, rect.right, rect.bottom, p);
        return;
    }
    Fill(rect.left, rect.top, rect.right, rect.top + 1, p);
    Fill(rect.left, rect.bottom - 1, rect.right, rect.bottom, p);
    Fill(rect.left, rect.top + 1, rect.left + 1, rect.bottom - 1, p);
    Fill(rect.right - 1, rect.top + 1, rect.right, rect.bottom - 1, p);
    if (brush)
        Fill(rect.left + 1, rect.top + 1, rect.right - 1, rect.bottom - 1, *brush | 0xFF000000u);
}

void GdiSurface::Rectangle(const GdiRect &rect, QRgb pen, QRgb brush) {
    Rectangle(rect, pen, &brush);
}

void GdiSurface::Outline(const GdiRect &rect, QRgb pen) {
    Rectangle(rect, pen, nullptr);
}

void GdiSurface::FillRect(const QRect &rect, QRgb colour) {
    if (image_)
        Fill(rect.left(), rect.top(), rect.right() + 1, rect.bottom() + 1, colour | 0xFF000000u);
    else
        painter_.fillRect(rect, QColor::fromRgb(colour));
}

void GdiSurface::Stamp(int x, int y, const GdiStamp &stamp) {
    if (!image_ || !stamp.copyable_) {
        painter_.drawImage(x, y, stamp.image_);
        return;
    }
    const QRect on = QRect(QPoint(x, y) + offset_, stamp.image_.size()) & clip_;
    if (on.isEmpty())
        return;
    const int dx = x + offset_.x(), dy = y + offset_.y();
    // Opaque pixels are the colour itself, on either target format (RGB32 keeps alpha 255).
    for (const GdiStamp::Run &run : stamp.runs_) {
        const int ty = dy + run.y;
        if (ty < on.top() || ty > on.bottom())
            continue;
        const int from = std::max(dx + run.x, on.left()),
                  to = std::min(dx + run.x + run.length, on.right() + 1);
        if (from >= to)
            continue;
        const auto *source = reinterpret_cast<const QRgb *>(stamp.image_.constScanLine(run.y)) + (from - dx);
        std::copy(source, source + (to - from), reinterpret_cast<QRgb *>(bits_ + ty * stride_) + from);
    }
}

GdiStamp::GdiStamp(QImage image) : image_(std::move(image)) {
    if (image_.format() == QImage::Format_RGB32) {
        for (int y = 0; y < image_.height(); ++y)
            runs_.push_back({y, 0, image_.width()});
        copyable_ = true;
        return;
    }
    if (image_.format() != QImage::Format_ARGB32_Premultiplied)
        return;
    for (int y = 0; y < image_.height(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image_.constScanLine(y));
        for (int x = 0; x < image_.width();) {
            const int a = qAlpha(line[x]);
            if (a != 0 && a != 255) {
                runs_.clear();
                return;
            }
            int end = x + 1;
            while (end < image_.width() && qAlpha(line[end]) == a)
                ++end;
            if (a == 255)
                runs_.push_back({y, x, end - x});
            x = end;
        }
    }
    copyable_ = true;
}

} // namespace platform
