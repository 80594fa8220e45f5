/*
 * Runs the platform's four-connected clear on a mask and folds its failures into one code: a false
 * answer and both of the stack's exceptions become 16, so callers have a single value to test.
 */
#include "wand_fill.h"

#include <platform/scanfill/clear_region.h>

namespace kvapi::selection {
namespace {

constexpr int kOutOfMemory = 16;

} // namespace

int ScanFillClear(const MaskRowAt &rowAt, int width, int height, int seedX, int seedY) {
    try {
        return platform::scanfill::ClearRegion(rowAt, width, height, seedX, seedY,
                                               platform::scanfill::Connectivity::Four)
                   ? 0
                   : kOutOfMemory;
    } catch (const platform::scanfill::Stack::FaultOfMemory &) {
        return kOutOfMemory;
    } catch (const platform::scanfill::Stack::Range &) {
        return kOutOfMemory;
    }
}

} // namespace kvapi::selection
