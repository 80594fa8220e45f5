#pragma once
#include "tables.h"

namespace Pelcodo::detail {

// Scales a base table for a quality; quality is clamped to 1..100 and entries to 1..255.
QuantTable ScaledQuantTable(const std::array<std::uint8_t, 64> &base, int quality);

} // namespace Pelcodo::detail
