/*
 * Turns a quality into a percentage and multiplies a base table by it, rounding to nearest and
 * keeping entries within one byte.
 */
#include "quality.h"

#include <algorithm>

namespace Pelcodo::detail {

QuantTable ScaledQuantTable(const std::array<std::uint8_t, 64> &base, int quality) {
    quality = std::clamp(quality, 1, 100);
    // 25 gives 200, 50 gives 100 and 75 gives 50; 100 gives 0, where the clamp lifts each entry to
    // 1.
    const long scale = quality <= 50 ? 5000 / quality : 200 - 2 * quality;
    QuantTable table;
    for (int i = 0; i < 64; ++i) {
        auto entry = static_cast<std::uint16_t>((scale * base[i] + 50) / 100);
        entry = std::clamp<std::uint16_t>(entry, 1, 32767);
        table.values[i] = std::min<std::uint16_t>(entry, 255);
    }
    table.precision = 8;
    return table;
}

} // namespace Pelcodo::detail
