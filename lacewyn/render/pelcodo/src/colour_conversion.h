#pragma once
// The coder's colour conversion: RGB lines to luma and chroma blocks of one MCU row.
#include <cstddef>
#include <cstdint>

namespace Pelcodo::detail {

// Where the samples of one MCU row go: luma 2x1 (rows 1) or 2x2 (rows 2) blocks first in each
// MCU, then one chroma block each at cbOffset and crOffset.
struct ColourRowLayout {
    int lumaRows = 1; // vertical luma factor, 1 or 2
    int mcus = 0;
    std::size_t shortsPerMcu = 0;
    std::size_t cbOffset = 0, crOffset = 0;
};

// Converts 8 * lumaRows lines of 16 * mcus pixels (red, green, blue), lineBytes apart. Each chroma
// sample is the sum of the 2 or 4 pixels it covers divided by their count, truncating. Uses
// sixteen lanes where the processor allows; the samples never depend on the path.
void ConvertColourRow(const std::uint8_t *lines, std::size_t lineBytes, const ColourRowLayout &layout,
                      std::int16_t *coefficients);
// The plain one-pixel-at-a-time path, kept callable so tests can hold the two paths equal.
void ConvertColourRowScalar(const std::uint8_t *lines, std::size_t lineBytes, const ColourRowLayout &layout,
                            std::int16_t *coefficients);

} // namespace Pelcodo::detail
