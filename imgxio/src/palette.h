#pragma once
// Palette planes (red, green, blue; 256 bytes each) and how a palette is classified.
#include <cstdint>

namespace imgxio {

inline constexpr int kPlaneSize = 256;

struct PaletteFlags {
    bool colour = false;
    bool palette = false;
    bool inverted = false;
};

// Decides whether a palette is a colour palette, a plain or inverted grey ramp, or an irregular
// grey palette, adjusting the flags.
void ClassifyPalette(int bits, const uint8_t *planes, PaletteFlags &flags);
// After classification, for up to 8 bits: pictures without palette get the (inverted) grey
// ramp, grey palettes copy their red plane into green and blue.
void SettlePalettePlanes(int bits, uint8_t *planes, const PaletteFlags &flags);
// Entry i of n: 255 x i / (n - 1), truncated or rounded to nearest.
uint8_t RampTruncated(int i, int n);
uint8_t RampRounded(int i, int n);
// Four-byte entries red, green, blue, 0 from the planes.
void PlanesToEntries(const uint8_t *planes, int count, uint8_t *entries);
void EntriesToPlanes(const uint8_t *entries, int count, uint8_t *planes);

} // namespace imgxio
