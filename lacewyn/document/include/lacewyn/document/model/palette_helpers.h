#pragma once
// Helpers over palettes of four-byte entries (red, green, blue, spare).
#include <cstdint>

namespace lacewyn {

// Keeps the first occurrence of each colour, in order, packed at the start; *count becomes the
// number kept (0 for a count below 1).
void RemoveDuplicatePaletteColors(uint8_t *rgb4, int *count);

} // namespace lacewyn
