/*
 * Decides which depth conversions are reductions and which colours they use. PlanDepthPalette
 * fills the plan that ConvertWADepth dithers by: two grey levels for 1 bit, the caller's palette
 * if one is given for 8 bits, and otherwise either an octree choice from the picture or a fixed
 * colour cube. ConversionPalette runs the same planning without converting, so a caller can learn
 * the colours beforehand.
 */
#include "depth_plan.h"

#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/depth/depth_rows.h>
#include <lacewyn/document/depth/octree_quantizer.h>
#include <platform/kvdith/histogram_lock.h>

#include <algorithm>
#include <vector>

namespace lacewyn {

namespace {

constexpr int kOctreeColours4 = 16;
constexpr int kOctreeColours8 = 256;
// kvdith's optimised kind takes at least this many colours; fewer entries are offered as they are.
constexpr unsigned long kLeastOptimisedColours = 16;

void FillDepthGreyRamp(KDLOGPALETTE &palette) {
    palette.palNumEntries = 256;
    for (int i = 0; i < 256; ++i)
        palette.palPalEntry[i] = PALETTEENTRY{BYTE(i), BYTE(i), BYTE(i), 0};
}

// The corners of the colour cube, in kvdith's uniform order: index 4 red + 2 green + blue.
void FillCubeCorners(KDLOGPALETTE &palette) {
    // Index 6 has the bits for red and green, giving 255, 255, 0. The order must stay, because the
    // dithered pixels are positions in this table.
    palette.palNumEntries = 8;
    for (int i = 0; i < 8; ++i)
        palette.palPalEntry[i] =
            PALETTEENTRY{BYTE(i & 4 ? 255 : 0), BYTE(i & 2 ? 255 : 0), BYTE(i & 1 ? 255 : 0), 0};
}

// 6 x 6 x 6 levels of 51, in kvdith's uniform order: index 36 red + 6 green + blue.
void FillColourCube(KDLOGPALETTE &palette) {
    // Index 100, for example, is 2 * 36 + 4 * 6 + 4, so red is 2 * 51 = 102 and green and blue are
    // 4 * 51 = 204.
    palette.palNumEntries = 216;
    for (int i = 0; i < 216; ++i)
        palette.palPalEntry[i] = PALETTEENTRY{BYTE(i / 36 * 51), BYTE(i / 6 % 6 * 51), BYTE(i % 6 * 51), 0};
}

// The entry count and the colour count can differ: 5 entries are planned with 16 colours, 200
// entries with 200.
void PlanOptimised(DepthPlan &plan, int entries) {
    plan.palette.palNumEntries = WORD(entries);
    plan.colours = std::max<unsigned long>(kLeastOptimisedColours, static_cast<unsigned long>(entries));
    plan.flags = KD_KIND_OPTIMISED;
}

} // namespace

std::vector<PALETTEENTRY> PaletteOf(const KvWA2000::WA &source) {
    // A negative size is taken as 0, as it would otherwise become a huge unsigned length.
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(std::max(source.GetPaletteSize(), 0)));
    if (!palette.empty())
        source.GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    return palette;
}

bool DepthNeedsNoReduction(int sourceType, int bits) {
    switch (bits) {
    case 1:
        return sourceType == WA_1BIT;
    case 4:
        return sourceType == WA_1BIT || sourceType == WA_4BIT;
    case 8:
        return sourceType == WA_1BIT || sourceType == WA_4BIT || sourceType == WA_8BIT ||
               sourceType == WA_GRAY;
    case 24:
        return sourceType == WA_RGB;
    default:
        return false;
    }
}

// For 8 bits only the two colour types count: 16-bit grey is refused here, and both ConvertWADepth
// and ConversionPalette handle it separately.
bool DepthReduces(int sourceType, int bits) {
    if (WATypeBitsPerPixel(sourceType) == 0 || DepthNeedsNoReduction(sourceType, bits))
        return false;
    if (bits == 1 || bits == 4)
        return true;
    return bits == 8 && (sourceType == WA_RGB || sourceType == WA_48RGB);
}

