#pragma once
// A packed device-independent bitmap in memory: a 40-byte header, the colour table, then the
// rows bottom-up, each padded to a multiple of 4 bytes. Bad arguments throw
// std::invalid_argument with the texts callers already show.
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include <platform/win32/records.h>

class QImage;

namespace lacewyn {

class CDib {
public:
    // A blank DIB of 1, 4, 8 or 24 bits; palette DIBs copy 2^bits entries of `table`.
    CDib(int width, int height, int bitsPerPixel, const RGBQUAD *table);
    static CDib Create(int width, int height, int bitsPerPixel, const RGBQUAD *table) {
        return CDib(width, height, bitsPerPixel, table);
    }
    // A 24-bit copy of the image, upright rows turned bottom-up, resolution in pixels per metre.
    explicit CDib(const QImage &image);
    CDib(const CDib &other);
    explicit CDib(const CDib *other);
    // A packed DIB in `block`: copied when `copy` is set, else wrapped (the caller keeps the
    // memory alive and may see it changed).
    CDib(std::span<uint8_t> block, bool copy);
    CDib &operator=(const CDib &) = delete;
    CDib(CDib &&) noexcept = default;
    CDib &operator=(CDib &&) noexcept = default;
    ~CDib() = default;

    // Reverses the row order in place; answers 1.
    int FlipVertical();
    // Stretches to a 24-bit DIB of the new size with area-averaging; false without bits or for
    // a size below 1.
    bool Resize(int width, int height);

    int State() const { return state_; }
    BITMAPINFOHEADER Header() const;
    std::span<const RGBQUAD> ColourTable() const;
    uint8_t *Bits() { return block_.data() + bitsOffset_; }
    const uint8_t *Bits() const { return block_.data() + bitsOffset_; }
    size_t Stride() const { return stride_; }
    std::span<const uint8_t> Packed() const { return block_; }

private:
    CDib() = default;
    void Adopt(std::vector<uint8_t> block);
    void Wrap(std::span<uint8_t> block);

    int state_ = 0;
    std::vector<uint8_t> owned_;
    std::span<uint8_t> block_;
    size_t bitsOffset_ = 0;
    size_t tableOffset_ = 0;
    size_t tableEntries_ = 0;
    size_t stride_ = 0;
};

} // namespace lacewyn
