#include "colour_conversion.h"

#include "lanes.h"
#include "tables.h"

#include <array>
#include <bit>

#include <immintrin.h>

namespace Pelcodo::detail {

namespace {

// Sixteen pixels of interleaved red, green, blue spread over three 16-byte pieces: mask t of
// channel c picks from piece t the bytes of that channel, the others zero.
constexpr std::array<std::array<std::int8_t, 16>, 9> kChannelMasks = [] {
    std::array<std::array<std::int8_t, 16>, 9> masks{};
    for (int channel = 0; channel < 3; ++channel)
        for (int piece = 0; piece < 3; ++piece)
            for (int i = 0; i < 16; ++i) {
                const int at = 3 * i + channel;
                masks[channel * 3 + piece][i] = static_cast<std::int8_t>(at / 16 == piece ? at % 16 : -128);
            }
    return masks;
}();

struct Pixels16 {
    __m256i red, green, blue;
};

__attribute__((target("avx2"))) inline Pixels16 LoadPixels(const std::uint8_t *pixels) {
    __m128i pieces[3];
    for (int t = 0; t < 3; ++t)
        pieces[t] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels + 16 * t));
    __m256i channels[3];
    for (int c = 0; c < 3; ++c) {
        __m128i bytes = _mm_setzero_si128();
        for (int t = 0; t < 3; ++t)
            bytes = _mm_or_si128(
                bytes, _mm_shuffle_epi8(pieces[t], _mm_loadu_si128(reinterpret_cast<const __m128i *>(
                                                       kChannelMasks[c * 3 + t].data()))));
        channels[c] = _mm256_cvtepu8_epi16(bytes);
    }
    return {channels[0], channels[1], channels[2]};
}

// Sixteen and thirty-two 16-bit lanes, with the language's own operators so that both widths do
// the very same arithmetic.
using Shorts16 = std::int16_t __attribute__((vector_size(32)));
using Shorts32 = std::int16_t __attribute__((vector_size(64)));

// x / 2^shift truncating toward zero, as C++ division does.
template <int shift, typename Shorts> inline Shorts DivideTruncating(Shorts x) {
    return (x + ((x >> 15) & static_cast<std::int16_t>((1 << shift) - 1))) >> shift;
}

// The luma samples and the halved chroma terms of each pixel.
template <typename Shorts> struct PixelTerms { Shorts luma, cb, cr; };

// The table terms in 16-bit lanes, each equal to its table entry for every difference
// -255..255 (tests compare all of them):
//   t1(d) = ((306d + 128) >> 8) + 2 = d + ((50d + 128) >> 8) + 2
//   t2(d) = (117d + 128) >> 8
//   t3(d) = ((256 - 173d) >> 9) + 1 = ((256 - 45d - 128(d & 3)) >> 9) - (d >> 2) + 1
//   t4(d) = ((256 - 83d) >> 9) + 1
template <typename Shorts> inline PixelTerms<Shorts> ConvertTerms(Shorts red, Shorts green, Shorts blue) {
    const Shorts d1 = red - green, d2 = blue - green;
    const Shorts t1 = d1 + ((d1 * 50 + 128) >> 8) + 2;
    const Shorts t2 = (d2 * 117 + 128) >> 8;
    const Shorts t3 = ((256 - d1 * 45 - ((d1 & 3) << 7)) >> 9) - (d1 >> 2) + 1;
    const Shorts t4 = ((256 - d2 * 83) >> 9) + 1;
    return {green + DivideTruncating<2>(t1 + t2), DivideTruncating<1>(t3 + d2 + 256),
            DivideTruncating<1>(t4 + d1 + 256)};
}

// Writes the sixteen luma samples and adds the halved chroma terms to the sums.
__attribute__((target("avx2"))) inline void ConvertPixels(const std::uint8_t *pixels, std::int16_t *luma,
                                                          __m256i &cbSum, __m256i &crSum) {
    const Pixels16 p = LoadPixels(pixels);
    const PixelTerms<Shorts16> terms = ConvertTerms<Shorts16>(
        std::bit_cast<Shorts16>(p.red), std::bit_cast<Shorts16>(p.green), std::bit_cast<Shorts16>(p.blue));
    const auto y = std::bit_cast<__m256i>(terms.luma);
    _mm_storeu_si128(reinterpret_cast<__m128i *>(luma), _mm256_castsi256_si128(y));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(luma + 64), _mm256_extracti128_si256(y, 1));
    cbSum = _mm256_add_epi16(cbSum, std::bit_cast<__m256i>(terms.cb));
    crSum = _mm256_add_epi16(crSum, std::bit_cast<__m256i>(terms.cr));
}