int OctreePaletteOfWA(KvWA2000::WA *source, int maxColours, KDLOGPALETTE &palette) {
    palette = KDLOGPALETTE{};
    if (!source)
        return 0;
    COctreeQuantizer quantizer(maxColours);
    const int width = source->GetW();
    const std::vector<PALETTEENTRY> sourcePalette = PaletteOf(*source);
    std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
    const auto reader = source->GetReadAccess();
    for (int y = 0; y < source->GetH(); ++y) {
        UnpackRowToBgr(source->GetType(), reader->GetReadRow(y), width, sourcePalette, row.data());
        quantizer.AddRow(row.data(), width);
    }
    std::vector<uint32_t> entries(static_cast<size_t>(maxColours));
    const int count = std::min(quantizer.GetPalette(entries), 256);
    // The unfilled slots are zero and would sort to the front as black entries, so they are cut
    // off before the sort.
    entries.resize(static_cast<size_t>(count));
    // The key is the plain sum of the three colour bytes: 0x102030 gives 48 + 32 + 16 = 96.
    // Entries of equal sum keep the quantizer's order.
    const auto brightness = [](uint32_t e) { return (e & 255) + (e >> 8 & 255) + (e >> 16 & 255); };
    std::ranges::stable_sort(entries, {}, brightness);
    palette.palNumEntries = WORD(count);
    for (int i = 0; i < count; ++i) {
        const uint32_t e = entries[static_cast<size_t>(i)];
        palette.palPalEntry[i] = PALETTEENTRY{BYTE(e >> 16), BYTE(e >> 8), BYTE(e), 0};
    }
    return count;
}

bool PlanDepthPalette(KvWA2000::WA &source, int bits, bool optimised, const PALETTEENTRY *callerPalette,
                      DepthPlan &plan) {
    plan = DepthPlan{};
    const int type = source.GetType();
    if (bits == 1) {
        plan.palette.palNumEntries = 2;
        // Only the white entry is written; entry 0 stays as the fresh plan has it.
        plan.palette.palPalEntry[1] = PALETTEENTRY{255, 255, 255, 0};
        plan.rowModel = type == WA_RGB || type == WA_48RGB ? 1 : 0;
        plan.colours = 2;
        plan.flags = KD_KIND_GREY_LEVELS;
        return true;
    }
    // This is the size of the target's table, not the number of colours chosen: a 4-bit cube fills
    // 8 of the 16 entries.
    plan.storedEntries = bits == 4 ? 16 : 256;
    if (bits == 8 && callerPalette) {
        // Dithered to as given: the uniform kind would ignore it.
        std::copy_n(callerPalette, 256, plan.palette.palPalEntry);
        PlanOptimised(plan, 256);
        return true;
    }
    if (optimised) {
        const int entries =
            OctreePaletteOfWA(&source, bits == 4 ? kOctreeColours4 : kOctreeColours8, plan.palette);
        // No colours from the octree means there is nothing to dither to, so planning fails.
        if (entries == 0)
            return false;
        PlanOptimised(plan, entries);
        return true;
    }
    if (bits == 4)
        FillCubeCorners(plan.palette);
    else
        FillColourCube(plan.palette);
    plan.colours = plan.palette.palNumEntries;
    plan.flags = KD_KIND_UNIFORM;
    return true;
}

// Answers the number of entries written to out and leaves the others zero. The histogram is set
// only for a planned reduction; ConvertWADepth accepts it in place of one of its own.
int ConversionPalette(KvWA2000::WA *source, int bits, bool optimised, std::span<PALETTEENTRY, 256> out,
                      HistogramHandle &histogram) {
    std::ranges::fill(out, PALETTEENTRY{});
    histogram.reset();
    if (!source)
        return 0;
    const int type = source->GetType();
    if (DepthNeedsNoReduction(type, bits)) {
        const std::vector<PALETTEENTRY> own = PaletteOf(*source);
        const size_t count = std::min(own.size(), out.size());
        std::copy_n(own.begin(), count, out.begin());
        return static_cast<int>(count);
    }
    KDLOGPALETTE palette{};
    // ConvertWADepth turns this type into WA_GRAY without dithering, so the palette is a plain
    // ramp and no histogram is handed out.
    if (bits == 8 && type == WA_16GRAY) {
        FillDepthGreyRamp(palette);
    } else {
        if (!DepthReduces(type, bits))
            return 0;
        HistogramHandle own(KDAllocDiscardableHistogram());
        if (!own)
            return 0;
        {
            // The inner scope ends the lock before the handle moves to the caller.
            const kvdith::HistogramLock lock(own.get());
            DepthPlan plan;
            if (!lock.Data() || !PlanDepthPalette(*source, bits, optimised, nullptr, plan))
                return 0;
            palette = plan.palette;
        }
        histogram = std::move(own);
    }
    std::copy_n(palette.palPalEntry, palette.palNumEntries, out.begin());
    return palette.palNumEntries;
}

} // namespace lacewyn
