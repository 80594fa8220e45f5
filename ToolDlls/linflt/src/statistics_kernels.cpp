// Averaging, Minimum, Maximum, Outlining and Hand drawing: statistics per window column in a ring
// of kw slots, one column entering per output pixel.
#include "kernel_layouts.h"

#include <linflt/filter_run.h>

#include <algorithm>

namespace linflt {

namespace {

struct ColumnSlot {
    uint64_t sum; // 64 bits: 16-bit windows of more than 65537 pixels would wrap 32
    int32_t min, max;
};
static_assert(sizeof(ColumnSlot) == kColumnSlotBytes);

template <typename L> ColumnSlot FoldColumn(const KernelRow &k, int j, int channel) {
    ColumnSlot slot{0, L::kFull, 0};
    const int at = j * L::kStride + channel;
    for (int r = 0; r < k.kh; ++r) {
        const int32_t v = L::Row(k, r)[at];
        slot.sum += static_cast<uint64_t>(v);
        slot.min = std::min(slot.min, v);
        slot.max = std::max(slot.max, v);
    }
    return slot;
}

template <int32_t Code> struct StatisticsRow {
    template <typename L> static void Run(const KernelRow &k) {
        auto *slots = static_cast<ColumnSlot *>(k.columns);
        typename L::Elem *out = L::Output(k);
        const uint64_t area = static_cast<uint64_t>(k.kw) * static_cast<uint64_t>(k.kh);
        const typename L::Elem *centreRow = L::Row(k, k.kh / 2);
        for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel) {
            uint64_t total = 0;
            for (int j = 0; j < k.kw; ++j) {
                slots[j] = FoldColumn<L>(k, j, channel);
                total += slots[j].sum;
            }
            int leaving = 0;
            for (int i = 0; i < k.w; ++i) {
                if (i > 0) {
                    total -= slots[leaving].sum;
                    slots[leaving] = FoldColumn<L>(k, i + k.kw - 1, channel);
                    total += slots[leaving].sum;
                    leaving = leaving + 1 == k.kw ? 0 : leaving + 1;
                }
                const int32_t centre = centreRow[(i + k.kw / 2) * L::kStride + channel];
                out[i * L::kStride + channel] =
                    static_cast<typename L::Elem>(Result<L>(slots, k.kw, total, area, centre));
            }
        }
    }

    template <typename L>
    static int64_t Result(const ColumnSlot *slots, int kw, uint64_t total, uint64_t area, int32_t centre) {
        if constexpr (Code == kAveraging) {
            return static_cast<int64_t>(total / area);
        } else {
            int32_t lo = L::kFull, hi = 0;
            for (int j = 0; j < kw; ++j) {
                if constexpr (Code != kMaximum)
                    lo = std::min(lo, slots[j].min);
                if constexpr (Code == kMaximum || Code == kHandDrawing)
                    hi = std::max(hi, slots[j].max);
            }
            if constexpr (Code == kMinimum)
                return lo;
            else if constexpr (Code == kMaximum)
                return hi;
            else if constexpr (Code == kOutlining)
                return centre - lo;
            else if (hi == 0)
                return L::kFull;
            else if constexpr (L::kDeep)
                return (int64_t{centre} - lo / 2) * L::kFull / (int64_t{hi} - lo / 2);
            else
                return (centre - lo / 2) * L::kFull / (hi - lo / 2);
        }
    }
};

} // namespace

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
