/*
 * Gathers strips as bytes in a map of the pixels the painter can reach, then paints the marked
 * ones with the brush's texture, band by band. For returns null where the painter's state rules
 * this out, so its caller needs another way to fill. Strips may overlap and come in any order
 * before Paint, which leaves the map as it is. The brush, its origin and the translation must not
 * change between For and Paint, since Paint does not check them again.
 */
#include "strip_coverage.h"

#include <QImage>
#include <QPaintEngine>
#include <QTransform>

#include <algorithm>
#include <cmath>
#include <cstring>

namespace kvfrg {

namespace {

bool IsWhole(qreal v) {
    return std::floor(v) == v;
}

bool IsPlain32BitImage(const QPaintDevice *device) {
    if (!device || device->devType() != QInternal::Image)
        return false;
    const QImage::Format format = static_cast<const QImage *>(device)->format();
    return format == QImage::Format_RGB32 || format == QImage::Format_ARGB32 ||
           format == QImage::Format_ARGB32_Premultiplied;
}

constexpr int kBandRows = 32;

} // namespace

// covered_ is sized from bounds_, so bounds_ must stay the first of the two members in the class.
// Empty bounds become a null rectangle with an empty map, on which Add and Paint do nothing.
StripCoverage::StripCoverage(const QRect &bounds)
    : bounds_(bounds.isEmpty() ? QRect() : bounds),
      covered_(bounds_.isEmpty() ? 0 : std::size_t(bounds_.width()) * std::size_t(bounds_.height()), 0) {}

std::unique_ptr<StripCoverage> StripCoverage::For(const QPainter &painter) {
    QPaintEngine *engine = painter.paintEngine();
    if (!engine || engine->type() != QPaintEngine::Raster || !IsPlain32BitImage(engine->paintDevice()))
        return nullptr;
    if (painter.compositionMode() != QPainter::CompositionMode_SourceOver || painter.opacity() != 1.0)
        return nullptr;
    const QTransform transform = painter.deviceTransform();
    if (transform.type() > QTransform::TxTranslate || !IsWhole(transform.dx()) || !IsWhole(transform.dy()))
        return nullptr;
    const QBrush &brush = painter.brush();
    if (brush.style() != Qt::TexturePattern || !brush.transform().isIdentity() ||
        brush.textureImage().hasAlphaChannel() || brush.textureImage().isNull() ||
        !IsWhole(painter.brushOrigin().x()) || !IsWhole(painter.brushOrigin().y()))
        return nullptr;
    const QImage *device = static_cast<const QImage *>(engine->paintDevice());
    // Takes the translation back out to get logical coordinates: with dx = 10 the image's left
    // edge is at -10. A clip only trims the map to its bounding box; the painter still applies the
    // exact shape when Paint draws.
    QRect bounds = device->rect().translated(-int(transform.dx()), -int(transform.dy()));
    if (painter.hasClipping())
        bounds &= painter.clipBoundingRect().toAlignedRect();
    return std::unique_ptr<StripCoverage>(new StripCoverage(bounds));
}

void StripCoverage::Paint(QPainter &painter) const {
    if (bounds_.isEmpty())
        return;
    const QImage texture = painter.brush().textureImage().convertToFormat(QImage::Format_RGB32);
    const int tw = texture.width(), th = texture.height();
    const int ox = int(painter.brushOrigin().x()), oy = int(painter.brushOrigin().y());
    const int width = bounds_.width();
    // The brush's rows laid out over the bounds' columns, one per texture row.
    std::vector<uint32_t> pattern(std::size_t(width) * th);
    for (int ty = 0; ty < th; ++ty) {
        const auto *texels = reinterpret_cast<const uint32_t *>(texture.constScanLine(ty));
        for (int i = 0; i < width; ++i) {
            // The second modulo keeps the index in range left of the brush origin: with tw = 8, an
            // offset of -3 gives -3, then 5.
            const int tx = ((bounds_.left() + i - ox) % tw + tw) % tw;
            pattern[std::size_t(ty) * width + i] = texels[tx] | 0xFF000000u;
        }
    }
    QImage band(width, kBandRows, QImage::Format_ARGB32_Premultiplied);
    for (int top = bounds_.top(); top <= bounds_.bottom(); top += kBandRows) {
        const int rows = std::min(kBandRows, bounds_.bottom() + 1 - top);
        uint8_t any = 0;
        for (int r = 0; r < rows; ++r) {
            const int y = top + r;
            const uint8_t *covered = covered_.data() + std::size_t(y - bounds_.top()) * width;
            const uint32_t *texels = pattern.data() + std::size_t(((y - oy) % th + th) % th) * width;
            auto *out = reinterpret_cast<uint32_t *>(band.scanLine(r));
            for (int i = 0; i < width; ++i) {
                // A covered byte must be exactly 0 or 1: 0u - 1 has all bits set and keeps the
                // texel, while 0 leaves a transparent pixel.
                out[i] = texels[i] & (0u - covered[i]);
                any |= covered[i];
            }
        }
        // Bands without a covered pixel are not drawn. The band image needs no clearing between
        // rounds, as the rows drawn are fully rewritten.
        if (any)
            painter.drawImage(QPoint(bounds_.left(), top), band, QRect(0, 0, width, rows));
    }
}

} // namespace kvfrg
