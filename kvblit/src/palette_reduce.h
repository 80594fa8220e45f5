#pragma once
// Shrinks a palette to the free colours of a palette display by merging nearest entries.
#include <array>
#include <cstdint>
#include <platform/win32/records.h>
#include <vector>

namespace kvblit {

// Reduces entries to at most limit (at least 2) survivors; remap receives, for each of the 256
// indices of the original palette, the index of its survivor in the result.
std::vector<PALETTEENTRY> ReducePalette(const std::vector<PALETTEENTRY> &entries, int limit,
                                        std::array<uint8_t, 256> &remap);

} // namespace kvblit
