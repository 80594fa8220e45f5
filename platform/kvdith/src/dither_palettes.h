#pragma once
// The fixed palettes of the dithering formats.
#include <kvdith/dither.h>

namespace kvdith {

// Fills palette with count evenly spaced grey levels (count >= 2).
void FillGreyRamp(KDLOGPALETTE &palette, int count);
// The 8 corners of the colour cube, index = 4 red + 2 green + blue (each 0 or 1).
void FillCorners8(KDLOGPALETTE &palette);
// The 16 colours of the standard VGA palette.
void FillVga16(KDLOGPALETTE &palette);
// 6 x 6 x 6 levels, index = 36 red + 6 green + blue.
void FillUniform216(KDLOGPALETTE &palette);

} // namespace kvdith
