/*
 * Copies pixels between work areas of different types. CopyWAConvert writes a rectangle into an
 * existing work area, while ConvertWAType builds a new one of the same size. Both find a
 * RowConverter for the pair of types, take a copy of the source palette and then convert row by
 * row. Equal types in CopyWAConvert go to the library's own Copy, and palette targets in
 * ConvertWAType go to the installed depth conversion.
 */
#include <lacewyn/picture/wa_convert.h>

#include <lacewyn/picture/depth_conversion_hook.h>

#include "../resample_rows.h"

#include <algorithm>
#include <array>

namespace lacewyn {

namespace {

constexpr int kCopyCombineReplace = 12;

// The table has 256 entries whatever the palette's size, and those beyond it stay zero, so a byte
// index past the palette's end reads black instead of memory outside the array.
std::array<PALETTEENTRY, 256> ConvertPaletteOf(const KvWA2000::ReadWA &wa) {
    std::array<PALETTEENTRY, 256> palette{};
    const int entries = std::min(wa.GetPaletteSize(), 256);
    if (entries > 0)
        wa.GetPaletteEntries(0, static_cast<unsigned short>(entries), palette.data());
    return palette;
}

// Used for destinations only. FindRowConverter has by then refused everything but 8, 16, 32 and
// 64, so the final 1 stands for type 8.
int BytesOfPixel(int type) {
    return type == 64 ? 6 : type == 16 ? 3 : type == 32 ? 2 : 1;
}

} // namespace

int CopyWAConvert(KvWA2000::ReadWriteWA *dst, POINT dstPoint, const KvWA2000::ReadWA *src, POINT srcPoint,
                  int width, int height, bool blueOnly) {
    if (!dst || !src)
        return 0;
    if (dst->GetType() == src->GetType())
        return KvWA2000::ReadWriteWA::Copy(dst, dstPoint, src, srcPoint, width, height, kCopyCombineReplace);
    const RowConverter convert = FindRowConverter(dst->GetType(), src->GetType());
    if (!convert)
        return 0;
    const int dx = std::clamp<int>(dstPoint.x, 0, dst->GetW() - 1),
              dy = std::clamp<int>(dstPoint.y, 0, dst->GetH() - 1);
    const int sx = std::clamp<int>(srcPoint.x, 0, src->GetW() - 1),
              sy = std::clamp<int>(srcPoint.y, 0, src->GetH() - 1);
    // Cuts the size to what both pictures have left. With 20 columns asked, 10 left in the
    // destination and 5 in the source, 5 are copied.
    width = std::min({width, dst->GetW() - dx, src->GetW() - sx});
    height = std::min({height, dst->GetH() - dy, src->GetH() - sy});
    if (width <= 0 || height <= 0)
        return 0;
    const std::array<PALETTEENTRY, 256> palette = ConvertPaletteOf(*src);
    // The destination is offset here in bytes, but the source start is passed on in pixels,
    // because packed 1-bit and 4-bit pixels need not begin on a byte.
    const size_t dstOffset = static_cast<size_t>(dx) * BytesOfPixel(dst->GetType());
    const KvWA2000::CPtr<KvWA2000::ReadWA::Access> in = src->GetReadAccess();
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    for (int y = 0; y < height; ++y) {
        const uint8_t *from = in->GetReadRow(sy + y);
        uint8_t *to = out->GetWriteRow(dy + y);
        // Rows converted before a refused one stay in the destination.
        if (!from || !to)
            return 0;
        convert(to + dstOffset, from, palette.data(), width, sx, blueOnly);
    }
    return 1;
}

OwnedWorkArea ConvertWAType(int newType, KvWA2000::WA *src, const ResampleProgress &callback, int *counter,
                            int *range, int *cancelled, bool blueOnly) {
    if (!src)
        return nullptr;
    // Row converters do not produce palette indices, so types 1, 2 and 4 become a request for 1, 4
    // or 8 bits. The progress callback and counters are not used on this path.
    if (newType == 1 || newType == 2 || newType == 4) {
        const DepthConversion conversion = InstalledDepthConversion();
        if (!conversion)
            return nullptr;
        const int bits = newType == 1 ? 1 : newType == 2 ? 4 : 8;
        return OwnedWorkArea(conversion(src, bits, false, true, nullptr, nullptr));
    }
    const RowConverter convert = FindRowConverter(newType, src->GetType());
    if (!convert)
        return nullptr;
    OwnedWorkArea result = NewWorkArea(newType, src->GetW(), src->GetH(), nullptr);
    if (!result)
        return nullptr;
    const std::array<PALETTEENTRY, 256> palette = ConvertPaletteOf(*src);
    RowProgress progress(callback, counter, range, cancelled);
    {
        // The inner block ends both accesses before the finished work area is returned.
        const KvWA2000::CPtr<KvWA2000::ReadWA::Access> in = src->GetReadAccess();
        const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = result->GetAccess();
        for (int y = 0; y < src->GetH(); ++y) {
            const uint8_t *from = in->GetReadRow(y);
            uint8_t *to = out->GetWriteRow(y);
            if (!from || !to)
                return nullptr;
            convert(to, from, palette.data(), src->GetW(), 0, blueOnly);
            // A cancelled run returns null, and the partly filled result is freed by its owner.
            if (!progress.RowDone())
                return nullptr;
        }
    }
    return result;
}

} // namespace lacewyn
