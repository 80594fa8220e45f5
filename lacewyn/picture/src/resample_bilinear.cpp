#include <vector>

#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

// A position in sixteenths: the sample, its right (or lower) neighbour and the fraction. The
// last sample has no neighbour and repeats itself with fraction 0.
struct Tap {
    int p0;
    int p1;
    int f;
};

Tap TapAt(int i, int srcSize, int dstSize) {
    // 64 bits: i × srcSize × 16 passes 2^31 for sizes in the tens of thousands.
    const int64_t c = int64_t{i} * srcSize * 16 / dstSize;
    Tap tap{static_cast<int>(c / 16), static_cast<int>(c / 16) + 1, static_cast<int>(c % 16)};
    if (tap.p1 >= srcSize) {
        tap.p1 = tap.p0;
        tap.f = 0;
    }
    return tap;
}

// Fraction f weighs f / 15, so fraction 15 puts the whole weight on the second sample.
template <int Channels, bool Wide>
void BlendRow(const uint8_t *row0, const uint8_t *row1, int fy, const std::vector<Tap> &columns,
              uint8_t *out) {
    for (size_t x = 0; x < columns.size(); ++x) {
        const Tap &t = columns[x];
        const int32_t w00 = kProductTable[15 - t.f][15 - fy], w01 = kProductTable[t.f][15 - fy];
        const int32_t w10 = kProductTable[15 - t.f][fy], w11 = kProductTable[t.f][fy];
        for (int c = 0; c < Channels; ++c) {
            const int a = t.p0 * Channels + c, b = t.p1 * Channels + c;
            const uint32_t sum = ReadSample(row0, a, Wide) * w00 + ReadSample(row0, b, Wide) * w01 +
                                 ReadSample(row1, a, Wide) * w10 + ReadSample(row1, b, Wide) * w11;
            WriteSample(out, static_cast<int>(x) * Channels + c, Wide, sum / 225);
        }
    }
}

using RowBlender = void (*)(const uint8_t *, const uint8_t *, int, const std::vector<Tap> &, uint8_t *);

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
    std::vector<Tap> columns(dstW);
    for (int x = 0; x < dstW; ++x)
        columns[x] = TapAt(x, srcW, dstW);
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    RowProgress progress(callback, counter, range, cancelled);
    for (int y = 0; y < dstH; ++y) {
        const Tap tap = TapAt(y, srcH, dstH);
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
