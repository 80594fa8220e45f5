/*
 * Provides the functions that convert one row of pixels from one type to another. FindRowConverter
 * picks a ConvertRow instance for the pair of types; it reads each pixel into a ConvertPixel at
 * the source's depth and writes it in the destination's layout. The type choices are made at
 * compile time, so the pixel loop does not test types. Types 8, 16, 32 and 64 can be written, and
 * palette types 1, 2 and 4 can be read as well.
 */
#include <lacewyn/picture/wa_convert.h>

#include <kvwa/wa_conv.h>

#include <algorithm>

namespace lacewyn {

namespace {

// One source pixel as channels of its own depth (8 or 16 bits); grey sources fill all three.
struct ConvertPixel {
    uint32_t r, g, b;
};

constexpr bool IsPaletteType(int type) {
    return type == 1 || type == 2 || type == 4;
}
constexpr bool IsWideType(int type) {
    return type == 32 || type == 64;
}
constexpr bool IsGreyType(int type) {
    return type == 8 || type == 32;
}
// Palette types count as one byte because packed indices are unpacked to bytes before they are
// read.
constexpr int BytesPerConvertedPixel(int type) {
    return type == 8 || IsPaletteType(type) ? 1 : type == 16 ? 3 : type == 32 ? 2 : 6;
}

// Words are stored low byte first, and reading them by bytes puts no alignment demand on the row.
inline uint32_t Word(const uint8_t *p) {
    return uint32_t{p[0]} | uint32_t{p[1]} << 8;
}
inline void PutWord(uint8_t *p, uint32_t value) {
    p[0] = static_cast<uint8_t>(value);
    p[1] = static_cast<uint8_t>(value >> 8);
}

// For palette types p must point at a whole index byte, not at packed bits. Colour pixels are
// stored blue, green, red.
template <int Src> ConvertPixel ReadConvertPixel(const uint8_t *p, const PALETTEENTRY *palette) {
    if constexpr (IsPaletteType(Src)) {
        const PALETTEENTRY &entry = palette[*p];
        return {entry.peRed, entry.peGreen, entry.peBlue};
    } else if constexpr (Src == 8) {
        return {p[0], p[0], p[0]};
    } else if constexpr (Src == 16) {
        return {p[2], p[1], p[0]};
    } else if constexpr (Src == 32) {
        const uint32_t v = Word(p);
        return {v, v, v};
    } else {
        return {Word(p + 4), Word(p + 2), Word(p)};
    }
}

// The weights add up to 100, so callers divide by 100. With 16-bit channels the sum reaches at
// most 6553500, well within 32 bits.
inline uint32_t LuminanceSum(const ConvertPixel &c) {
    return 30 * c.r + 59 * c.g + 11 * c.b;
}

// Narrowing keeps the high byte and widening shifts by 8, so 255 becomes 65280, not 65535.
// blueOnly matters only when a colour or palette source becomes grey: it takes the blue channel in
// place of the luminance.
template <int Dst, int Src> void WriteConvertPixel(uint8_t *d, const ConvertPixel &c, bool blueOnly) {
    constexpr bool wide = IsWideType(Src), grey = IsGreyType(Src);
    if constexpr (Dst == 8) {
        if constexpr (grey)
            d[0] = static_cast<uint8_t>(wide ? c.r >> 8 : c.r);
        else if constexpr (wide)
            d[0] = static_cast<uint8_t>(blueOnly ? c.b >> 8 : LuminanceSum(c) / 25600);
        else
            d[0] = static_cast<uint8_t>(blueOnly ? c.b : LuminanceSum(c) / 100);
    } else if constexpr (Dst == 16) {
        const int shift = wide ? 8 : 0;
        d[0] = static_cast<uint8_t>(c.b >> shift);
        d[1] = static_cast<uint8_t>(c.g >> shift);
        d[2] = static_cast<uint8_t>(c.r >> shift);
    } else if constexpr (Dst == 32) {
        if constexpr (grey)
            PutWord(d, wide ? c.r : c.r << 8);
        else if constexpr (wide)
            PutWord(d, blueOnly ? c.b : LuminanceSum(c) / 100);
        else
            PutWord(d, (blueOnly ? c.b : LuminanceSum(c) / 100) << 8);
    } else {
        const int shift = wide ? 0 : 8;
        PutWord(d, c.b << shift);
        PutWord(d + 2, c.g << shift);
        PutWord(d + 4, c.r << shift);
    }
}

// `start` counts source pixels, while dst already points at the first pixel to write.
template <int Dst, int Src>
void ConvertRow(uint8_t *dst, const uint8_t *srcRow, const PALETTEENTRY *palette, int count, int start,
                bool blueOnly) {
    constexpr int dstBytes = BytesPerConvertedPixel(Dst);
    if constexpr (Src == 1 || Src == 2) {
        // Indices unpacked a chunk at a time by the work-area library's own bit walkers.
        uint8_t indices[256];
        for (int done = 0; done < count;) {
            // The index buffer holds 256 pixels, so a count of 600 is done in chunks of 256, 256
            // and 88.
            const int n = std::min(count - done, 256);
            if constexpr (Src == 1)
                WA_Conv_1_To_8(srcRow, start + done, n, indices);
            else
                WA_Conv_4_To_8(srcRow, start + done, n, indices);
            for (int i = 0; i < n; ++i)
                WriteConvertPixel<Dst, Src>(dst + static_cast<size_t>(done + i) * dstBytes,
                                            ReadConvertPixel<Src>(indices + i, palette), blueOnly);
            done += n;
        }
    } else {
        constexpr int srcBytes = BytesPerConvertedPixel(Src);
        const uint8_t *p = srcRow + static_cast<size_t>(start) * srcBytes;
        for (int i = 0; i < count; ++i, p += srcBytes, dst += dstBytes)
            WriteConvertPixel<Dst, Src>(dst, ReadConvertPixel<Src>(p, palette), blueOnly);
    }
}

template <int Dst> RowConverter ConverterFrom(int srcType) {
    switch (srcType) {
    case 1:
        return &ConvertRow<Dst, 1>;
    case 2:
        return &ConvertRow<Dst, 2>;
    case 4:
        return &ConvertRow<Dst, 4>;
    case 8:
        return &ConvertRow<Dst, 8>;
    case 16:
        return &ConvertRow<Dst, 16>;
    case 32:
        return &ConvertRow<Dst, 32>;
    case 64:
        return &ConvertRow<Dst, 64>;
    default:
        return nullptr;
    }
}

} // namespace

// Returns null for palette destinations and unknown types, so callers have to test the result
// before using it.
RowConverter FindRowConverter(int dstType, int srcType) {
    switch (dstType) {
    case 8:
        return ConverterFrom<8>(srcType);
    case 16:
        return ConverterFrom<16>(srcType);
    case 32:
        return ConverterFrom<32>(srcType);
    case 64:
        return ConverterFrom<64>(srcType);
    default:
        return nullptr;
    }
}

} // namespace lacewyn
