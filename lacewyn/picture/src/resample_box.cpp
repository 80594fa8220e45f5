#include <algorithm>
#include <vector>

#include "lacewyn/picture/resample.h"
#include "resample_rows.h"

namespace {

// An odd window of k samples centred on i × srcSize / dstSize (not on the block's centre).
struct Window {
    int lo;
    int hi;
};

int OddFactor(int srcSize, int dstSize) {
    const int k = srcSize / dstSize;
    return k % 2 == 0 && k != 0 ? k + 1 : k;
}

Window WindowAt(int i, int srcSize, int dstSize, int k) {
    const int centre = static_cast<int>(int64_t{i} * srcSize / dstSize);
    return {centre - k / 2, centre + k / 2};
}

// Sums one column window of `sums` (one entry per source sample), repeating the edge columns
// for the part of the window outside the picture.
template <int Channels>
uint64_t WindowSum(const std::vector<uint64_t>& sums, const Window& w, int width, int c) {
    const int lo = std::max(w.lo, 0), hi = std::min(w.hi, width - 1);
    uint64_t sum = 0;
    for (int x = lo; x <= hi; ++x)
        sum += sums[static_cast<size_t>(x) * Channels + c];
    if (w.lo < 0)
        sum += static_cast<uint64_t>(-w.lo) * sums[c];
    if (w.hi > width - 1)
        sum += static_cast<uint64_t>(w.hi - (width - 1)) * sums[static_cast<size_t>(width - 1) * Channels + c];
    return sum;
}

// Separable: the window's rows are summed per source column first, then each destination pixel
// sums its columns. Same integer sum as summing the window pixel by pixel; 64 bits because a
// whole 4000 × 3000 picture reduced to one pixel passes 2^32 even at 8 bits.
template <int Channels, bool Wide>
void ReduceRow(const std::vector<const uint8_t*>& windowRows, int srcW, const std::vector<Window>& columns,
               uint64_t divisor, std::vector<uint64_t>& sums, uint8_t* out) {
    const size_t samples = static_cast<size_t>(srcW) * Channels;
    std::fill(sums.begin(), sums.end(), 0);
    for (const uint8_t* row : windowRows) {
        if constexpr (Wide) {
            for (size_t i = 0; i < samples; ++i)
                sums[i] += ReadSample(row, static_cast<int>(i), true);
        } else {
            for (size_t i = 0; i < samples; ++i)
                sums[i] += row[i];
        }
    }
    for (size_t x = 0; x < columns.size(); ++x)
        for (int c = 0; c < Channels; ++c)
            WriteSample(out, static_cast<int>(x) * Channels + c, Wide,
                        static_cast<uint32_t>(WindowSum<Channels>(sums, columns[x], srcW, c) / divisor));
}

using RowReducer = void (*)(const std::vector<const uint8_t*>&, int, const std::vector<Window>&, uint64_t,
                            std::vector<uint64_t>&, uint8_t*);

RowReducer ReducerFor(const SampleLayout& layout) {
    if (layout.wide)
        return layout.channels == 1 ? ReduceRow<1, true> : ReduceRow<3, true>;
    return layout.channels == 1 ? ReduceRow<1, false> : ReduceRow<3, false>;
}

} // namespace

int ResampleBoxReduce(KvWA2000::ReadWriteWA* dst, const KvWA2000::ReadWA* src, const ResampleProgress& callback,
                      int* counter, int* range, int* cancelled) {
    SampleLayout layout;
    if (!dst || !src || dst->GetType() != src->GetType() || !SampleLayoutOf(src->GetType(), &layout))
        return 0;
    const int srcW = src->GetW(), srcH = src->GetH(), dstW = dst->GetW(), dstH = dst->GetH();
    const int kx = OddFactor(srcW, dstW), ky = OddFactor(srcH, dstH);
    if (kx == 0 || ky == 0)
        return 0;
    const RowReducer reduce = ReducerFor(layout);
    std::vector<Window> columns(dstW);
    for (int x = 0; x < dstW; ++x)
        columns[x] = WindowAt(x, srcW, dstW, kx);
    std::vector<uint64_t> sums(static_cast<size_t>(srcW) * layout.channels);
    std::vector<const uint8_t*> windowRows(ky);
    SourceRows rows(*src);
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> out = dst->GetAccess();
    RowProgress progress(callback, counter, range, cancelled);
    const uint64_t divisor = static_cast<uint64_t>(kx) * static_cast<uint64_t>(ky);
    for (int y = 0; y < dstH; ++y) {
        const Window w = WindowAt(y, srcH, dstH, ky);
        bool complete = true;
        for (int j = 0; j < ky; ++j)
            complete = (windowRows[j] = rows.Row(std::clamp(w.lo + j, 0, srcH - 1))) != nullptr && complete;
        uint8_t* row = out->GetWriteRow(y);
        if (complete && row)
            reduce(windowRows, srcW, columns, divisor, sums, row);
        if (!progress.RowDone())
            return 0;
    }
    return 1;
}