template <int lumaRows>
__attribute__((target("avx2"))) void
ConvertColourLineAvx2(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                      std::int16_t *coefficients, std::int16_t *pending) {
    const int row = line / lumaRows;
    const bool firstOfPair = lumaRows == 2 && line % 2 == 0;
    const std::size_t lumaAt = static_cast<std::size_t>((line / 8) * 128 + (line % 8) * 8);
    for (int mcu = 0; mcu < layout.mcus; ++mcu, pixels += 48, pending += kPendingChromaPerMcu) {
        std::int16_t *base = coefficients + static_cast<std::size_t>(mcu) * layout.shortsPerMcu;
        __m256i cbSum = _mm256_setzero_si256(), crSum = _mm256_setzero_si256();
        ConvertPixels(pixels, base + lumaAt, cbSum, crSum);
        if constexpr (lumaRows == 2) {
            auto *held = reinterpret_cast<__m256i *>(pending);
            if (firstOfPair) {
                _mm256_storeu_si256(held, cbSum);
                _mm256_storeu_si256(held + 1, crSum);
                continue;
            }
            cbSum = _mm256_add_epi16(_mm256_loadu_si256(held), cbSum);
            crSum = _mm256_add_epi16(_mm256_loadu_si256(held + 1), crSum);
        }
        // Pair sums: quads cb 0-3, cr 0-3, cb 4-7, cr 4-7, then cb 0-7 beside cr 0-7.
        const __m256i pairs = _mm256_permute4x64_epi64(_mm256_hadd_epi16(cbSum, crSum), 0xD8);
        const auto chroma =
            std::bit_cast<__m256i>(DivideTruncating<lumaRows>(std::bit_cast<Shorts16>(pairs)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(base + layout.cbOffset + row * 8),
                         _mm256_castsi256_si128(chroma));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(base + layout.crOffset + row * 8),
                         _mm256_extracti128_si256(chroma, 1));
    }
}

// Thirty-two pixels, two MCUs' lines: for each channel, the byte of pixel k's sample among the
// 96 interleaved bytes, for the low byte of 16-bit lane k.
constexpr std::array<std::array<std::uint8_t, 64>, 3> kChannelBytes = [] {
    std::array<std::array<std::uint8_t, 64>, 3> order{};
    for (int channel = 0; channel < 3; ++channel)
        for (int k = 0; k < 32; ++k)
            order[channel][2 * k] = static_cast<std::uint8_t>(3 * k + channel);
    return order;
}();

#define PELCODO_TARGET_AVX512_BYTES __attribute__((target("avx512f,avx512bw,avx512vbmi")))

// The zero-masked forms with every lane selected: GCC 12's plain forms start from an undefined
// vector that -Wuninitialized reports.
constexpr __mmask8 kEveryQuad = 0xFF;

PELCODO_TARGET_AVX512_BYTES inline PixelTerms<Shorts32> ConvertPixelPair(const std::uint8_t *pixels) {
    const __m512i low = _mm512_loadu_si512(pixels);
    const __m512i high = _mm512_maskz_loadu_epi8(0xFFFFFFFFull, pixels + 64); // the last 32 bytes
    Shorts32 channels[3];
    for (int c = 0; c < 3; ++c)
        channels[c] = std::bit_cast<Shorts32>(_mm512_maskz_permutex2var_epi8(
            0x5555555555555555ull, low, _mm512_loadu_si512(kChannelBytes[c].data()), high));
    return ConvertTerms(channels[0], channels[1], channels[2]);
}

// Stores the four 128-bit quarters of v at the four places.
PELCODO_TARGET_AVX512_BYTES inline void StoreQuarters(__m512i v, std::int16_t *a, std::int16_t *b,
                                                      std::int16_t *c, std::int16_t *d) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(a), _mm512_maskz_extracti32x4_epi32(0xF, v, 0));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(b), _mm512_maskz_extracti32x4_epi32(0xF, v, 1));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(c), _mm512_maskz_extracti32x4_epi32(0xF, v, 2));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(d), _mm512_maskz_extracti32x4_epi32(0xF, v, 3));
}

