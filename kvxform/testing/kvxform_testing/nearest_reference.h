#pragma once
// The stretch as its definition states it, pixel by pixel: the source pixel under the centre of
// each destination pixel. Tests compare the stretcher's result with it.
#include <cstdint>
#include <kvxform/kvxform.h>
#include <kvxform_testing/byte_site.h>

namespace kvxform_testing {

// Destination pixels of `target` (every plane, every byte) that differ from the source pixel that
// `destinationToSource` puts under their centre.
int64_t countNearestMismatches(const ByteSite &source, const ByteSite &destination,
                               const KVXFORM &destinationToSource, const RECT &target);

} // namespace kvxform_testing
