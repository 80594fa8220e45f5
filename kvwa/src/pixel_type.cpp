#include "pixel_type.h"

#include <kvwa/work_area.h>

namespace KvWA2000 {

int BitsPerPixel(int type) {
    switch (type) {
    case WA_1BIT:
        return 1;
    case WA_4BIT:
        return 4;
    case WA_8BIT:
    case WA_GRAY:
        return 8;
    case WA_RGB:
        return 24;
    case WA_16GRAY:
        return 16;
    case WA_48RGB:
        return 48;
    default:
        return 0;
    }
}

int PaletteSizeOf(int type) {
    const int bits = BitsPerPixel(type);
    return bits <= 8 ? 1 << bits : 0;
}

int64_t RowStride(int64_t width, int bitsPerPixel) {
    return (width * bitsPerPixel + 31) / 32 * 4;
}

} // namespace KvWA2000
