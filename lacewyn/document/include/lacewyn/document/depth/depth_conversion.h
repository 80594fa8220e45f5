#pragma once
// Colour-depth conversion of work areas to 1-bit, 4-bit palette, 8-bit palette or 24-bit, with a
// palette made from the picture (octree) or a fixed one, and row-by-row dithering.
#include <kvdith/dither.h>
#include <kvwa/work_area.h>
#include <platform/kvdith/kvdith.h>
#include <platform/win32/records.h>

#include <memory>
#include <span>

namespace lacewyn {

struct HistogramFree {
    void operator()(KDHistogramObject *histogram) const { KDFreeHistogram(histogram); }
};
// An owned kvdith histogram.
using HistogramHandle = std::unique_ptr<KDHistogramObject, HistogramFree>;

// A work area holding one reference for the caller, or null. bits: 1, 4, 8 or 24. histogram:
// the caller's, or null to use one of the conversion's own. palette: 256 entries used as given
// for an 8-bit target, or null. A source that needs no reduction comes back with one more
// reference.
KvWA2000::WA *ConvertWADepth(KvWA2000::WA *source, int bits, bool dither, bool optimised,
                             KDHISTOGRAM histogram, const PALETTEENTRY *palette);

// The palette ConvertWADepth would use, in out (256 entries, the rest zeroed); answers the
// number of entries it fills, 0 on failure. Where the conversion reduces colours, histogram
// receives the newly allocated histogram, unlocked.
int ConversionPalette(KvWA2000::WA *source, int bits, bool optimised, std::span<PALETTEENTRY, 256> out,
                      HistogramHandle &histogram);

// The octree palette of at most maxColours colours of every row, darkest first (by the sum of
// the three colour bytes); answers the entry count it writes into palette.
int OctreePaletteOfWA(KvWA2000::WA *source, int maxColours, KDLOGPALETTE &palette);

} // namespace lacewyn
