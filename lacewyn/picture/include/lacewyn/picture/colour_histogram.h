#pragma once
// Colour histograms of pictures over kvdith's 4096 bins: filling from a work area, adding a row,
// and taking the fullest bins as a palette.
#include <platform/kvdith/kvdith.h>

#include <kvwa/kvwa.h>

#include <array>

namespace lacewyn {

// The box block kvdith divides histograms into; one for the process, used on the main thread.
extern std::array<KDHISTOGRAMBOX, kKdMaxBoxes> HistogramBoxes;

// Adds every pixel of a grey (type 8) or 24-bit (type 16) picture; with ownBins the 24-bit rows
// go through AddRowToHistogram4096. Answers 1, or 0 for a null histogram or any failure.
int ComputeColorHistogram(const KvWA2000::ReadWA *picture, KDHISTOGRAMDATA *histogram, int ownBins);
// Adds a row of blue, green, red pixels, each counter saturating at 65535. Answers 1.
int AddRowToHistogram4096(const uint8_t *row, int width, KDHISTOGRAMDATA *histogram);
// Takes the fullest bin count times (the first of equal ones; bin 0 when all are empty), writing
// the lower corner of each bin's cube into table[i] (or, without a table, into out's entries) and
// emptying that bin. A given out gets version 0x300 and count entries.
void PickPopularColors(KDHISTOGRAMDATA *histogram, LOGPALETTE *out, PALETTEENTRY *table, int count);

} // namespace lacewyn
