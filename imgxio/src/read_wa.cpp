/*
 * Collects the rows a reader delivers into a 24-bit DIB held in one byte vector. Size and format
 * are only noted as they arrive; the vector is made when the first row comes, so both must be set
 * by then. Each accepted row is copied to its place behind the header, and once the format or the
 * allocation has failed no later row is taken.
 */
#include "read_wa.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <stdexcept>

namespace imgxio {

namespace {

constexpr size_t kDibHeaderSize = 40;
constexpr size_t kSpareBytes = 1024;

void PutLittle32(uint8_t *at, uint32_t value) {
    for (int i = 0; i < 4; ++i)
        at[i] = static_cast<uint8_t>(value >> (8 * i));
}

} // namespace

// Rounds the row up to a multiple of 4 bytes: 5 pixels are 15 bytes, and (120 + 31) / 32 * 4 = 16.
size_t DibStride(int width) {
    return (static_cast<size_t>(width) * 24 + 31) / 32 * 4;
}

void WriteDibHeader(uint8_t *header, int width, int height, uint32_t imageSize, int32_t pixelsPerMetre) {
    std::memset(header, 0, kDibHeaderSize);
    PutLittle32(header, kDibHeaderSize);
    PutLittle32(header + 4, static_cast<uint32_t>(width));
    PutLittle32(header + 8, static_cast<uint32_t>(height));
    header[12] = 1;  // planes
    header[14] = 24; // bits
    PutLittle32(header + 20, imageSize);
    PutLittle32(header + 24, static_cast<uint32_t>(pixelsPerMetre));
    PutLittle32(header + 28, static_cast<uint32_t>(pixelsPerMetre));
}

int CReadWA::SetSize(int, int, int width, int height) {
    width_ = width;
    height_ = height;
    return 0;
}

int CReadWA::SetFormat(int, int, int format) {
    format_ = format;
    return 0;
}

// The count is held to 0 to 256 entries of 4 bytes, so 300 copies 1024 bytes and -1 copies none.
int CReadWA::SetPalette(int, int, const uint8_t *entries, int count) {
    std::memcpy(palette_, entries, static_cast<size_t>(std::clamp(count, 0, 256)) * 4);
    return 0;
}

int CReadWA::SetResolution(int, int, int xDpi, int yDpi) {
    xDpi_ = xDpi;
    yDpi_ = yDpi;
    return 0;
}

bool CReadWA::Allocate() {
    if (width_ <= 0 || height_ <= 0)
        return false;
    stride_ = DibStride(width_);
    const uint64_t imageSize = static_cast<uint64_t>(stride_) * static_cast<uint64_t>(height_);
    // The header has 32 bits for the image size, so a larger picture is refused here.
    if (imageSize > UINT32_MAX)
        return false;
    try {
        dib_.assign(kDibHeaderSize + imageSize + kSpareBytes, 0);
    } catch (const std::bad_alloc &) {
        return false;
    } catch (const std::length_error &) {
        return false;
    }
    WriteDibHeader(dib_.data(), width_, height_, static_cast<uint32_t>(imageSize), 0);
    return true;
}

int CReadWA::PutRow(int, int, int row, const uint8_t *data) {
    if (refused_)
        return 1;
    // A refusal here is final, while a bad row number below fails just its own call.
    if (dib_.empty() && (format_ != kImExp24Bit || !Allocate())) {
        refused_ = true;
        return 1;
    }
    if (row < 0 || row >= height_)
        return 1;
    // The row is width x 3 bytes long; the padding up to the stride stays zero.
    std::memcpy(dib_.data() + kDibHeaderSize + static_cast<size_t>(row) * stride_, data,
                static_cast<size_t>(width_) * 3);
    return 0;
}

const uint8_t *CReadWA::Row(int row) const {
    return dib_.data() + kDibHeaderSize + static_cast<size_t>(row) * stride_;
}

} // namespace imgxio
