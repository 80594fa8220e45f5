#pragma once
#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

// A 24-bit picture of the hue circle, hue rising with the row; the left half darkens towards
// its left edge, the right half pales towards its right edge. Null when it cannot be made.
OwnedWorkArea HueSpectrumWA(int width, int height);

} // namespace lacewyn
