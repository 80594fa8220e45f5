/*
 * Keeps the images that rectangles are rendered into and enlarges them on demand, so a request
 * allocates only when the image held is too small. A per-thread spare carries the true-colour
 * image from a destroyed StripBuffers to the next one that asks for a strip.
 */
#include "strip.h"

#include <kvblit/drawcontext.h>

namespace kvblit {

namespace {

thread_local QImage spareStrip;

} // namespace

StripBuffers::~StripBuffers() {
    if (!strip_.isNull() && strip_.sizeInBytes() >= spareStrip.sizeInBytes())
        spareStrip = std::move(strip_);
}

QImage &StripBuffers::Grow(QImage &buffer, int width, int height, QImage::Format format) {
    if (buffer.isNull() || buffer.width() < width || buffer.height() < height) {
        // Strip sizes are checked in 64 bits so a huge rectangle fails instead of wrapping.
        const int64_t bytes =
            int64_t(std::max(width, buffer.width())) * std::max(height, buffer.height()) * 4;
        if (width <= 0 || height <= 0 || bytes > (int64_t(1) << 31))
            throw bltbadparams();
        // Each side takes the larger of old and new, so a 100 x 50 image asked for 80 x 60 becomes
        // 100 x 60. The old pixels are not carried over.
        buffer = QImage(std::max(width, buffer.width()), std::max(height, buffer.height()), format);
        if (buffer.isNull())
            throw bltbadparams();
    }
    return buffer;
}

QImage &StripBuffers::Strip(int width, int height, const StripFormat &format) {
    if (format.bits == 24) {
        // The spare is adopted only while this object has no strip of its own and only when it
        // already fits.
        if (strip_.isNull() && spareStrip.width() >= width && spareStrip.height() >= height)
            strip_ = std::move(spareStrip);
        return Grow(strip_, width, height, QImage::Format_RGB32);
    }
    QImage &image = Grow(indexed_, width, height, QImage::Format_Indexed8);
    image.setColorTable(format.table);
    return image;
}

QImage &StripBuffers::Second(int width, int height) {
    return Grow(second_, width, height, QImage::Format_RGB32);
}

} // namespace kvblit
