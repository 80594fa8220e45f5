#pragma once
// What a reducing depth conversion hands the dithering: the target's palette, the row form and
// the format it asks kvdith for.
#include <kvdith/dither.h>
#include <kvwa/work_area.h>

#include <vector>

namespace lacewyn {

struct DepthPlan {
    // palNumEntries counts the filled entries only: padding is stored in the target but never
    // dithered to.
    KDLOGPALETTE palette;
    int storedEntries = 0; // the target's palette size (0 for 1-bit)
    int rowModel = 1;      // 1 three-byte rows, 0 grey bytes
    unsigned long colours = 0;
    unsigned long flags = 0; // palette kind; the dithering method is added by the caller
};

// Whether the pair needs no reduction (the source serves as it is).
bool DepthNeedsNoReduction(int sourceType, int bits);
// Whether the pair goes through palette and dithering.
bool DepthReduces(int sourceType, int bits);
// Plans a reducing pair; false when no palette could be made.
bool PlanDepthPalette(KvWA2000::WA &source, int bits, bool optimised, const PALETTEENTRY *callerPalette,
                      DepthPlan &plan);
std::vector<PALETTEENTRY> PaletteOf(const KvWA2000::WA &source);

} // namespace lacewyn
