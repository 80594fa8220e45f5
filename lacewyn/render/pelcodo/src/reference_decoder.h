#pragma once
#include "pelcodo/decoder.h"

namespace Pelcodo::detail {

// A decoder that takes the plain paths throughout (codes read a bit at a time, one-lane
// transforms, table colour conversion), so tests can hold the fast paths to its pixels.
Decoder *CreateReferenceDecoder(IStream *source);

} // namespace Pelcodo::detail
