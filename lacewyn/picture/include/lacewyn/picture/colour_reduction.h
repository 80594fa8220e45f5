#pragma once
// Reducing a picture to an optimised palette of its own colours.
#include <kvwa/kvwa.h>

#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

inline constexpr int kMinReduceColours = 2;
inline constexpr int kMaxReduceColours = 256;
// Below this many colours the palette is the fullest bins of the 12-bit cube, else the
// median-cut boxes of the histogram.
inline constexpr int kPopularPickBelow = 16;

// A 24-bit copy whose pixels inside the selection (null: whole picture) take the nearest colour
// of a palette of `colours` (clamped to 2..256) built from the whole picture's histogram. Null when
// the picture is null or memory runs out.
OwnedWorkArea ApplyColourReduction(const KvWA2000::WA *picture, const SelectionShape *selection, int colours);

} // namespace lacewyn
