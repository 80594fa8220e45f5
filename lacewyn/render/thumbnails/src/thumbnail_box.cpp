/*
 * Holds the geometry shared by the thumbnail code: fitting a box to a source's aspect, checking
 * that a buffer has room for padded rows, and turning such a buffer into an upright image.
 */
#include <lacewyn/render/thumbnails/thumbnail_box.h>

#include <lacewyn/document/model/errors.h>

#include <stdexcept>

namespace lacewyn {

void FitThumbnailBox(RECT &box, int width, int height) {
    if (width <= 0 || height <= 0)
        throw InvalidArgument("thumbnail source has no area");
    const int64_t w = box.right - box.left, h = box.bottom - box.top;
    // Cross products in 64 bits compare the aspects without rounding. For 200 x 100 in a 115 x 85
    // box, 17000 > 11500, so the width stays, the height becomes 57, top is 28 / 2 = 14 and bottom
    // 71.
    if (h * width > w * height) {
        const int64_t fitted = w * height / width;
        box.left = 0;
        box.right = static_cast<LONG>(w);
        box.top = static_cast<LONG>((h - fitted) / 2);
        box.bottom = static_cast<LONG>(box.top + fitted);
    } else {
        const int64_t fitted = h * width / height;
        box.top = 0;
        box.bottom = static_cast<LONG>(h);
        box.left = static_cast<LONG>((w - fitted) / 2);
        box.right = static_cast<LONG>(box.left + fitted);
    }
}

void CheckThumbnailRoom(std::span<const uint8_t> buffer, int width, int rows) {
    if (width < 0 || rows < 0)
        throw std::length_error("negative thumbnail size");
    const std::size_t stride = ThumbnailStride(width);
    // Dividing avoids an overflow of stride times rows; a zero stride needs no room and must not
    // be divided by.
    if (stride > 0 && buffer.size() / stride < static_cast<std::size_t>(rows))
        throw std::length_error("thumbnail buffer too small");
}

QImage ThumbnailImage(std::span<const uint8_t> buffer, const RECT &box) {
    const int width = box.right - box.left, height = box.bottom - box.top;
    if (width <= 0 || height <= 0)
        return {};
    CheckThumbnailRoom(buffer, width, height);
    // This image only borrows the caller's buffer; the mirrored copy returned below has its own
    // pixels.
    const QImage rows(buffer.data(), width, height, static_cast<qsizetype>(ThumbnailStride(width)),
                      QImage::Format_BGR888);
    // Rows are stored bottom row first.
    return rows.mirrored();
}

} // namespace lacewyn
