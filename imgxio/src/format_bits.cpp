/*
 * Gives a format code its pixel size and rounds packed rows up to whole bytes.
 */
#include "format_bits.h"

namespace imgxio {

int FormatBits(int format) {
    switch (format) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
    case 8:
        return 8;
    case 16:
        return 24;
    case 32:
        return 16;
    case 64:
        return 48;
    default:
        return 0;
    }
}

size_t PackedRowBytes(int bits, size_t width) {
    // Ten 1-bit pixels: 17 / 8 gives 2 bytes.
    return (static_cast<size_t>(bits) * width + 7) / 8;
}

} // namespace imgxio
