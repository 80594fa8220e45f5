#pragma once
// The 24-bit form the colour routines work on.
#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

// A shared copy of a 24-bit picture, or a new 24-bit picture converted row by row from any other
// type (palette, grey, 16-bit grey, 48-bit). Null for a null picture or when memory runs out.
OwnedWorkArea RgbCopyOf(const KvWA2000::WA *picture);

} // namespace lacewyn
