#pragma once
// The histogram half of the dithering library: a colour histogram of 4096 bins (16 levels per
// channel), its division into colour boxes by a deterministic median cut, and the palette those
// boxes give.
#include <platform/win32/records.h>

#include <cstdint>

// A logical palette with room for 256 entries.
struct LOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[256];
};

inline constexpr int kKdHistogramBins = 4096;

// Bin of a pixel: (blue >> 4) * 256 + (green >> 4) * 16 + (red >> 4).
constexpr int KDHistogramBin(uint8_t red, uint8_t green, uint8_t blue) {
    return (blue >> 4) * 256 + (green >> 4) * 16 + (red >> 4);
}

// The locked histogram record; its third field addresses the 4096 saturating counters.
struct KDHISTOGRAMDATA {
    int32_t size;       // sizeof(KDHISTOGRAMDATA)
    int32_t pixelCount; // pixels added, saturating
    uint16_t *bins;
};

// One colour box of the division: inclusive bin ranges per channel (0-15) and its pixel count.
struct KDHISTOGRAMBOX {
    int32_t redMin, redMax;
    int32_t greenMin, greenMax;
    int32_t blueMin, blueMax;
    uint32_t count;
};
static_assert(sizeof(KDHISTOGRAMBOX) == 28);
inline constexpr int kKdMaxBoxes = 256; // a box block is 7168 bytes

using KDHISTOGRAM = struct KDHistogramObject *;

KDHISTOGRAM KDAllocDiscardableHistogram();
// Null for a null handle.
KDHISTOGRAMDATA *KDLockHistogram(KDHISTOGRAM histogram);
void KDUnlockHistogram(KDHISTOGRAM histogram);
void KDFreeHistogram(KDHISTOGRAM histogram);

// Adds a row of blue, green, red pixels. Answers 1, or 0 for a null record.
int KDGetRowStatistic(const uint8_t *row, int width, KDHISTOGRAMDATA *data);
// Splits the histogram into at most count boxes (1-256); answers the number of boxes, 0 when
// the histogram is empty or an argument is invalid.
int KDDivideHistogram(KDHISTOGRAMDATA *data, KDHISTOGRAMBOX *boxes, int count);
// Writes the pixel-weighted mean colour of each of count boxes into the palette (when given),
// with version 0x300 and the entry count.
void KDFillPalette(KDHISTOGRAMDATA *data, LOGPALETTE *palette, const KDHISTOGRAMBOX *boxes, int count);
