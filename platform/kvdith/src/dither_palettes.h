#pragma once
// The fixed palettes of the dithering formats and the nearest-entry search over any palette.
#include <kvdith/dither.h>

#include <array>
#include <cstdint>

namespace kvdith {

// Fills palette with count evenly spaced grey levels (count >= 2).
void FillGreyRamp(KDLOGPALETTE &palette, int count);
// The 8 corners of the colour cube, index = 4 red + 2 green + blue (each 0 or 1).
void FillCorners8(KDLOGPALETTE &palette);
// The 16 colours of the standard VGA palette.
void FillVga16(KDLOGPALETTE &palette);
// 6 x 6 x 6 levels, index = 36 red + 6 green + blue.
void FillUniform216(KDLOGPALETTE &palette);

// Exact nearest entry by squared distance, lowest index on ties, with a small memo of answers.
class NearestEntry {
public:
    explicit NearestEntry(const KDLOGPALETTE &palette);
    int find(int red, int green, int blue);

private:
    const KDLOGPALETTE &palette_;
    std::array<uint32_t, 4096> keys_;
    std::array<uint8_t, 4096> answers_{};
};

} // namespace kvdith
