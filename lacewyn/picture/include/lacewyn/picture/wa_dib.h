#pragma once
// Packed DIBs (header, colour table, bottom-up rows padded to 4 bytes) made from work areas and
// from screen bitmaps. An empty block means failure.
#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include <cstdint>
#include <vector>

class QPixmap;

namespace lacewyn {

// A rectangle of the picture (clipped to it; 1- and 4-bit pictures start on a byte), rows in
// the picture's order from the rectangle's top row. Bits: 1 and 4 as they are, 8 for palette
// and grey pictures (16-bit grey by its high bytes), 24 for colour (48-bit by its high bytes).
std::vector<uint8_t> WARectToDIB(const KvWA2000::ReadWA *picture, const RECT &rect);
// The whole picture scaled nearest-neighbour to fit inside the box with its aspect kept, at
// least 1 x 1.
std::vector<uint8_t> WAToFittedDIB(const KvWA2000::ReadWA *picture, SIZE box);
// A 24-bit DIB of the bitmap.
std::vector<uint8_t> BitmapToDIB24(const QPixmap &bitmap);

} // namespace lacewyn
