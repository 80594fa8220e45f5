#pragma once
// The magic wand: a click becomes the mask of every pixel close in colour to the clicked one and
// reached from it through neighbours in eight directions. The result covers the whole work area,
// 255 inside the region and 0 outside; the caller owns it.
#include <kvfrg/kvfrg.h>
#include <kvwa/kvwa.h>

#include <cstdint>
#include <vector>

namespace lacewyn {

enum WandChannel : int32_t {
    kWandRed = 1,
    kWandGreen = 2,
    kWandBlue = 4,
    kWandHue = 8,
    kWandSaturation = 16,
    kWandValue = 32,
};

// Four 32-bit fields in this order.
struct WandParams {
    int32_t contiguous = 1; // 0: every similar pixel of the work area
    int32_t tolerance = 16; // "below the tolerance" is similar, so 0 selects nothing
    int32_t model = 0;      // 1: hue, saturation and value for 24-bit colour; else red, green, blue
    int32_t channels = 0xFFFF;
};

// Rows count from the bottom. `unused` is part of the entry's signature and never read. Answers
// null when there is no work area, the seed lies outside it or memory runs out.
FRAGMENT MagicWandSelect(KvWA2000::ReadWriteWA *wa, void *unused, const WandParams &params, int x, int y);
// The region of the first work area intersected with that of the second; the first alone when the
// second fails, null when the first fails.
FRAGMENT MagicWandSelectTwo(KvWA2000::ReadWriteWA *first, KvWA2000::ReadWriteWA *second, void *unused,
                            const WandParams &params, int x, int y);

// The hue model's distance of two hues 0..1535: the shorter way round the circle, in sixths.
int WandHueDistance(int a, int b);

// Clears, in a width x height byte mask (row-major), the 8-connected run of set pixels reached
// from the seed; a seed on a clear pixel or outside clears nothing. Throws
// platform::scanfill::Stack::FaultOfMemory.
void WandScanFill(std::vector<uint8_t> &mask, int width, int height, int seedX, int seedY);

} // namespace lacewyn
