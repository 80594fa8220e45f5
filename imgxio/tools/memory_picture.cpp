/*
 * Holds one picture as packed pixel rows plus an optional alpha plane, filled through the Set and
 * Put calls and read back through the Get calls. Size, format and alpha must be settled before the
 * first pixel row, because that row allocates both buffers from them. The callbacks return 0 for
 * success and 1 for refusal.
 */
#include "memory_picture.h"

#include "../src/format_bits.h"

#include <algorithm>
#include <cstring>

size_t MemoryPicture::RowBytes() const {
    return imgxio::PackedRowBytes(imgxio::FormatBits(format_), static_cast<size_t>(width_));
}
// Width 100 takes 100 bytes in format 8 but 200 in format 24.
size_t MemoryPicture::AlphaBytes() const {
    return static_cast<size_t>(width_) * ((format_ == 4 || format_ == 8 || format_ == 16) ? 1 : 2);
}

void MemoryPicture::Allocate() {
    pixels_.assign(RowBytes() * static_cast<size_t>(height_), 0);
    // Alpha rows that never arrive stay 0xFF; without alpha the buffer stays empty, which the
    // alpha row calls test for.
    alphas_.assign(alpha_ ? AlphaBytes() * static_cast<size_t>(height_) : 0, 0xFF);
}

// The product is 64-bit so it cannot overflow int: 16384 by 16384 just passes, one more column is
// refused.
int MemoryPicture::SetSize(int, int, int width, int height) {
    // The whole picture is held: a header's size is checked before anything is allocated.
    if (width < 1 || height < 1 || int64_t{width} * height > kMaxMemoryPicturePixels)
        return 1;
    width_ = width, height_ = height;
    return 0;
}
int MemoryPicture::SetFormat(int, int, int format) {
    format_ = format;
    return 0;
}
int MemoryPicture::SetPalette(int, int, const uint8_t *entries, int count) {
    // A count of 16 copies 64 bytes and leaves later entries unchanged.
    std::memcpy(palette_.data(), entries, static_cast<size_t>(std::clamp(count, 0, 256)) * 4);
    return 0;
}
int MemoryPicture::SetResolution(int, int, int xDpi, int yDpi) {
    xDpi_ = xDpi, yDpi_ = yDpi;
    return 0;
}
int MemoryPicture::SetAlpha(int, int, int hasAlpha) {
    alpha_ = hasAlpha != 0;
    return 0;
}
int MemoryPicture::PutRow(int, int, int row, const uint8_t *data) {
    if (pixels_.empty())
        Allocate();
    if (row < 0 || row >= height_)
        return 1;
    std::memcpy(pixels_.data() + static_cast<size_t>(row) * RowBytes(), data, RowBytes());
    return 0;
}
int MemoryPicture::PutAlphaRow(int, int, int row, const uint8_t *data) {
    // Alpha rows sent before the first pixel row are refused too, since nothing is allocated yet.
    if (row < 0 || row >= height_ || alphas_.empty())
        return 1;
    std::memcpy(alphas_.data() + static_cast<size_t>(row) * AlphaBytes(), data, AlphaBytes());
    return 0;
}

int MemoryPicture::GetSize(int, int, int *width, int *height) const {
    *width = width_, *height = height_;
    // Empty pixels mean no row has been stored yet.
    return pixels_.empty() ? 1 : 0;
}
int MemoryPicture::GetFormat(int, int, int *format) const {
    *format = format_;
    return pixels_.empty() ? 1 : 0;
}
int MemoryPicture::GetPalette(int, int, uint8_t *entries) const {
    // Copies all 1024 bytes whatever count was set, so the caller's buffer must hold 256 entries.
    std::memcpy(entries, palette_.data(), palette_.size());
    return 0;
}
int MemoryPicture::GetResolution(int, int, int *xDpi, int *yDpi) const {
    *xDpi = xDpi_, *yDpi = yDpi_;
    return 0;
}
int MemoryPicture::GetRow(int, int, int row, uint8_t *buffer) const {
    if (row < 0 || row >= height_)
        return 1;
    std::memcpy(buffer, Row(row), RowBytes());
    return 0;
}
int MemoryPicture::GetAlphaRow(int, int, int row, uint8_t *buffer) const {
    if (row < 0 || row >= height_ || alphas_.empty())
        return 1;
    std::memcpy(buffer, alphas_.data() + static_cast<size_t>(row) * AlphaBytes(), AlphaBytes());
    return 0;
}
int MemoryPicture::HasAlpha(int, int) const {
    return alpha_ ? 1 : 0;
}
