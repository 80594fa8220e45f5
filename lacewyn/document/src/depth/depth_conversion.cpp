/*
 * Converts a work area to 1, 4, 8 or 24 bits per pixel. ConvertWADepth picks the way: a source
 * that already fits is returned itself, 16-bit grey to 8 bits and 48-bit colour to 24 bits are
 * converted row by row, and the other reductions are planned by PlanDepthPalette and dithered by
 * kvdith. A refused conversion gives null; a result carries a reference for the caller to release.
 */
#include "depth_plan.h"

#include <kvwa/wa_conv.h>
#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/depth/depth_rows.h>
#include <platform/kvdith/histogram_lock.h>

#include <memory>
#include <new>
#include <vector>

namespace lacewyn {

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

// Lets the handle end the dithering on every way out of DitherDepthRows, exceptions included.
struct EndDepthRowDithering {
    void operator()(KDDITHER *handle) const { KDEndRowDithering(handle); }
};

using DepthRowConverter = void (*)(const void *src, int first, int count, void *dst);

// Null when the work area cannot be had.
Ptr<WA> NewDepthTarget(int type, int width, int height, const PALETTEENTRY *palette) {
    try {
        return new WA(type, width, height, palette, false);
    } catch (const KvWA2000::Except &) {
        return nullptr;
    } catch (const std::bad_alloc &) {
        return nullptr;
    }
}

// A new work area of the target type holding each source row converted.
WA *ConvertedDepthCopy(const WA &source, int targetType, DepthRowConverter convert) {
    Ptr<WA> target = NewDepthTarget(targetType, source.GetW(), source.GetH(), nullptr);
    if (!target)
        return nullptr;
    const auto reader = source.GetReadAccess();
    const auto writer = target->GetAccess();
    for (int y = 0; y < source.GetH(); ++y)
        convert(reader->GetReadRow(y), 0, source.GetW(), writer->GetWriteRow(y));
    // The added reference outlives the local handle and passes to the caller.
    target->AddRef();
    return target.get();
}

// Whatever is not 1 or 4 counts as 8, which holds because ConvertWADepth has dealt with the other
// depths before it asks.
int DepthTargetType(int bits) {
    return bits == 1 ? WA_1BIT : bits == 4 ? WA_4BIT : WA_8BIT;
}

// Unpacks, dithers and packs every row of source into target.
bool DitherDepthRows(WA &source, WA &target, int bits, const DepthPlan &plan, bool dither,
                     const KDHISTOGRAMDATA *histogram) {
    const int width = source.GetW();
    KDLOGPALETTE palette = plan.palette;
    const unsigned long flags = plan.flags | (dither ? KD_DITHER_ERROR_DIFFUSION << 3 : KD_DITHER_NONE);
    const std::unique_ptr<KDDITHER, EndDepthRowDithering> rows(
        KDInitRowDithering(plan.rowModel, plan.colours, flags, histogram, &palette, 0, 0, 0, width - 1, 0));
    if (!rows)
        return false;
    const int type = source.GetType();
    const std::vector<PALETTEENTRY> sourcePalette = PaletteOf(source);
    const GreyLookup grey = MakeGreyLookup(type, sourcePalette);
    // Row model 1 takes three bytes a pixel, otherwise one: 10 pixels need 30 or 10 bytes.
    std::vector<uint8_t> unpacked(static_cast<size_t>(width) * (plan.rowModel == 1 ? 3 : 1));
    std::vector<uint8_t> indices(static_cast<size_t>(width));
    const auto reader = source.GetReadAccess();
    const auto writer = target.GetAccess();
    // The rows must go in order from the top, since error diffusion carries what is left of one
    // row into the next.
    for (int y = 0; y < source.GetH(); ++y) {
        const uint8_t *row = reader->GetReadRow(y);
        if (plan.rowModel == 1)
            UnpackRowToBgr(type, row, width, sourcePalette, unpacked.data());
        else
            UnpackRowToGrey(type, row, width, grey, unpacked.data());
        uint8_t *out = writer->GetWriteRow(y);
        // An 8-bit index fills its byte, so kvdith writes straight into the target row; smaller
        // indices need the buffer in between for packing.
        if (bits == 8) {
            KDDitherNextRow(unpacked.data(), out, rows.get());
            continue;
        }
        KDDitherNextRow(unpacked.data(), indices.data(), rows.get());
        if (bits == 1)
            PackRow1(indices.data(), width, out);
        else
            PackRow4(indices.data(), width, out);
    }
    return true;
}

} // namespace

WA *ConvertWADepth(WA *source, int bits, bool dither, bool optimised, KDHISTOGRAM histogram,
                   const PALETTEENTRY *palette) {
    if (!source)
        return nullptr;
    const int type = source->GetType();
    // The result is the source itself, not a copy, so a change to one shows in the other.
    if (DepthNeedsNoReduction(type, bits)) {
        source->AddRef();
        return source;
    }
    // This has to come before the DepthReduces test, which refuses 16-bit grey at 8 bits.
    if (bits == 8 && type == WA_16GRAY)
        return ConvertedDepthCopy(*source, WA_GRAY, WA_Conv_16Gray_To_Gray);
    if (bits == 24)
        return type == WA_48RGB ? ConvertedDepthCopy(*source, WA_RGB, WA_Conv_48RGB_To_RGB) : nullptr;
    if (!DepthReduces(type, bits))
        return nullptr;

    // Declared before the lock, so the lock is let go before a histogram made here is freed.
    HistogramHandle own;
    if (!histogram) {
        own.reset(KDAllocDiscardableHistogram());
        if (!own)
            return nullptr;
        histogram = own.get();
    }
    const kvdith::HistogramLock lock(histogram);
    if (!lock.Data())
        return nullptr;
    DepthPlan plan;
    if (!PlanDepthPalette(*source, bits, optimised, palette, plan))
        return nullptr;
    const PALETTEENTRY *stored = plan.storedEntries ? plan.palette.palPalEntry : nullptr;
    Ptr<WA> target = NewDepthTarget(DepthTargetType(bits), source->GetW(), source->GetH(), stored);
    if (!target || !DitherDepthRows(*source, *target, bits, plan, dither, lock.Data()))
        return nullptr;
    target->AddRef();
    return target.get();
}

} // namespace lacewyn
