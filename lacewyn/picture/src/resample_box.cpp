/*
 * Shrinks a picture by averaging an odd window of source samples around each destination sample.
 * The two window sizes are found first and pick the column sum type, and together with the sample
 * layout they select one Reducer instantiation. For each destination row the loop gathers the
 * window's source rows and hands them to the reducer, which adds them down the columns, then
 * across, and divides by the window's area. Enlarging in either direction is refused with 0.
 */
#include <algorithm>
#include <limits>
#include <vector>

#include "exact_divider.h"
#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace lacewyn {

namespace {

// An odd window of k samples centred on i × srcSize / dstSize (not on the block's centre), cut
// to the picture; the samples it reaches past either edge repeat the edge sample.
struct Window {
    int lo;
    int hi;
    int repeatLo;
    int repeatHi;
};

// Rounds the whole-number ratio up to an odd one so that a window has a middle sample: 4000 to
// 1000 gives 4, so 5, while 10 to 3 gives 3. The result is 0 when the source is smaller than the
// destination, which ResampleBoxReduce refuses.
int OddFactor(int srcSize, int dstSize) {
    const int k = srcSize / dstSize;
    return k % 2 == 0 && k != 0 ? k + 1 : k;
}

// The kept samples and the repeats add up to k for every window, which lets one divisor serve the
// whole picture. With 10 samples reduced to 3 and k = 3, i = 0 has centre 0 and reaches from -1 to
// 1, giving lo 0, hi 1 and repeatLo 1; i = 2 has centre 6 and covers 5 to 7 with no repeats.
Window WindowAt(int i, int srcSize, int dstSize, int k) {
    const int centre = static_cast<int>(int64_t{i} * srcSize / dstSize);
    const int lo = centre - k / 2, hi = centre + k / 2;
    return {std::max(lo, 0), std::min(hi, srcSize - 1), std::max(-lo, 0), std::max(hi - (srcSize - 1), 0)};
}

// Separable: the window's rows are summed per source sample first (in the narrowest type that
// cannot overflow), then each destination sample sums its columns in 64 bits. The same integer
// sum as adding the window pixel by pixel; 64 bits because a whole 4000 × 3000 picture reduced
// to one pixel passes 2^32 even at 8 bits.
template <int Channels, bool Wide, typename ColumnSum> class Reducer {
public:
    // The divider's second argument is the largest sum it can be given, a window filled with
    // full-scale samples.
    Reducer(int srcW, std::vector<Window> columns, uint64_t area)
        : srcW_(srcW), columns_(std::move(columns)), divide_(area, area * (Wide ? 65535u : 255u)),
          sums_(static_cast<size_t>(srcW) * Channels) {}

    // An edge row may stand in windowRows several times and is then added each time, which is how
    // vertical repeats get their weight. Horizontal repeats are weighted below through repeatLo
    // and repeatHi.
    void Row(const std::vector<const uint8_t *> &windowRows, uint8_t *out) {
        const size_t samples = sums_.size();
        ColumnSum *sums = sums_.data();
        for (size_t r = 0; r < windowRows.size(); ++r) {
            const uint8_t *row = windowRows[r];
            // The first row sets the sums, so they need no clearing.
            if (r == 0)
                for (size_t i = 0; i < samples; ++i)
                    sums[i] = static_cast<ColumnSum>(SampleOf(row, i));
            else
                for (size_t i = 0; i < samples; ++i)
                    sums[i] += static_cast<ColumnSum>(SampleOf(row, i));
        }
        const ColumnSum *last = sums + static_cast<size_t>(srcW_ - 1) * Channels;
        for (size_t x = 0; x < columns_.size(); ++x) {
            const Window &w = columns_[x];
            uint64_t sum[Channels] = {};
            // Only the repeats are added here; the edge sample's own place in the window is
            // counted by the loop below. With lo 0, hi 1 and repeatLo 1 the total is twice the
            // first column plus the second, three columns in all.
            if (w.repeatLo != 0 || w.repeatHi != 0)
                for (int c = 0; c < Channels; ++c)
                    sum[c] = uint64_t{sums[c]} * w.repeatLo + uint64_t{last[c]} * w.repeatHi;
            const ColumnSum *column = sums + static_cast<size_t>(w.lo) * Channels;
            for (int s = w.lo; s <= w.hi; ++s, column += Channels)
                for (int c = 0; c < Channels; ++c)
                    sum[c] += column[c];
            for (int c = 0; c < Channels; ++c)
                WriteSample(out, static_cast<int>(x) * Channels + c, Wide,
                            static_cast<uint32_t>(divide_(sum[c])));
        }
    }

private:
    static uint32_t SampleOf(const uint8_t *row, size_t i) {
        // 16-bit samples are stored low byte first.
        if constexpr (Wide)
            return row[2 * i] | row[2 * i + 1] << 8;
        return row[i];
    }

    int srcW_;
    std::vector<Window> columns_;
    ExactDivider divide_;
    std::vector<ColumnSum> sums_;
};

template <int Channels, bool Wide, typename ColumnSum>
int ReduceRows(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, int kx, int ky,
               RowProgress &progress) {
    const int srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    std::vector<Window> columns(dstW);
    for (int x = 0; x < dstW; ++x)
        columns[x] = WindowAt(x, srcW, dstW, kx);
    Reducer<Channels, Wide, ColumnSum> reducer(srcW, std::move(columns),
                                               static_cast<uint64_t>(kx) * static_cast<uint64_t>(ky));
    std::vector<const uint8_t *> windowRows(ky);
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    for (int y = 0; y < dstH; ++y) {
        const int centre = static_cast<int>(int64_t{y} * srcH / dstH);
        bool complete = true;
        // Clamping repeats the edge rows: with ky = 3 and centre 0 the wanted rows -1, 0, 1 become
        // 0, 0, 1. All ky pointers must stay valid together, which SourceRows provides.
        for (int j = 0; j < ky; ++j)
            complete = (windowRows[j] = rows.Row(std::clamp(centre - ky / 2 + j, 0, srcH - 1))) != nullptr &&
                       complete;
        uint8_t *row = out->GetWriteRow(y);
        if (complete && row)
            reducer.Row(windowRows, row);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}

// The narrowest column sum that holds ky samples of the type.
template <int Channels, bool Wide>
int ReduceWithSums(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, int kx, int ky,
                   RowProgress &progress) {
    // The limits are met exactly: 257 rows of 8-bit samples reach 257 × 255 = 65535 and still fit
    // 16 bits, and 65537 rows of 16-bit samples reach 2^32 - 1 and still fit 32.
    const uint64_t largest = static_cast<uint64_t>(ky) * (Wide ? 65535u : 255u);
    if (largest <= std::numeric_limits<uint16_t>::max())
        return ReduceRows<Channels, Wide, uint16_t>(dst, src, kx, ky, progress);
    if (largest <= std::numeric_limits<uint32_t>::max())
        return ReduceRows<Channels, Wide, uint32_t>(dst, src, kx, ky, progress);
    return ReduceRows<Channels, Wide, uint64_t>(dst, src, kx, ky, progress);
}

} // namespace

int ResampleBoxReduce(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                      const ResampleProgress &callback, int *counter, int *range, int *cancelled) {
    SampleLayout layout;
    if (!dst || !src || dst->GetType() != src->GetType() || !SampleLayoutOf(src->GetType(), &layout))
        return 0;
    const int kx = OddFactor(src->GetW(), dst->GetW()), ky = OddFactor(src->GetH(), dst->GetH());
    if (kx == 0 || ky == 0)
        return 0;
    RowProgress progress(callback, counter, range, cancelled);
    if (layout.wide)
        return layout.channels == 1 ? ReduceWithSums<1, true>(dst, src, kx, ky, progress)
                                    : ReduceWithSums<3, true>(dst, src, kx, ky, progress);
    return layout.channels == 1 ? ReduceWithSums<1, false>(dst, src, kx, ky, progress)
                                : ReduceWithSums<3, false>(dst, src, kx, ky, progress);
}

} // namespace lacewyn
