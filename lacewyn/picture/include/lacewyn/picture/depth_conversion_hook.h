#pragma once
// The colour-depth conversion to 1-, 4- and 8-bit palette types lives in the document layer
// above; the program installs it here at start-up so picture routines can reach it.
#include <kvwa/work_area.h>
#include <platform/kvdith/kvdith.h>
#include <platform/win32/records.h>

namespace lacewyn {

// source, target bits (1, 4, 8 or 24), dithering, optimised palette, histogram or null, palette
// of 256 entries or null; answers a work area holding one reference for the caller, or null.
using DepthConversion = KvWA2000::WA *(*)(KvWA2000::WA *source, int bits, bool dither, bool optimised,
                                          KDHISTOGRAM histogram, const PALETTEENTRY *palette);

void SetDepthConversion(DepthConversion conversion);
// Null until the program installs one.
DepthConversion InstalledDepthConversion();

} // namespace lacewyn
