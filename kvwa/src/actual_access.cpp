/*
 * Reads and writes pixels and rows of a work area through one cached band. The row getters answer
 * from the cache when the row and mode fit, and otherwise call LoadBand, which swaps the held
 * page; GetPixel and SetPixel check the bounds, fetch their row this way and then unpack or pack
 * it by pixel type. A row address therefore lasts only until the next swap.
 */
#include "actual_access.h"

namespace KvWA2000 {

namespace {

// Words are stored low byte first, whatever the host's byte order, and need no alignment.
uint16_t ReadWord(const uint8_t *at) {
    return static_cast<uint16_t>(at[0] | at[1] << 8);
}

void WriteWord(uint8_t *at, uint16_t value) {
    at[0] = static_cast<uint8_t>(value);
    at[1] = static_cast<uint8_t>(value >> 8);
}

} // namespace

ActualAccess::ActualAccess(const ActualWA &wa)
    : wa_(&wa), type_(wa.GetType()), width_(wa.GetW()), height_(wa.GetH()), stride_(wa.GetBPLine()),
      bandRows_(wa.GetBandSize()) {}

ActualAccess::~ActualAccess() = default;

unsigned char *ActualAccess::LoadBand(int y, bool forWrite) const {
    // Leaves before touching the cache, so a row outside the image does not invalidate addresses
    // already handed out.
    if (y < 0 || y >= height_)
        return nullptr;
    // With bands of 256 rows, y = 300 lies in band 1: first_ becomes 256 and the address is 44
    // strides into the page.
    const int band = y / bandRows_;
    SharedPage &page = *wa_->Bands()[static_cast<size_t>(band)];
    // Drop the old hold first, so a write hold on this band never meets our own read pin.
    cached_.Reset();
    // An empty range matches no row, so if acquiring the page throws, the next call loads again
    // instead of using a stale range.
    first_ = end_ = 0;
    cached_ = forWrite ? page.AcquireWrite() : page.AcquireRead();
    first_ = band * bandRows_;
    end_ = std::min(first_ + bandRows_, height_);
    return cached_.data + static_cast<int64_t>(y - first_) * stride_;
}

int ActualAccess::GetPixel(int x, int y, unsigned short *c0, unsigned short *c1, unsigned short *c2) const {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return 1;
    const uint8_t *row = GetReadRow(y);
    auto put = [](unsigned short *out, unsigned value) {
        if (out)
            *out = static_cast<unsigned short>(value);
    };
    switch (type_) {
    case WA_1BIT:
        // The leftmost pixel is the highest bit: x = 10 reads bit 5 of byte 1.
        put(c0, (row[x >> 3] >> (7 - (x & 7))) & 1);
        break;
    case WA_4BIT:
        put(c0, (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4);
        break;
    case WA_8BIT:
    case WA_GRAY:
        put(c0, row[x]);
        break;
    case WA_16GRAY:
        put(c0, ReadWord(row + 2 * static_cast<int64_t>(x)));
        break;
    case WA_RGB: {
        const uint8_t *p = row + 3 * static_cast<int64_t>(x);
        // Colour is stored blue, green, red, while c0 is red, hence the reversed order here and in
        // the 48-bit case.
        put(c0, p[2]);
        put(c1, p[1]);
        put(c2, p[0]);
        break;
    }
    case WA_48RGB: {
        const uint8_t *p = row + 6 * static_cast<int64_t>(x);
        put(c0, ReadWord(p + 4));
        put(c1, ReadWord(p + 2));
        put(c2, ReadWord(p));
        break;
    }
    }
    return 1;
}

// Values are cut to the pixel's size, so 0x1FF is stored as 0xFF in 8 bits; a 1-bit pixel is set
// by any nonzero c0.
int ActualAccess::SetPixel(int x, int y, unsigned short c0, unsigned short c1, unsigned short c2) {
    if (x < 0 || x >= width_ || y < 0 || y >= height_)
        return 1;
    uint8_t *row = GetWriteRow(y);
    switch (type_) {
    case WA_1BIT: {
        const uint8_t mask = static_cast<uint8_t>(0x80 >> (x & 7));
        row[x >> 3] = c0 ? row[x >> 3] | mask : row[x >> 3] & ~mask;
        break;
    }
    case WA_4BIT: {
        uint8_t &byte = row[x >> 1];
        byte = (x & 1) ? (byte & 0xF0) | (c0 & 0x0F) : static_cast<uint8_t>((byte & 0x0F) | (c0 & 0x0F) << 4);
        break;
    }
    case WA_8BIT:
    case WA_GRAY:
        row[x] = static_cast<uint8_t>(c0);
        break;
    case WA_16GRAY:
        WriteWord(row + 2 * static_cast<int64_t>(x), c0);
        break;
    case WA_RGB: {
        uint8_t *p = row + 3 * static_cast<int64_t>(x);
        p[0] = static_cast<uint8_t>(c2);
        p[1] = static_cast<uint8_t>(c1);
        p[2] = static_cast<uint8_t>(c0);
        break;
    }
    case WA_48RGB: {
        uint8_t *p = row + 6 * static_cast<int64_t>(x);
        WriteWord(p, c2);
        WriteWord(p + 2, c1);
        WriteWord(p + 4, c0);
        break;
    }
    }
    return 1;
}

} // namespace KvWA2000
