/*
 * Scales a picture by blending neighbouring source samples weighted by taps. The column taps are
 * worked out once per call, while each destination row gets its own vertical tap naming the two
 * source rows to blend. The blend routine is fixed before the loop from the channel count and
 * sample width, so both pictures must share one type that SampleLayoutOf accepts.
 */
#include <vector>

#include "lacewyn/picture/bilinear_blend.h"
#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

using RowBlender = void (*)(const uint8_t *, const uint8_t *, int, const std::vector<BilinearTap> &,
                            uint8_t *);

RowBlender BlenderFor(const SampleLayout &layout) {
    if (layout.wide)
        return layout.channels == 1 ? BlendRow<1, true> : BlendRow<3, true>;
    return layout.channels == 1 ? BlendRow<1, false> : BlendRow<3, false>;
}

} // namespace

int ResampleBilinear(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                     const ResampleProgress &callback, int *counter, int *range, int *cancelled) {
    SampleLayout layout;
    if (!dst || !src || dst->GetType() != src->GetType() || !SampleLayoutOf(src->GetType(), &layout))
        return 0;
    const RowBlender blend = BlenderFor(layout);
    const int srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    std::vector<BilinearTap> columns(dstW);
    for (int x = 0; x < dstW; ++x)
        columns[x] = BilinearTapAt(x, srcW, dstW);
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    RowProgress progress(callback, counter, range, cancelled);
    for (int y = 0; y < dstH; ++y) {
        const BilinearTap tap = BilinearTapAt(y, srcH, dstH);
        // Both pointers are in use at once; the second fetch may open another band but leaves row0
        // valid, because SourceRows keeps its accesses open.
        const uint8_t *row0 = rows.Row(tap.p0);
        const uint8_t *row1 = rows.Row(tap.p1);
        uint8_t *row = out->GetWriteRow(y);
        if (row0 && row1 && row)
            blend(row0, row1, tap.f, columns, row);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}

} // namespace lacewyn