// ConvertColourLineAvx2 two MCUs at a time; answers how many MCUs it converted, an even number.
// The pending sums keep the sixteen-lane layout, cb then cr of each MCU.
template <int lumaRows>
PELCODO_TARGET_AVX512_BYTES int
ConvertColourLinePairsAvx512(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                             std::int16_t *coefficients, std::int16_t *pending) {
    const int row = line / lumaRows;
    const bool firstOfPair = lumaRows == 2 && line % 2 == 0;
    const std::size_t lumaAt = static_cast<std::size_t>((line / 8) * 128 + (line % 8) * 8);
    // [cb of both, cr of both] and [cb, cr of the first MCU, cb, cr of the second] into each other.
    const __m512i firstHalves = _mm512_setr_epi64(0, 1, 2, 3, 8, 9, 10, 11);
    const __m512i secondHalves = _mm512_setr_epi64(4, 5, 6, 7, 12, 13, 14, 15);
    // After the pack, 128-bit lanes of cb 0-3 and cr 0-3, then 4-7, of each MCU.
    const __m512i gather = _mm512_setr_epi64(0, 2, 1, 3, 4, 6, 5, 7);
    int mcu = 0;
    for (; mcu + 2 <= layout.mcus; mcu += 2, pixels += 96, pending += 2 * kPendingChromaPerMcu) {
        std::int16_t *first = coefficients + static_cast<std::size_t>(mcu) * layout.shortsPerMcu;
        std::int16_t *second = first + layout.shortsPerMcu;
        const PixelTerms<Shorts32> terms = ConvertPixelPair(pixels);
        StoreQuarters(std::bit_cast<__m512i>(terms.luma), first + lumaAt, first + lumaAt + 64,
                      second + lumaAt, second + lumaAt + 64);
        __m512i cb = std::bit_cast<__m512i>(terms.cb), cr = std::bit_cast<__m512i>(terms.cr);
        if constexpr (lumaRows == 2) {
            if (firstOfPair) {
                _mm512_storeu_si512(pending, _mm512_permutex2var_epi64(cb, firstHalves, cr));
                _mm512_storeu_si512(pending + 32, _mm512_permutex2var_epi64(cb, secondHalves, cr));
                continue;
            }
            const __m512i heldFirst = _mm512_loadu_si512(pending),
                          heldSecond = _mm512_loadu_si512(pending + 32);
            cb = _mm512_add_epi16(cb, _mm512_permutex2var_epi64(heldFirst, firstHalves, heldSecond));
            cr = _mm512_add_epi16(cr, _mm512_permutex2var_epi64(heldFirst, secondHalves, heldSecond));
        }
        const __m512i ones = _mm512_set1_epi16(1);
        const __m512i pairs = _mm512_maskz_permutexvar_epi64(
            kEveryQuad, gather, _mm512_packs_epi32(_mm512_madd_epi16(cb, ones), _mm512_madd_epi16(cr, ones)));
        const auto chroma =
            std::bit_cast<__m512i>(DivideTruncating<lumaRows>(std::bit_cast<Shorts32>(pairs)));
        StoreQuarters(chroma, first + layout.cbOffset + row * 8, first + layout.crOffset + row * 8,
                      second + layout.cbOffset + row * 8, second + layout.crOffset + row * 8);
    }
    return mcu;
}

#undef PELCODO_TARGET_AVX512_BYTES

template <int lumaRows>
void ConvertColourLineWide(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                           std::int16_t *coefficients, std::int16_t *pending) {
    const int done = HasAvx512Bytes()
                         ? ConvertColourLinePairsAvx512<lumaRows>(pixels, line, layout, coefficients, pending)
                         : 0;
    ColourRowLayout rest = layout;
    rest.mcus -= done;
    ConvertColourLineAvx2<lumaRows>(pixels + static_cast<std::size_t>(done) * 48, line, rest,
                                    coefficients + static_cast<std::size_t>(done) * layout.shortsPerMcu,
                                    pending + static_cast<std::size_t>(done) * kPendingChromaPerMcu);
}

} // namespace

void ConvertColourLineScalar(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                             std::int16_t *coefficients, std::int16_t *pending) {
    const ForwardColourTables &t = ForwardColour();
    const int v = layout.lumaRows;
    const int row = line / v;
    const bool firstOfPair = v == 2 && line % 2 == 0;
    for (int mcu = 0; mcu < layout.mcus; ++mcu, pending += kPendingChromaPerMcu) {
        std::int16_t *base = coefficients + static_cast<std::size_t>(mcu) * layout.shortsPerMcu;
        std::int16_t *yRow = base + (line / 8) * 128 + (line % 8) * 8;
        int cbSum[8] = {}, crSum[8] = {};
        for (int l = 0; l < 16; ++l, pixels += 3) {
            const int g = pixels[1];
            const int d1 = pixels[0] - g + 256;
            const int d2 = pixels[2] - g + 256;
            yRow[(l / 8) * 64 + l % 8] = static_cast<std::int16_t>(g + (t.t1[d1] + t.t2[d2]) / 4);
            cbSum[l / 2] += (t.t3[d1] + d2) / 2;
            crSum[l / 2] += (t.t4[d2] + d1) / 2;
        }
        for (int c = 0; c < 8; ++c) {
            if (firstOfPair) {
                pending[c] = static_cast<std::int16_t>(cbSum[c]);
                pending[8 + c] = static_cast<std::int16_t>(crSum[c]);
            } else if (v == 2) {
                cbSum[c] += pending[c];
                crSum[c] += pending[8 + c];
            }
        }
        if (firstOfPair)
            continue;
        for (int c = 0; c < 8; ++c) {
            base[layout.cbOffset + static_cast<std::size_t>(row * 8 + c)] =
                static_cast<std::int16_t>(cbSum[c] / (2 * v));
            base[layout.crOffset + static_cast<std::size_t>(row * 8 + c)] =
                static_cast<std::int16_t>(crSum[c] / (2 * v));
        }
    }
}

void ConvertColourLine(const std::uint8_t *pixels, int line, const ColourRowLayout &layout,
                       std::int16_t *coefficients, std::int16_t *pending) {
    if (!HasAvx2())
        ConvertColourLineScalar(pixels, line, layout, coefficients, pending);
    else if (layout.lumaRows == 2)
        ConvertColourLineWide<2>(pixels, line, layout, coefficients, pending);
    else
        ConvertColourLineWide<1>(pixels, line, layout, coefficients, pending);
}

} // namespace Pelcodo::detail
