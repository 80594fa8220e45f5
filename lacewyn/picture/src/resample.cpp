/*
 * Resizes a work area by choosing among a plain copy, box reduction and the per-method resamplers.
 * ResampleWA creates the destination and hands it to ResampleWAInto, which turns exceptions into a
 * 0 result around Dispatch, where the choice is made. Progress and cancelling travel down through
 * the callback and the counter, range and cancelled pointers.
 */
#include "lacewyn/picture/resample.h"

#include <vector>

#include "lacewyn/picture/wa_create.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

// Needs a destination of the same size and type. A row that cannot be reached is skipped but still
// counted as progress, and a 0 means RowDone asked to stop.
int CopyRowByRow(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, RowProgress &progress) {
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    const int length = src->GetBPLine();
    for (int y = 0; y < src->GetH(); ++y) {
        const uint8_t *in = rows.Row(y);
        uint8_t *row = out->GetWriteRow(y);
        if (in && row)
            std::copy(in, in + length, row);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}

bool IsPaletteType(int type) {
    return type == WA_1BIT || type == WA_4BIT || type == WA_8BIT;
}

} // namespace

namespace {

int Dispatch(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, int method,
             const ResampleProgress &callback, int *counter, int *range, int *cancelled) {
    if (!dst || !src || dst->GetType() != src->GetType())
        return 0;
    const int srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    if (srcW == dstW && srcH == dstH) {
        // With nobody to report to, one block copy does the job; the row loop exists so the
        // callback can run.
        if (!callback)
            return KvWA2000::ReadWriteWA::Copy(dst, POINT{0, 0}, src, POINT{0, 0}, srcW, srcH, kBitOpCopy);
        RowProgress progress(callback, counter, range, cancelled);
        return CopyRowByRow(dst, src, progress);
    }
    const int type = src->GetType();
    // Palette pixels are indices, and blending two indices would give an unrelated colour, so the
    // requested method is overridden.
    if (IsPaletteType(type))
        method = RESAMPLE_NEAREST;
    else if (type != WA_GRAY && type != WA_RGB && type != WA_16GRAY && type != WA_48RGB)
        return 0;
    // Both quotients reach 1 only if neither side grows: 100 x 100 to 50 x 100 may use the box,
    // while 50 x 101 makes ky 0 and goes to the switch. The destination sides must not be 0.
    const int kx = srcW / dstW, ky = srcH / dstH;
    if (kx >= 1 && ky >= 1 && method >= RESAMPLE_BILINEAR && method <= RESAMPLE_BOX_ONLY)
        return ResampleBoxReduce(dst, src, callback, counter, range, cancelled);
    switch (method) {
    case RESAMPLE_NEAREST:
        return ResampleNearest(dst, src, callback, counter, range, cancelled);
    case RESAMPLE_BILINEAR:
        return ResampleBilinear(dst, src, callback, counter, range, cancelled);
    case RESAMPLE_BICUBIC:
        return ResampleBicubic(dst, src, callback, counter, range, cancelled);
    case RESAMPLE_DOUBLING:
        return ResampleDoubling(dst, src, callback, counter, range, cancelled);
    // RESAMPLE_BOX_ONLY has no case of its own, so it fails when either side is enlarged.
    default:
        return 0;
    }
}

} // namespace

// On a 0 result the destination may already hold some finished rows.
int ResampleWAInto(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, int method,
                   const ResampleProgress &callback, int *counter, int *range, int *cancelled) {
    // Page memory or the swap file can fail under any row; that is a failed resample.
    try {
        return Dispatch(dst, src, method, callback, counter, range, cancelled);
    } catch (const KvWA2000::Except &) {
    } catch (const std::bad_alloc &) {
    }
    return 0;
}

OwnedWorkArea ResampleWA(const KvWA2000::ReadWA *src, int width, int height, int method, bool useCallback,
                         const ResampleProgress &callback, int *range, int *counter) {
    if (!src || width == 0 || height == 0)
        return nullptr;
    std::vector<PALETTEENTRY> palette;
    if (src->GetBPP() <= 8) {
        // One entry for each possible pixel value, for example 16 at 4 bits.
        palette.resize(size_t{1} << src->GetBPP());
        src->GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    }
    OwnedWorkArea dst(
        NewWorkArea(src->GetType(), width, height,
                    palette.empty() ? nullptr : static_cast<const PALETTEENTRY *>(palette.data())));
    if (!dst)
        return nullptr;
    // Static because progress binds by reference. An empty callback also lets Dispatch take the
    // block copy.
    static const ResampleProgress kNoProgress;
    int cancelled = 0;
    const ResampleProgress &progress = useCallback && callback ? callback : kNoProgress;
    // Range and counter swap places between the two signatures. A cancelled run returns null like
    // any failure, since the flag stays local.
    if (!ResampleWAInto(dst.get(), src, method, progress, counter, range, &cancelled))
        return nullptr;
    return dst;
}

} // namespace lacewyn
