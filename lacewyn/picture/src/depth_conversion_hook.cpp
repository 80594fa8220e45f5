/*
 * Holds one program-wide depth conversion, null until SetDepthConversion installs one; a later
 * call replaces it.
 */
#include <lacewyn/picture/depth_conversion_hook.h>

namespace lacewyn {

namespace {
DepthConversion gInstalledDepthConversion = nullptr;
} // namespace

void SetDepthConversion(DepthConversion conversion) {
    gInstalledDepthConversion = conversion;
}

DepthConversion InstalledDepthConversion() {
    return gInstalledDepthConversion;
}

} // namespace lacewyn
