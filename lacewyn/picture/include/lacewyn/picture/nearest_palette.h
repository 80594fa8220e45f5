#pragma once
// The nearest palette entry to a colour: smallest squared RGB distance, the lowest index among
// equally near entries. One search serves the whole program; it lives with the dithering library.
#include <platform/kvdith/nearest_grid.h>

namespace lacewyn {

// For many look-ups against one palette.
using NearestPaletteSearch = ::NearestGrid;
using ::GetNearestPaletteIndex;

} // namespace lacewyn
