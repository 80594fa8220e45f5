#pragma once
// A scan as the packed device-independent bitmap of a native transfer: a BITMAPINFOHEADER, the
// colour table, then bottom-up rows padded to four bytes. Grey keeps 8 bits with a grey table,
// black-and-white keeps 1 bit with black and white; colour becomes BGR bytes, and 16-bit
// samples keep their high byte.
#include "sane_scan.h"

#include <platform/twain/twain.h>

namespace twain32 {

// A TwHandle block, or null when the memory is not there.
TW_HANDLE PackNativeDib(const ScanImage &image);

} // namespace twain32
