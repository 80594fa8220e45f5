#include <platform/gdi/gdi_surface.h>

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstring>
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
    if (image->format() != QImage::Format_RGB32 && image->format() != QImage::Format_ARGB32_Premultiplied &&
        image->format() != QImage::Format_RGB888)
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
    pixelBytes_ = image->format() == QImage::Format_RGB888 ? 3 : 4;
}

void GdiSurface::Fill(int left, int top, int right, int bottom, QRgb colour) {
    left = std::max(left + offset_.x(), clip_.left());
    right = std::min(right + offset_.x(), clip_.right() + 1);
    top = std::max(top + offset_.y(), clip_.top());
    bottom = std::min(bottom + offset_.y(), clip_.bottom() + 1);
    if (left >= right || top >= bottom)
        return;
    for (int y = top; y < bottom; ++y)
        WritePixels(bits_ + y * stride_, left, right, [colour](int) { return colour; });
}

template <typename Source> void GdiSurface::WritePixels(uchar *line, int from, int to, Source source) {
    if (pixelBytes_ == 4) {
        auto *pixels = reinterpret_cast<QRgb *>(line);
        for (int x = from; x < to; ++x)
            pixels[x] = source(x);
        return;
    }
    for (uchar *p = line + from * 3, *end = line + to * 3; p != end; p += 3) {
        const QRgb c = source(from++);
        p[0] = static_cast<uchar>(qRed(c)), p[1] = static_cast<uchar>(qGreen(c)),
        p[2] = static_cast<uchar>(qBlue(c));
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

void GdiSurface::WideOutline(const GdiRect &rect, QRgb pen) {
    const int l = rect.left, t = rect.top, r = rect.right, b = rect.bottom;
    if (!image_ || r - l < 2 || b - t < 2) {
        painter_.setPen(QPen(QColor::fromRgb(pen), 2));
        painter_.setBrush(Qt::NoBrush);
        GdiRectangle(painter_, rect);
        return;
    }
    const QRgb p = pen | 0xFF000000u;
    Fill(l, t - 1, r, t + 1, p);
    Fill(l, b - 2, r, b, p);
    Fill(l - 1, t, l, b - 1, p);
    Fill(l, t + 1, l + 1, b - 2, p);
    Fill(r - 2, t + 1, r, b - 2, p);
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
        const auto *source = reinterpret_cast<const QRgb *>(stamp.image_.constScanLine(run.y));
        if (pixelBytes_ == 4)
            std::memcpy(bits_ + ty * stride_ + 4 * from, source + (from - dx),
                        4 * static_cast<size_t>(to - from));
        else
            WritePixels(bits_ + ty * stride_, from, to, [source, dx](int x) { return source[x - dx]; });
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
