/*
 * Checks a stretched result the slow way: it maps each target pixel on its own, without tables or
 * runs, and counts those whose bytes differ from the source pixel, over the destination's planes.
 */
#include "nearest_reference.h"

#include <cstring>

namespace kvxform_testing {

int64_t countNearestMismatches(const ByteSite &source, const ByteSite &destination,
                               const KVXFORM &destinationToSource, const RECT &target) {
    int64_t mismatches = 0;
    for (int n = 0; n < destination.GetPlaneNumConst(); ++n) {
        const BytePlane &from = source.plane(n);
        const BytePlane &to = destination.plane(n);
        for (int y = target.top; y < target.bottom; ++y) {
            for (int x = target.left; x < target.right; ++x) {
                // XForm overwrites the point, so it is built afresh for each pixel. The mapped
                // point must lie inside the source plane, as pixel does no range check.
                POINT centre{x, y};
                destinationToSource.XForm(centre, KVXF_MODE_CENTRE);
                if (std::memcmp(to.pixel(x, y), from.pixel(centre.x, centre.y),
                                size_t(to.format.bytesPerPixel)) != 0)
                    ++mismatches;
            }
        }
    }
    return mismatches;
}

} // namespace kvxform_testing
