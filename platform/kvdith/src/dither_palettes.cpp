/*
 * Fills the entries of a caller's palette with grey levels, cube corners, VGA colours or a 6 x 6 x
 * 6 cube, setting palNumEntries to match and leaving each entry's flags at 0.
 */
#include "dither_palettes.h"

namespace kvdith {

void FillGreyRamp(KDLOGPALETTE &palette, int count) {
    palette.palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        // Adding half the divisor rounds to the nearest level: with count 3, entry 1 is (255 + 1)
        // / 2 = 128. The ends stay exactly 0 and 255.
        const BYTE v = BYTE((i * 255 + (count - 1) / 2) / (count - 1));
        palette.palPalEntry[i] = PALETTEENTRY{v, v, v, 0};
    }
}

void FillCorners8(KDLOGPALETTE &palette) {
    palette.palNumEntries = 8;
    for (int i = 0; i < 8; ++i)
        palette.palPalEntry[i] =
            PALETTEENTRY{BYTE(i >> 2 & 1 ? 255 : 0), BYTE(i >> 1 & 1 ? 255 : 0), BYTE(i & 1 ? 255 : 0), 0};
}

void FillVga16(KDLOGPALETTE &palette) {
    static constexpr BYTE kColours[16][3] = {{0, 0, 0},       {128, 0, 0},   {0, 128, 0},   {128, 128, 0},
                                             {0, 0, 128},     {128, 0, 128}, {0, 128, 128}, {192, 192, 192},
                                             {128, 128, 128}, {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                                             {0, 0, 255},     {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
    palette.palNumEntries = 16;
    for (int i = 0; i < 16; ++i)
        palette.palPalEntry[i] = PALETTEENTRY{kColours[i][0], kColours[i][1], kColours[i][2], 0};
}

void FillUniform216(KDLOGPALETTE &palette) {
    palette.palNumEntries = 216;
    // Steps of 51 make level 5 exactly 255. Index 47 splits into 1, 1 and 5, which gives (51, 51,
    // 255).
    for (int i = 0; i < 216; ++i)
        palette.palPalEntry[i] = PALETTEENTRY{BYTE(i / 36 * 51), BYTE(i / 6 % 6 * 51), BYTE(i % 6 * 51), 0};
}

} // namespace kvdith
