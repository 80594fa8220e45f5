#pragma once
// Decoder output of the common colour layout: luma two blocks wide (one or two high), chroma
// one block per MCU, turned into red, green, blue bytes.
#include <cstddef>
#include <cstdint>

namespace Pelcodo::detail {

// Where one output line's samples sit in each MCU's block storage.
struct WideLumaLine {
    const std::uint8_t *samples = nullptr; // the first MCU's blocks
    std::size_t mcuStride = 0;             // bytes from one MCU's blocks to the next
    int mcuCount = 0;
    int lumaOffset = 0; // the line's first luma sample (the second luma block follows 64 on)
    int cbOffset = 0, crOffset = 0;
};

// 16 pixels (48 bytes) per MCU; vector path where AVX2 is present.
void ConvertWideLumaLine(const WideLumaLine &line, std::uint8_t *out);
// The table path alone, kept callable so tests can hold the paths equal.
void ConvertWideLumaLineScalar(const WideLumaLine &line, std::uint8_t *out);

} // namespace Pelcodo::detail
