// Median (a sliding histogram per channel, the a-th smallest value) and Graham (the mean of the
// window values close to the centre).
#include "kernel_layouts.h"

#include <linflt/filter_run.h>

#include <algorithm>
#include <cstring>

namespace linflt {

namespace {

// Orders a and b.
template <typename E> inline void MedianSortPair(E &a, E &b) {
    const E low = std::min(a, b);
    b = std::max(a, b);
    a = low;
}

// The 3 x 3 median: the fourth smallest of nine by a sorting network with only the comparisons
// that reach that place kept. Its first stage sorts each window column, and a column serves three
// windows, so the columns of a block are sorted once; the result is the histogram's, binned.
struct Median3x3Row {
    template <typename L> static void Run(const KernelRow &k) {
        using E = typename L::Elem;
        constexpr int S = L::kStride, kBlock = 256 * S;
        const E *__restrict r0 = L::Row(k, 0);
        const E *__restrict r1 = L::Row(k, 1);
        const E *__restrict r2 = L::Row(k, 2);
        E *__restrict out = L::Output(k);
        alignas(64) E low[kBlock + 2 * S], mid[kBlock + 2 * S], high[kBlock + 2 * S], result[kBlock];
        const int elements = k.w * S;
        for (int e0 = 0; e0 < elements; e0 += kBlock) {
            const int n = std::min(kBlock, elements - e0);
            for (int t = 0; t < n + 2 * S; ++t) {
                E a = r0[e0 + t], b = r1[e0 + t], c = r2[e0 + t];
                MedianSortPair(a, b);
                MedianSortPair(b, c);
                MedianSortPair(a, b);
                low[t] = a, mid[t] = b, high[t] = c;
            }
            for (int t = 0; t < n; ++t) {
                E p0 = low[t], p1 = mid[t], p2 = high[t];
                E p3 = low[t + S], p4 = mid[t + S], p5 = high[t + S];
                E p6 = low[t + 2 * S], p7 = mid[t + 2 * S], p8 = high[t + 2 * S];
                MedianSortPair(p0, p3), MedianSortPair(p3, p6), MedianSortPair(p0, p3);
                MedianSortPair(p1, p4), MedianSortPair(p4, p7), MedianSortPair(p1, p4);
                MedianSortPair(p2, p5), MedianSortPair(p5, p8), MedianSortPair(p2, p5);
                MedianSortPair(p1, p3), MedianSortPair(p2, p6), MedianSortPair(p4, p6);
                MedianSortPair(p2, p4), MedianSortPair(p2, p3);
                result[t] = static_cast<E>((p3 >> L::kBinShift) << L::kBinShift);
            }
            if constexpr (L::kCount == S) {
                std::memcpy(out + e0, result, sizeof(E) * static_cast<size_t>(n));
            } else {
                // One channel of several: the others keep what the output row holds.
                for (int t = L::kFirst; t < n; t += S)
                    out[e0 + t] = result[t];
            }
        }
    }
};

struct MedianRow {
    template <typename L> static void Run(const KernelRow &k) {
        if (k.kw == 3 && k.kh == 3)
            return Median3x3Row::Run<L>(k);
        typename L::Elem *out = L::Output(k);
        // A 1 x 1 window would ask for the 0th value, which is no value at all.
        const uint32_t a =
            std::max<uint32_t>(1, static_cast<uint32_t>(k.kw) * static_cast<uint32_t>(k.kh) / 2);
        for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel) {
            uint32_t *bins = k.histograms + (channel - L::kFirst) * L::kBins;
            std::memset(bins, 0, sizeof(uint32_t) * L::kBins);
            auto binAt = [&](int r, int j) { return L::Row(k, r)[j * L::kStride + channel] >> L::kBinShift; };
            for (int r = 0; r < k.kh; ++r)
                for (int j = 0; j < k.kw; ++j)
                    ++bins[binAt(r, j)];
            uint32_t m = 0, below = 0;
            for (int i = 0; i < k.w; ++i) {
                if (i > 0) {
                    for (int r = 0; r < k.kh; ++r) {
                        const uint32_t gone = binAt(r, i - 1), come = binAt(r, i + k.kw - 1);
                        --bins[gone];
                        below -= gone < m;
                        ++bins[come];
                        below += come < m;
                    }
                }
                // Keep below < a <= below + bins[m]: m is the smallest bin with a values at or under it.
                while (below + bins[m] < a)
                    below += bins[m++];
                while (below >= a)
                    below -= bins[--m];
                out[i * L::kStride + channel] = static_cast<typename L::Elem>(m << L::kBinShift);
            }
        }
    }
};

struct GrahamRow {
    template <typename L> static void Run(const KernelRow &k) {
        typename L::Elem *out = L::Output(k);
        const typename L::Elem *centreRow = L::Row(k, k.kh / 2);
        for (int i = 0; i < k.w; ++i) {
            for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel) {
                const int32_t c = centreRow[(i + k.kw / 2) * L::kStride + channel];
                const int32_t lo = c - L::kGrahamSpan, hi = c + L::kGrahamSpan;
                uint64_t sum = 0;
                uint32_t count = 0;
                for (int r = 0; r < k.kh; ++r) {
                    const typename L::Elem *row = L::Row(k, r) + i * L::kStride + channel;
                    for (int j = 0; j < k.kw; ++j) {
                        const int32_t v = row[j * L::kStride];
                        const bool near = lo < v && v < hi;
                        sum += near ? static_cast<uint32_t>(v) : 0u;
                        count += near;
                    }
                }
                out[i * L::kStride + channel] = static_cast<typename L::Elem>(count ? sum / count : c);
            }
        }
    }
};

} // namespace

RowKernel RankKernel(int32_t code, Variant variant) {
    switch (code) {
    case kMedian:
        return KernelFor<MedianRow>(variant);
    case kGraham:
        return KernelFor<GrahamRow>(variant);
    default:
        return nullptr;
    }
}

} // namespace linflt
