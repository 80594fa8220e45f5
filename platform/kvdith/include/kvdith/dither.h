#pragma once
// Row dithering and fixed palettes of the kvdith stand-in: rows of one format (24-bit B, G, R for
// the colour model, 8-bit grey for the grey model) are reduced row by row to the format that the
// options name, with no dithering, error diffusion or an 8 x 8 Bayer pattern.
#include <platform/win32/records.h>

// A logical palette (version 0x300).
struct KDLOGPALETTE {
    WORD palVersion = 0x300;
    WORD palNumEntries = 0;
    PALETTEENTRY palPalEntry[256] = {};
};

// Palette kinds (flags bits 0-2) and dithering methods (flags >> 3).
enum : int {
    KD_KIND_GREY_LEVELS = 0,
    KD_KIND_DIRECT = 1,
    KD_KIND_GREY_PALETTE = 2,
    KD_KIND_IMAGE_PALETTE = 3,
    KD_KIND_UNIFORM = 5,
    KD_KIND_OPTIMISED = 7,
};
enum : int { KD_DITHER_NONE = 0, KD_DITHER_ERROR_DIFFUSION = 1, KD_DITHER_BAYER = 2 };

struct KDDITHER;
using KDHANDLE = KDDITHER *;

// Nonzero when rows can be reduced to this format.
int KDCheckRowFormat(int model, unsigned long colours, unsigned long flags);
// Starts dithering rows of columns first to last. For the image-palette and optimised kinds the
// palette is read (its entry count as given, so a caller may offer fewer entries than colours);
// for the others, when given, it receives the format's palette. Grey levels also take colour
// rows, each pixel becoming the grey (c0 + c1 + c2 + 1) / 3 first. The uniform kind has three
// formats: 8 colours (the corners of the colour cube, index 4 red + 2 green + blue, each 0 or 1),
// the 16 VGA colours, and 216 (6 x 6 x 6). Answers null when the format is refused. histogram
// (the locked histogram data, a pointer so it survives 64-bit) and the trailing zero argument
// are accepted and not needed here.
KDHANDLE KDInitRowDithering(int model, unsigned long colours, unsigned long flags, const void *histogram,
                            KDLOGPALETTE *palette, int phaseX, int phaseY, int first, int last, int reserved);
// Reduces one row; the output has 8 bits per pixel for at most 256 colours, else 24.
void KDDitherNextRow(const BYTE *source, BYTE *output, KDHANDLE handle);
void KDEndRowDithering(KDHANDLE handle);
