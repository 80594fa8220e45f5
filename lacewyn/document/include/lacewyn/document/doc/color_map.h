#pragma once
// Which document floss each floss index of another pattern becomes.
#include <array>
#include <cstdint>

namespace lacewyn {

using ColorMap = std::array<uint16_t, 256>;

// Every index to itself: the map of all composition.
inline constexpr ColorMap kIdentityColorMap = [] {
    ColorMap map{};
    for (size_t i = 0; i < map.size(); ++i)
        map[i] = static_cast<uint16_t>(i);
    return map;
}();

} // namespace lacewyn
