// Median (a sliding histogram per channel, the a-th smallest value) and Graham (the mean of the
// window values close to the centre).
#include "kernel_layouts.h"

#include <linflt/filter_run.h>

#include <algorithm>
#include <cstring>

namespace linflt {

namespace {

struct MedianRow {
    template <typename L> static void Run(const KernelRow &k) {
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
