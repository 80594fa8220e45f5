// Emboss (a directional relief around the background colour) and the two sharpening filters (the
// centre pushed away from its eight neighbours), all over a 3 x 3 window.
#include "kernel_layouts.h"

#include <linflt/filter_run.h>

#include <algorithm>
#include <cstdlib>

namespace linflt {

namespace {

// Adds to the base the vertical difference (down minus up) times the cosine and the horizontal one
// (right minus left) times the sine, both scaled by 4096. A flat area has no differences and gives
// the base itself.
struct EmbossRow {
    template <typename L> static void Run(const KernelRow &k) {
        const typename L::Elem *up = L::Row(k, k.kh / 2 - 1), *mid = L::Row(k, k.kh / 2),
                               *down = L::Row(k, k.kh / 2 + 1);
        typename L::Elem *out = L::Output(k);
        for (int i = 0; i < k.w; ++i) {
            const int centre = (i + k.kw / 2) * L::kStride;
            for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel) {
                const int at = centre + channel;
                int32_t t = k.embossCos * (int32_t{down[at]} - int32_t{up[at]}) +
                            k.embossSin * (int32_t{mid[at + L::kStride]} - int32_t{mid[at - L::kStride]});
                // The bias makes the shift round toward zero like a division: -4097 becomes -2 and
                // then -1, where a bare shift would give -2.
                if (t < 0)
                    t += 4095;
                out[i * L::kStride + channel] =
                    static_cast<typename L::Elem>(std::clamp(k.base[channel] + (t >> 12), 0, L::kFull));
            }
        }
    }
};

// Both forms keep a flat area unchanged, as n is then 8 * c. With c 100 and neighbours of 80, n is
// 640: the light form gives -120, stored as 120, and the heavy one 160.
template <bool Heavy> struct SharpenRow {
    template <typename L> static void Run(const KernelRow &k) {
        const typename L::Elem *rows[3] = {L::Row(k, 0), L::Row(k, 1), L::Row(k, 2)};
        typename L::Elem *out = L::Output(k);
        for (int i = 0; i < k.w; ++i) {
            for (int channel = L::kFirst; channel < L::kFirst + L::kCount; ++channel) {
                // This is the window's left column; the centre lies one stride further on.
                const int at = i * L::kStride + channel;
                int32_t all = 0;
                for (const typename L::Elem *row : rows)
                    all +=
                        int32_t{row[at]} + int32_t{row[at + L::kStride]} + int32_t{row[at + 2 * L::kStride]};
                const int32_t c = rows[1][at + L::kStride], n = all - c;
                // Truncated toward zero first, then reflected.
                const int32_t t = Heavy ? (32 * c - 3 * n) / 8 : (n - 16 * c) / 8;
                // A dark centre among bright neighbours can overshoot: c 10 and n 800 give -260 in
                // the heavy form, reflected to 260 and cut to 255.
                out[at] = static_cast<typename L::Elem>(std::min(std::abs(t), L::kFull));
            }
        }
    }
};

} // namespace

// These codes are the ones IsFixedThreeByThree names, so Start gives their kernels the three rows
// and columns they index directly.
RowKernel ReliefKernel(int32_t code, Variant variant) {
    switch (code) {
    case kEmboss:
        return KernelFor<EmbossRow>(variant);
    case kSharpening:
        return KernelFor<SharpenRow<false>>(variant);
    case kHeavySharpening:
        return KernelFor<SharpenRow<true>>(variant);
    default:
        return nullptr;
    }
}

} // namespace linflt
