/*
 * Builds one memory block holding a whole bitmap from a finished scan. PackNativeDib chooses the
 * layout from samples and depth, allocates header, table and pixels together, then fills them in
 * that order. Rows of 1-bit or 8-bit grey are copied as they are; other rows go through
 * WriteBgrRow, which takes its 8-bit values from SampleAt unless they are already 8-bit colour.
 */
#include "native_dib.h"

#include <platform/twain/twain_memory.h>

#include <cmath>
#include <cstring>

namespace twain32 {
namespace {

#pragma pack(push, 2)
struct DibHeader {
    uint32_t size;
    int32_t width;
    int32_t height;
    uint16_t planes;
    uint16_t bitCount;
    uint32_t compression;
    uint32_t sizeImage;
    int32_t xPelsPerMeter;
    int32_t yPelsPerMeter;
    uint32_t clrUsed;
    uint32_t clrImportant;
};
#pragma pack(pop)
static_assert(sizeof(DibHeader) == 40);

// Copies through memcpy because a sample need not lie on an aligned address.
uint16_t Sample16(const uint8_t *row, int index) {
    uint16_t value;
    std::memcpy(&value, row + index * 2, 2);
    return value;
}

// The index counts samples, not pixels. In 1-bit rows the leftmost sample is the top bit: index 10
// tests 0x20 of byte 1.
uint8_t SampleAt(const ScanImage &image, const uint8_t *row, int index) {
    switch (image.depth) {
    case 1:
        return (row[index / 8] & (0x80 >> (index % 8))) ? 255 : 0;
    case 16:
        return uint8_t(Sample16(row, index) >> 8);
    default:
        return row[index];
    }
}

void WriteBgrRow(const ScanImage &image, const uint8_t *from, uint8_t *to) {
    if (image.samples == 3 && image.depth == 8) {
        for (int x = 0; x < image.width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
        return;
    }
    for (int x = 0; x < image.width; ++x, to += 3) {
        if (image.samples == 3) {
            to[2] = SampleAt(image, from, x * 3);
            to[1] = SampleAt(image, from, x * 3 + 1);
            to[0] = SampleAt(image, from, x * 3 + 2);
        } else {
            to[0] = to[1] = to[2] = SampleAt(image, from, x);
        }
    }
}

} // namespace

TW_HANDLE PackNativeDib(const ScanImage &image) {
    const bool bw = image.samples == 1 && image.depth == 1;
    const bool grey = image.samples == 1 && image.depth == 8;
    // 16-bit grey has no table here, so it becomes 24-bit with three equal bytes.
    const int bitCount = bw ? 1 : grey ? 8 : 24;
    const int colours = bw ? 2 : grey ? 256 : 0;
    // Rounds up to whole 32-bit words: 10 pixels of 24 bits give (240 + 31) / 32 = 8 words, 32
    // bytes.
    const size_t stride = ((size_t(image.width) * bitCount + 31) / 32) * 4;
    const size_t pixels = stride * size_t(image.height);
    TW_HANDLE handle = platform::TwHandleAlloc(sizeof(DibHeader) + size_t(colours) * 4 + pixels);
    if (!handle)
        return nullptr;
    auto *bytes = static_cast<uint8_t *>(platform::TwHandleLock(handle));
    // An inch is 0.0254 m, so 300 dpi becomes 11811.
    const auto pelsPerMeter = int32_t(std::lround(image.dpi / 0.0254));
    const DibHeader header{
        40,           image.width,  image.height,      1, uint16_t(bitCount), 0, uint32_t(pixels),
        pelsPerMeter, pelsPerMeter, uint32_t(colours), 0};
    std::memcpy(bytes, &header, sizeof header);
    uint8_t *table = bytes + sizeof header;
    for (int i = 0; i < colours; ++i) {
        // Two colours give 0 and 255; with 256 the level equals the index.
        const uint8_t level = uint8_t(i * 255 / (colours - 1));
        table[i * 4] = table[i * 4 + 1] = table[i * 4 + 2] = level;
    }
    uint8_t *bits = table + colours * 4;
    for (int y = 0; y < image.height; ++y) {
        const uint8_t *from = image.rows.data() + size_t(y) * image.bytesPerRow;
        // Image row 0 goes to the last stride, since the bitmap is stored bottom-up.
        uint8_t *to = bits + size_t(image.height - 1 - y) * stride;
        if (bw || grey)
            std::memcpy(to, from, image.bytesPerRow);
        else
            WriteBgrRow(image, from, to);
    }
    return handle;
}

} // namespace twain32
