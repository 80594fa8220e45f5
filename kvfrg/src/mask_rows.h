#pragma once
// Row access to a mask fragment's pixels in the mask's own grid, and the pixel writes shared by
// the shape rasterisers. A row pointer is valid until the next row is asked for.
#include "record.h"

#include <algorithm>
#include <cstdint>

namespace kvfrg {

class MaskRows {
public:
    explicit MaskRows(FRAGMENT mask);
    int Width() const { return width_; }
    int Height() const { return height_; }
    int OriginX() const { return ox_; }
    int OriginY() const { return oy_; }
    uint8_t *WriteRow(int y) { return access_->GetWriteRow(y); }
    const uint8_t *ReadRow(int y) const { return access_->GetReadRow(y); }

private:
    KvWA2000::Ptr<KvWA2000::ReadWA::Access> access_;
    int width_, height_, ox_, oy_;
};

// Sets columns [x0, x1) of a row, clipped to 0..width.
inline void FillSpan(uint8_t *row, int64_t x0, int64_t x1, int width, uint8_t value) {
    x0 = std::max<int64_t>(x0, 0);
    x1 = std::min<int64_t>(x1, width);
    if (x1 > x0)
        std::fill(row + x0, row + x1, value);
}

// Blends a pixel toward value by a coverage in whole percent (100 writes the value).
inline void BlendPixel(uint8_t &pixel, int coverage, uint8_t value) {
    if (coverage >= 100)
        pixel = value;
    else if (coverage > 0)
        pixel = uint8_t(((100 - coverage) * pixel + coverage * value) / 100);
}

// The value a shape writes for add (14) and subtract (2); other codes are not drawn directly.
inline bool DrawValue(int code, uint8_t *value) {
    if (code != 14 && code != 2)
        return false;
    *value = code == 14 ? 255 : 0;
    return true;
}

// A new 8-bit grey work area holding one reference for the caller; null when out of memory.
KvWA2000::WA *NewGreyWA(int width, int height);

// A mask fragment at (x, y) that takes over one reference to the work area; null on failure
// (the reference is then released).
FRAGMENT AdoptMaskWA(KvWA2000::WA *wa, int x, int y);

} // namespace kvfrg
