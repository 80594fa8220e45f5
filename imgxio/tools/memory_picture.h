#pragma once
// A picture held in memory: a sink that takes every format imgxio offers and a source that
// gives the same rows back.
#include <imgxio/imgxio.h>

#include <cstdint>
#include <vector>

// The most pixels a picture in memory may have (8 bytes each at most: 2 GiB).
inline constexpr int64_t kMaxMemoryPicturePixels = int64_t(1) << 28;

class MemoryPicture final : public CAbstractReadWA, public CAbstractWriteWA {
public:
    int SetSize(int, int, int width, int height) override;
    int SetFormat(int, int, int format) override;
    int SetPalette(int, int, const uint8_t *entries, int count) override;
    int SetResolution(int, int, int xDpi, int yDpi) override;
    int PutRow(int, int, int row, const uint8_t *data) override;
    int PutAlphaRow(int, int, int row, const uint8_t *data) override;
    int SetAlpha(int, int, int hasAlpha) override;

    int GetSize(int, int, int *width, int *height) const override;
    int GetFormat(int, int, int *format) const override;
    int GetPalette(int, int, uint8_t *entries) const override;
    int GetResolution(int, int, int *xDpi, int *yDpi) const override;
    int GetRow(int, int, int row, uint8_t *buffer) const override;
    int GetAlphaRow(int, int, int row, uint8_t *buffer) const override;
    int HasAlpha(int, int) const override;

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Row `row` from the bottom.
    const uint8_t *Row(int row) const { return pixels_.data() + static_cast<size_t>(row) * RowBytes(); }

private:
    size_t RowBytes() const;
    size_t AlphaBytes() const;
    void Allocate();
    int width_ = 0, height_ = 0, format_ = 0, xDpi_ = 72, yDpi_ = 72;
    bool alpha_ = false;
    std::vector<uint8_t> palette_ = std::vector<uint8_t>(256 * 4, 0);
    std::vector<uint8_t> pixels_, alphas_;
};
