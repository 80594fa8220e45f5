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

// Shorts of pending chroma sums each MCU needs while its rows of two luma lines are half done.
inline constexpr std::size_t kPendingChromaPerMcu = 32;

// Converts line `line` (0 .. 8 * lumaRows - 1) of an MCU row: 16 * mcus pixels of red, green,
// blue. Each chroma sample is the sum of the 2 or 4 pixels it covers divided by their count,
// truncating; with two luma rows the first line of a pair leaves its sums in `pending`
// (kPendingChromaPerMcu shorts per MCU) for the second. Uses sixteen lanes where the processor
// allows; the samples never depend on the path, but one path must convert both lines of a pair.
void ConvertColourLine(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                       std::int16_t *coefficients, std::int16_t *pending);
// The plain one-pixel-at-a-time path, kept callable so tests can hold the two paths equal.
void ConvertColourLineScalar(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                             std::int16_t *coefficients, std::int16_t *pending);

} // namespace Pelcodo::detail
