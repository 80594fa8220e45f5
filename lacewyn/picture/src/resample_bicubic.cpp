/*
 * Resamples with a 4 x 4 cubic kernel for one or three channels of 8 or 16 bits. ResampleBicubic
 * works out the column taps once, then for each output row fetches four source rows and passes
 * them to the CubicRow variant chosen by CubicFor.
 */
#include <algorithm>
#include <cmath>
#include <vector>

#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

// Catmull-Rom kernel: 1 at distance 0 and 0 at 1 and 2, so a position exactly on a source pixel
// reproduces it.
double CubicWeight(double d) {
    d = std::fabs(d);
    if (d < 1)
        return 1.5 * d * d * d - 2.5 * d * d + 1;
    if (d < 2)
        return -0.5 * d * d * d + 2.5 * d * d - 4 * d + 2;
    return 0;
}

// Four taps around i × srcSize / dstSize, with no half-pixel offset; indices clamped to the picture.
struct Taps {
    int index[4];
    double weight[4];
};

// Output 3 of 8 from 4 pixels lies at 1.5: base 1, frac 0.5, indices 0 to 3 and weights -0.0625,
// 0.5625, 0.5625, -0.0625.
Taps TapsAt(int i, int srcSize, int dstSize) {
    const double exact = static_cast<double>(i) * srcSize / dstSize;
    const int base = static_cast<int>(int64_t{i} * srcSize / dstSize);
    const double frac = exact - base;
    Taps taps;
    for (int k = 0; k < 4; ++k) {
        // At the borders the edge pixel is repeated, so the weights still sum to 1.
        taps.index[k] = std::clamp(base - 1 + k, 0, srcSize - 1);
        taps.weight[k] = CubicWeight(k - 1 - frac);
    }
    return taps;
}

template <int Channels, bool Wide>
void CubicRow(const uint8_t *const rows[4], const Taps &vertical, const std::vector<Taps> &columns,
              uint8_t *out) {
    constexpr double kMax = Wide ? 65535.0 : 255.0;
    for (size_t x = 0; x < columns.size(); ++x) {
        const Taps &h = columns[x];
        for (int c = 0; c < Channels; ++c) {
            double sum = 0;
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i)
                    sum += ReadSample(rows[j], h.index[i] * Channels + c, Wide) *
                           (h.weight[i] * vertical.weight[j]);
            // The negative weights can carry the sum below 0 or above kMax next to sharp edges, so
            // it is clamped before the unsigned cast.
            WriteSample(out, static_cast<int>(x) * Channels + c, Wide,
                        static_cast<uint32_t>(std::clamp(sum, 0.0, kMax)));
        }
    }
}

using RowCubic = void (*)(const uint8_t *const[4], const Taps &, const std::vector<Taps> &, uint8_t *);

RowCubic CubicFor(const SampleLayout &layout) {
    if (layout.wide)
        return layout.channels == 1 ? CubicRow<1, true> : CubicRow<3, true>;
    return layout.channels == 1 ? CubicRow<1, false> : CubicRow<3, false>;
}

} // namespace

int ResampleBicubic(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, const ResampleProgress &callback,
                    int *counter, int *range, int *cancelled) {
    SampleLayout layout;
    if (!dst || !src || dst->GetType() != src->GetType() || !SampleLayoutOf(src->GetType(), &layout))
        return 0;
    const RowCubic cubic = CubicFor(layout);
    const int srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    // Horizontal taps are the same for every row, so they are computed ahead of the loop.
    std::vector<Taps> columns(dstW);
    for (int x = 0; x < dstW; ++x)
        columns[x] = TapsAt(x, srcW, dstW);
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    RowProgress progress(callback, counter, range, cancelled);
    for (int y = 0; y < dstH; ++y) {
        const Taps vertical = TapsAt(y, srcH, dstH);
        const uint8_t *in[4];
        bool complete = true;
        // The assignment comes before the && so that all four pointers are set even after one is
        // null. They are used together, so rows must keep the earlier ones valid while fetching
        // the later ones.
        for (int j = 0; j < 4; ++j)
            complete = (in[j] = rows.Row(vertical.index[j])) != nullptr && complete;
        // If a source or output row is unavailable, nothing is written for it, yet it still counts
        // as progress.
        uint8_t *row = out->GetWriteRow(y);
        if (complete && row)
            cubic(in, vertical, columns, row);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}

} // namespace lacewyn
