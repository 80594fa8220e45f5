#pragma once
// CReadWA: the sink the thumbnail browser reads pictures through, into a bottom-up 24-bit DIB
// (40-byte header, rows of a 4-byte stride, 1024 spare bytes). Other formats are refused.
#include <imgxio/imgxio.h>

#include <cstdint>
#include <vector>

namespace imgxio {

class CReadWA : public CAbstractReadWA {
public:
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *entries, int count) override;
    int SetResolution(int, int, int xDpi, int yDpi) override;
    // 1 for a format other than 24-bit, a row outside the picture or a DIB that cannot be had.
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }

    bool HasPicture() const { return !dib_.empty(); }
    int Width() const { return width_; }
    int Height() const { return height_; }
    size_t Stride() const { return stride_; }
    // Row `row` counted from the bottom.
    const uint8_t *Row(int row) const;
    const std::vector<uint8_t> &Dib() const { return dib_; }
    // Gives the DIB up: whoever read through the sink frees it.
    void FreeDib() { std::vector<uint8_t>().swap(dib_); }

private:
    bool Allocate();

    std::vector<uint8_t> dib_;
    size_t stride_ = 0;
    int width_ = 0, height_ = 0, format_ = 0, xDpi_ = 0, yDpi_ = 0;
    uint8_t palette_[256 * 4] = {};
    bool refused_ = false;
};

// The 40-byte header of a bottom-up 24-bit DIB.
void WriteDibHeader(uint8_t *header, int width, int height, uint32_t imageSize, int32_t pixelsPerMetre);
size_t DibStride(int width);

} // namespace imgxio
