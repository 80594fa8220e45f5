// Scatter, Facetted glass and Mosaic: each output pixel copies one window pixel chosen by position
// (Scatter: at random). Composite layouts copy whole pixels, the others the mode's channel.
#include "exact_remainder.h"
#include "kernel_layouts.h"

#include <linflt/filter_run.h>
#include <platform/win32/crt_random.h>

#include <algorithm>
#include <atomic>

namespace linflt {

namespace {

// Never seeded: 1 when the module loads, carried on from run to run.
std::atomic<uint32_t> gScatterState{1};

// Here j is a buffer column, so 0 means image column x0 - kw/2, while i counts output pixels. A
// single-channel layout writes one element and leaves the pixel's others as the output row holds
// them; PreprocessRow fills those from the centre pixel.
template <typename L> void CopyPixel(const KernelRow &k, int i, int row, int j) {
    const typename L::Elem *from = L::Row(k, row) + j * L::kStride;
    typename L::Elem *to = L::Output(k) + i * L::kStride;
    for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel)
        to[channel] = from[channel];
}

struct ScatterRow {
    template <typename L> static void Run(const KernelRow &k) {
        platform::win32::CrtRandom random(gScatterState.load(std::memory_order_relaxed));
        const ExactRemainder byWidth(static_cast<uint32_t>(k.kw)), byHeight(static_cast<uint32_t>(k.kh));
        const int last = k.w - 1;
        for (int i = 0; i < k.w; ++i) {
            // r1 falls in 0..kw-1 and r2 in 0..kh-1. The column is drawn before the row, so
            // swapping the draws changes the result a seed gives.
            const uint32_t r1 = byWidth(static_cast<uint32_t>(random.Next()));
            const uint32_t r2 = byHeight(static_cast<uint32_t>(random.Next()));
            CopyPixel<L>(k, i, static_cast<int>(r2), std::min(i + static_cast<int>(r1), last));
        }
        gScatterState.store(random.State(), std::memory_order_relaxed);
    }
};

// Takes buffer column i + (x0 + i) % kw, tracked without a division per pixel: with kw 3 and x0 0,
// s runs 0, 2, 4, 3, 5, 7.
struct FacettedRow {
    template <typename L> static void Run(const KernelRow &k) {
        const int row = (k.y + k.kh / 2) % k.kh;
        int s = k.x0 % k.kw, d = k.kw - k.x0 % k.kw;
        for (int i = 0; i < k.w; ++i) {
            CopyPixel<L>(k, i, row, s);
            if (d == 1) {
                s = s - k.kw + 2;
                d = k.kw;
            } else {
                s += 2;
                --d;
            }
        }
    }
};

// s stays put for a whole tile, and the window row falls as y rises, so a tile keeps naming one
// image pixel: with kh 5, y 0 to 4 take window rows 4 to 0, which are all image row 2.
struct MosaicRow {
    template <typename L> static void Run(const KernelRow &k) {
        const int row = k.kh - 1 - k.y % k.kh;
        int c = k.kw - k.x0 % k.kw, s = c - 1;
        for (int i = 0; i < k.w; ++i) {
            CopyPixel<L>(k, i, row, s);
            if (c == 1) {
                s += k.kw;
                c = k.kw;
            } else {
                --c;
            }
        }
    }
};

} // namespace

uint32_t ScatterSeed() {
    return gScatterState.load(std::memory_order_relaxed);
}

// A row already under way stores its own state when it ends and so overwrites a seed set
// meanwhile.
void SetScatterSeed(uint32_t seed) {
    gScatterState.store(seed, std::memory_order_relaxed);
}

RowKernel DisplacementKernel(int32_t code, Variant variant) {
    switch (code) {
    case kScatter:
        return KernelFor<ScatterRow>(variant);
    case kFacetted:
        return KernelFor<FacettedRow>(variant);
    case kMosaic:
        return KernelFor<MosaicRow>(variant);
    default:
        return nullptr;
    }
}

} // namespace linflt
