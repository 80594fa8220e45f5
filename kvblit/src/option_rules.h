#pragma once
// The option rules that do not depend on a context's state: defaults by work-area type, the
// effective options of a paint, the low-colour reduction and the exported option questions.
#include "display_caps.h"

#include <kvblit/records.h>

namespace kvblit {

// The fast replacements the rules fall back to.
inline const KV_CDOPT kTrueColourOptions{1, 0, 16777216, 1};
inline const KV_CDOPT kUniform216Bayer{1, 0, 216, 21};

KV_CDOPTFV DefaultOptions(int waType);
// Steps 1-3 of every paint: the work area's own palette where an optimised palette could not
// do better, then the image-palette formats.
KV_CDOPT EffectiveOptions(const KV_CDOPT &requested, int waType, int waPaletteSize);
// Every option reduced to what a fixed display of up to 16 colours shows.
KV_CDOPT ReduceForLowColour(const KV_CDOPT &options);

int SvgaFastDrawAllowed(int waType, const KV_CDOPT &options);
int TrueColourFastDrawAllowed(const KV_CDOPT &options);
int FastDrawAllowed(const DisplayCaps &caps, int waType, const KV_CDOPT &options);
int OptionAvailable(const DisplayCaps &caps, int waType, const KV_CDOPT &options, int &supported);

} // namespace kvblit
