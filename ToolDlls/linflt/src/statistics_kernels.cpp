// Averaging, Minimum, Maximum, Outlining and Hand drawing: statistics of every window column
// first (down the kh rows, all columns of the row at once), then across kw columns per pixel.
#include "kernel_layouts.h"

#include <linflt/filter_run.h>

#include <algorithm>

namespace linflt {

namespace {

// The filter code is a template argument, so each filter compiles just the column statistics it
// uses: the sum for Averaging, the low for Minimum and Outlining, the high for Maximum, and both
// low and high for Hand drawing.
template <int32_t Code> struct StatisticsRow {
    static constexpr bool kLow = Code != kMaximum && Code != kAveraging;
    static constexpr bool kHigh = Code == kMaximum || Code == kHandDrawing;

    template <typename L> static void Run(const KernelRow &k) {
        ColumnStatistics<L>(k);
        typename L::Elem *out = L::Output(k);
        // Shifted by half a window, so centre[e] is the source element of output element e.
        const typename L::Elem *centre = L::Row(k, k.kh / 2) + (k.kw / 2) * L::kStride;
        if constexpr (Code == kAveraging) {
            // A running total per channel: one column in, one out.
            const uint64_t area = static_cast<uint64_t>(k.kw) * static_cast<uint64_t>(k.kh);
            for (int c = L::kFirst; c < L::kFirst + L::kCount; ++c) {
                uint64_t total = 0;
                for (int j = 0; j < k.kw; ++j)
                    total += k.columnSum[j * L::kStride + c];
                for (int i = 0; i < k.w; ++i) {
                    const int e = i * L::kStride + c;
                    // For pixel i, column i + kw - 1 enters and column i - 1 leaves: with kw 3,
                    // pixel 1 adds column 3 and drops column 0. The unsigned difference may wrap,
                    // but the total still comes out right.
                    if (i > 0)
                        total += k.columnSum[e + (k.kw - 1) * L::kStride] - k.columnSum[e - L::kStride];
                    out[e] = static_cast<typename L::Elem>(total / area);
                }
            }
        } else if constexpr (L::kCount == L::kStride) {
            // Whole pixels: every element of the row in turn.
            for (int e = 0; e < k.w * L::kStride; ++e)
                out[e] = static_cast<typename L::Elem>(Result<L>(k, e, centre[e]));
        } else {
            for (int i = 0; i < k.w; ++i) {
                const int e = i * L::kStride + L::kFirst;
                out[e] = static_cast<typename L::Elem>(Result<L>(k, e, centre[e]));
            }
        }
    }

    // Down the window's rows for every element of the buffer columns the row needs.
    template <typename L> static void ColumnStatistics(const KernelRow &k) {
        // The last pixel's window ends at column w + kw - 2, so w + kw - 1 columns are enough, one
        // fewer than FetchRow fills.
        const int n = (k.w + k.kw - 1) * L::kStride;
        int32_t *lo = k.columnLow, *hi = k.columnHigh;
        uint64_t *sum = k.columnSum;
        const typename L::Elem *first = L::Row(k, 0);
        // Row 0 supplies the starting values, so a window of height 1 needs no further pass.
        for (int e = 0; e < n; ++e) {
            if constexpr (kLow)
                lo[e] = first[e];
            if constexpr (kHigh)
                hi[e] = first[e];
            if constexpr (Code == kAveraging)
                sum[e] = first[e];
        }
        for (int r = 1; r < k.kh; ++r) {
            const typename L::Elem *row = L::Row(k, r);
            for (int e = 0; e < n; ++e) {
                const int32_t v = row[e];
                if constexpr (kLow)
                    lo[e] = std::min(lo[e], v);
                if constexpr (kHigh)
                    hi[e] = std::max(hi[e], v);
                if constexpr (Code == kAveraging)
                    sum[e] += static_cast<uint64_t>(v);
            }
        }
    }

    // The statistic of the window whose first column element is e.
    template <typename L> static int64_t Result(const KernelRow &k, int e, int32_t centre) {
        // Neutral starting values: the first column replaces them or equals them.
        int32_t low = L::kFull, high = 0;
        for (int j = 0; j < k.kw; ++j) {
            if constexpr (kLow)
                low = std::min(low, k.columnLow[e + j * L::kStride]);
            if constexpr (kHigh)
                high = std::max(high, k.columnHigh[e + j * L::kStride]);
        }
        // Outlining can't go negative, since the centre belongs to the window. Hand drawing scales
        // the centre between low / 2 and high: low 100, high 200 and centre 150 give 100 * 255 /
        // 150 = 170, and a flat non-zero area gives kFull. The test for high 0 guards the
        // division; otherwise high - low / 2 is at least 1, as low never exceeds high. Deep
        // layouts need 64 bits because 65535 * 65535 overflows int32_t.
        if constexpr (Code == kMinimum)
            return low;
        else if constexpr (Code == kMaximum)
            return high;
        else if constexpr (Code == kOutlining)
            return centre - low;
        else if (high == 0)
            return L::kFull;
        else if constexpr (L::kDeep)
            return (int64_t{centre} - low / 2) * L::kFull / (int64_t{high} - low / 2);
        else
            return (centre - low / 2) * L::kFull / (high - low / 2);
    }
};

} // namespace

// Null for a foreign code is what lets ChooseKernel go on to the next family.
RowKernel StatisticsKernel(int32_t code, Variant variant) {
    switch (code) {
    case kAveraging:
        return KernelFor<StatisticsRow<kAveraging>>(variant);
    case kHandDrawing:
        return KernelFor<StatisticsRow<kHandDrawing>>(variant);
    case kOutlining:
        return KernelFor<StatisticsRow<kOutlining>>(variant);
    case kMinimum:
        return KernelFor<StatisticsRow<kMinimum>>(variant);
    case kMaximum:
        return KernelFor<StatisticsRow<kMaximum>>(variant);
    default:
        return nullptr;
    }
}

} // namespace linflt
