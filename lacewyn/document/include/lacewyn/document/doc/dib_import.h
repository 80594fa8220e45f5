#pragma once
// Device-independent bitmaps (the clipboard's, a rendered page's) as picture work areas. Every
// size, count and offset is checked against the bytes given; anything malformed answers null.
#include <lacewyn/document/archive/work_area_stream.h>

#include <cstdint>
#include <span>
#include <vector>

class QImage;

namespace lacewyn {

// header: a 40-byte information header or a 12-byte core header with its colour table; bits: the
// rows. 1-, 4- and 8-bit bitmaps keep their form (a grey-ramp table gives grey); with force24, or
// a 1-bit table that is not black and white, the pixels become 24-bit colour. The work area's
// row 0 is the picture's bottom row.
WAPtr CreateWAFromDib(std::span<const uint8_t> header, std::span<const uint8_t> bits, int force24) noexcept;
// A packed bitmap: the header, its colour table, then the rows.
WAPtr CreateWAFromGlobalDib(std::span<const uint8_t> packed, int force24) noexcept;
// A packed bitmap of an image: 1-bit and indexed images keep their table, grey images become 8-bit
// grey ramps, anything else 24-bit colour; rows bottom-up, resolution carried over.
std::vector<uint8_t> PackedDibFromImage(const QImage &image);

} // namespace lacewyn
