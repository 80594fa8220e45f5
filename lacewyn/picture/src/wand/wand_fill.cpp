#include <lacewyn/picture/magic_wand.h>

#include <platform/scanfill/clear_region.h>

namespace lacewyn {

void WandScanFill(std::vector<uint8_t> &mask, int width, int height, int seedX, int seedY) {
    // Diagonal neighbours join, as the wand's region is 8-connected.
    platform::scanfill::ClearRegion([&](int y) { return mask.data() + size_t(y) * size_t(width); }, width,
                                    height, seedX, seedY, platform::scanfill::Connectivity::Eight);
}

} // namespace lacewyn
