#pragma once
// Pixel-level helpers of the transform engine: packed index pixels, bilinear blends with the
// product table and the background sample values.
#include <array>
#include <cstdint>

#include <kvwa/kvwa.h>
#include <platform/win32/records.h>

#include "lacewyn/picture/resample.h"

namespace lacewyn {

namespace transform_detail {

inline int BitsOf(int type) {
    return WATypeBitsPerPixel(type);
}

inline bool IsPaletteType(int type) {
    return type == WA_1BIT || type == WA_4BIT || type == WA_8BIT;
}

// Index of pixel x of a 1-, 4- or 8-bit row.
inline unsigned GetIndex(const unsigned char *row, int x, int bits) {
    if (bits == 8)
        return row[x];
    if (bits == 4)
        return (x & 1) ? row[x >> 1] & 0x0F : row[x >> 1] >> 4;
    return (row[x >> 3] >> (7 - (x & 7))) & 1;
}

// Writes an index into a row that starts cleared (4- and 1-bit pixels are OR-ed in).
inline void PutIndex(unsigned char *row, int x, int bits, unsigned index) {
    if (bits == 8)
        row[x] = static_cast<unsigned char>(index);
    else if (bits == 4)
        row[x >> 1] |= static_cast<unsigned char>((x & 1) ? (index & 0x0F) : (index & 0x0F) << 4);
    else if (index)
        row[x >> 3] |= static_cast<unsigned char>(0x80 >> (x & 7));
}

// Copies any pixel whole; packed pixels are moved bit by bit.
inline void CopyPixel(const unsigned char *src, int sx, unsigned char *dst, int dx, int bits) {
    if (bits < 8) {
        PutIndex(dst, dx, bits, GetIndex(src, sx, bits));
        return;
    }
    const int bytes = bits / 8;
    for (int k = 0; k < bytes; ++k)
        dst[dx * bytes + k] = src[sx * bytes + k];
}

struct Weights {
    int32_t w00, w10, w01, w11;
};

inline Weights WeightsOf(int fx, int fy) {
    return {kProductTable[15 - fx][15 - fy], kProductTable[fx][15 - fy], kProductTable[15 - fx][fy],
            kProductTable[fx][fy]};
}

// Sample views of grey and colour rows.
template <typename T, int N> struct SampleRow {
    using Sample = T;
    static constexpr int kChannels = N;
    static const T *At(const unsigned char *row, int x) { return reinterpret_cast<const T *>(row) + x * N; }
    static T *At(unsigned char *row, int x) { return reinterpret_cast<T *>(row) + x * N; }
};

// The blend of four neighbours; a null neighbour counts as 0 in every sample.
template <typename Kind>
void Blend(const typename Kind::Sample *p00, const typename Kind::Sample *p10,
           const typename Kind::Sample *p01, const typename Kind::Sample *p11, const Weights &w,
           typename Kind::Sample *out) {
    for (int c = 0; c < Kind::kChannels; ++c) {
        const int64_t sum = int64_t(w.w00) * (p00 ? p00[c] : 0) + int64_t(w.w10) * (p10 ? p10[c] : 0) +
                            int64_t(w.w01) * (p01 ? p01[c] : 0) + int64_t(w.w11) * (p11 ? p11[c] : 0);
        out[c] = static_cast<typename Kind::Sample>(sum / 225);
    }
}

// The background colour as the samples of a grey or colour pixel (blue, green, red order).
template <typename Kind> std::array<typename Kind::Sample, 3> BackgroundSamples(COLORREF colour) {
    const unsigned scale = sizeof(typename Kind::Sample) == 2 ? 256 : 1;
    if (Kind::kChannels == 1) {
        const unsigned grey = (GetRValue(colour) + GetGValue(colour) + GetBValue(colour)) / 3 * scale;
        return {static_cast<typename Kind::Sample>(grey), 0, 0};
    }
    return {static_cast<typename Kind::Sample>(GetBValue(colour) * scale),
            static_cast<typename Kind::Sample>(GetGValue(colour) * scale),
            static_cast<typename Kind::Sample>(GetRValue(colour) * scale)};
}

using Grey8 = SampleRow<uint8_t, 1>;
using Grey16 = SampleRow<uint16_t, 1>;
using Rgb24 = SampleRow<uint8_t, 3>;
using Rgb48 = SampleRow<uint16_t, 3>;

// Calls fn with the sample kind of a grey or colour type; answers false for other types.
template <typename Fn> bool WithSampleKind(int type, Fn &&fn) {
    switch (type) {
    case WA_GRAY:
        fn(Grey8{});
        return true;
    case WA_16GRAY:
        fn(Grey16{});
        return true;
    case WA_RGB:
        fn(Rgb24{});
        return true;
    case WA_48RGB:
        fn(Rgb48{});
        return true;
    default:
        return false;
    }
}

// The source palette of an index type (2^bits entries), for a result of the same type.
inline std::array<PALETTEENTRY, 256> PaletteOf(const KvWA2000::ReadWA &wa) {
    std::array<PALETTEENTRY, 256> palette{};
    if (IsPaletteType(wa.GetType()))
        wa.GetPaletteEntries(0, static_cast<unsigned short>(1u << BitsOf(wa.GetType())), palette.data());
    return palette;
}

} // namespace transform_detail

} // namespace lacewyn
