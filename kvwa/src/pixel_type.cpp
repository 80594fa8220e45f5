/*
 * Derives palette size and row stride from a type's bits per pixel.
 */
#include "pixel_type.h"

#include <kvwa/work_area.h>

namespace KvWA2000 {

int BitsPerPixel(int type) { return WATypeBitsPerPixel(type); }

int PaletteSizeOf(int type) {
    const int bits = BitsPerPixel(type);
    return bits <= 8 ? 1 << bits : 0;
}

int64_t RowStride(int64_t width, int bitsPerPixel) {
    // Rows end on 4-byte boundaries: 10 pixels of 24 bits take 32 bytes.
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace KvWA2000
