#pragma once
// The seven pixel types and the row layout they share.
#include <cstdint>

namespace KvWA2000 {

// Bits per pixel of a type code, or 0 for a code outside the seven.
int BitsPerPixel(int type);
// Palette entries of a type: 2 to the bits per pixel up to 8 bits, else none.
int PaletteSizeOf(int type);
// ((width x bits + 31) / 32) x 4, in 64 bits.
int64_t RowStride(int64_t width, int bitsPerPixel);

} // namespace KvWA2000
