#pragma once
// Rows of every work-area type in the two forms the depth conversion works on: three bytes per
// pixel (blue, green, red, as 24-bit rows hold them) and one grey byte per pixel; and the packers
// that write index bytes into 1-bit and 4-bit rows.
#include <platform/win32/records.h>

#include <array>
#include <cstdint>
#include <span>

namespace lacewyn {

// The grey of each source value of a palette or grey type: (c0 + c1 + c2 + 1) / 3 of its entry.
using GreyLookup = std::array<uint8_t, 256>;

// palette: the source's entries (types 2 and 4; ignored by the others).
GreyLookup MakeGreyLookup(int type, std::span<const PALETTEENTRY> palette);
// The grey (c0 + c1 + c2 + 1) / 3 of one colour, shared with the dithering's colour-to-grey rule.
constexpr uint8_t GreyOfColour(int c0, int c1, int c2) {
    return static_cast<uint8_t>((c0 + c1 + c2 + 1) / 3);
}

// Writes width three-byte pixels. 1-bit: set bits white, most significant bit first; 4-bit
// (high nibble first) and 8-bit palette: the entry's blue, green, red; grey types: the byte (the
// high byte of a 16-bit sample) three times; 24-bit unchanged; 48-bit the high byte of each
// channel.
void UnpackRowToBgr(int type, const uint8_t *row, int width, std::span<const PALETTEENTRY> palette,
                    uint8_t *out);
// Writes width grey bytes of a 4-bit, 8-bit palette, 8-bit grey or 16-bit grey row.
void UnpackRowToGrey(int type, const uint8_t *row, int width, const GreyLookup &lookup, uint8_t *out);

// Any non-zero index sets its bit, most significant bit first; a partial last byte is written.
void PackRow1(const uint8_t *indices, int width, uint8_t *out);
// High nibble first, OR-ed into a row zeroed first.
void PackRow4(const uint8_t *indices, int width, uint8_t *out);

} // namespace lacewyn
