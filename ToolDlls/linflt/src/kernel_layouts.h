#pragma once
// The thirteen pixel layouts a row kernel walks, and what a kernel receives for one output row.
#include <cstdint>

namespace linflt {

// Window rows 0..kh-1 hold source rows, row kh the output; buffer index j of a row is image
// column x0 - kw/2 + j.
struct KernelRow {
    uint8_t *const *rows;
    int kw, kh, w;
    int x0, y;
    int32_t embossCos, embossSin;
    int32_t base[3]; // emboss base per element position of a pixel
    // Per buffer element, down the window's rows: smallest, largest and sum.
    int32_t *columnLow, *columnHigh;
    uint64_t *columnSum;
    uint32_t *histograms; // 3 x 1024 median bins
};

using RowKernel = void (*)(const KernelRow &);

enum class Variant {
    kGrey8,
    kGrey16,
    kRgb48,
    kRgb48Word2, // red or saturation
    kRgb48Word1, // green or value
    kRgb48Word0, // blue or hue
    kRgb24,
    kRgb24Red,
    kRgb24Green,
    kRgb24Blue,
    kHsv24Hue,
    kHsv24Value,
    kHsv24Saturation,
};
inline constexpr int kVariantCount = 13;

// Elements of type E, Stride elements a pixel, Count channels from element First; Deep layouts
// hold 16-bit quantities, the others 8-bit ones (also in the 16-bit words of the HSV rows).
template <typename E, int Stride, int First, int Count, bool Deep> struct Layout {
    using Elem = E;
    static constexpr int kStride = Stride, kFirst = First, kCount = Count;
    static constexpr int32_t kFull = Deep ? 65535 : 255;
    static constexpr int32_t kGrahamSpan = Deep ? 10240 : 40;
    static constexpr int kBinShift = !Deep ? 0 : Count == 3 ? 6 : 8;
    static constexpr int kBins = Deep && Count == 3 ? 1024 : 256;
    static constexpr bool kDeep = Deep;

    static const E *Row(const KernelRow &k, int r) { return reinterpret_cast<const E *>(k.rows[r]); }
    static E *Output(const KernelRow &k) { return reinterpret_cast<E *>(k.rows[k.kh]); }
};

using Grey8 = Layout<uint8_t, 1, 0, 1, false>;
using Grey16 = Layout<uint16_t, 1, 0, 1, true>;
using Rgb48 = Layout<uint16_t, 3, 0, 3, true>;
using Rgb48Word2 = Layout<uint16_t, 3, 2, 1, true>;
using Rgb48Word1 = Layout<uint16_t, 3, 1, 1, true>;
using Rgb48Word0 = Layout<uint16_t, 3, 0, 1, true>;
using Rgb24 = Layout<uint8_t, 3, 0, 3, false>;
using Rgb24Red = Layout<uint8_t, 3, 2, 1, false>;
using Rgb24Green = Layout<uint8_t, 3, 1, 1, false>;
using Rgb24Blue = Layout<uint8_t, 3, 0, 1, false>;
using Hsv24Hue = Layout<uint16_t, 3, 0, 1, false>;
using Hsv24Value = Layout<uint16_t, 3, 1, 1, false>;
using Hsv24Saturation = Layout<uint16_t, 3, 2, 1, false>;

// Kernel::Run<L> for the variant's layout.
template <typename Kernel> RowKernel KernelFor(Variant variant) {
    switch (variant) {
    case Variant::kGrey8:
        return &Kernel::template Run<Grey8>;
    case Variant::kGrey16:
        return &Kernel::template Run<Grey16>;
    case Variant::kRgb48:
        return &Kernel::template Run<Rgb48>;
    case Variant::kRgb48Word2:
        return &Kernel::template Run<Rgb48Word2>;
    case Variant::kRgb48Word1:
        return &Kernel::template Run<Rgb48Word1>;
    case Variant::kRgb48Word0:
        return &Kernel::template Run<Rgb48Word0>;
    case Variant::kRgb24:
        return &Kernel::template Run<Rgb24>;
    case Variant::kRgb24Red:
        return &Kernel::template Run<Rgb24Red>;
    case Variant::kRgb24Green:
        return &Kernel::template Run<Rgb24Green>;
    case Variant::kRgb24Blue:
        return &Kernel::template Run<Rgb24Blue>;
    case Variant::kHsv24Hue:
        return &Kernel::template Run<Hsv24Hue>;
    case Variant::kHsv24Value:
        return &Kernel::template Run<Hsv24Value>;
    case Variant::kHsv24Saturation:
        return &Kernel::template Run<Hsv24Saturation>;
    }
    return nullptr;
}

// The row kernel of a filter code in each family, null for a code of another family.
RowKernel StatisticsKernel(int32_t code, Variant variant);
RowKernel RankKernel(int32_t code, Variant variant);
RowKernel DisplacementKernel(int32_t code, Variant variant);
RowKernel ReliefKernel(int32_t code, Variant variant);

} // namespace linflt
