#include "colour_conversion.h"

#include "lanes.h"
#include "tables.h"

#include <array>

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

// x / 2^shift truncating toward zero, as C++ division does.
template <int shift> __attribute__((target("avx2"))) inline __m256i DivideTruncating(__m256i x) {
    const __m256i roundUp = _mm256_and_si256(_mm256_srai_epi16(x, 15), _mm256_set1_epi16((1 << shift) - 1));
    return _mm256_srai_epi16(_mm256_add_epi16(x, roundUp), shift);
}

// The table terms in 16-bit lanes, each equal to its table entry for every difference
// -255..255 (tests compare all of them):
//   t1(d) = ((306d + 128) >> 8) + 2 = d + ((50d + 128) >> 8) + 2
//   t2(d) = (117d + 128) >> 8
//   t3(d) = ((256 - 173d) >> 9) + 1 = ((256 - 45d - 128(d & 3)) >> 9) - (d >> 2) + 1
//   t4(d) = ((256 - 83d) >> 9) + 1
// Writes the sixteen luma samples and adds the halved chroma terms to the sums.
__attribute__((target("avx2"))) inline void ConvertPixels(const std::uint8_t *pixels, std::int16_t *luma,
                                                          __m256i &cbSum, __m256i &crSum) {
    const Pixels16 p = LoadPixels(pixels);
    const __m256i d1 = _mm256_sub_epi16(p.red, p.green);
    const __m256i d2 = _mm256_sub_epi16(p.blue, p.green);
    const __m256i c2 = _mm256_set1_epi16(2), c1 = _mm256_set1_epi16(1);
    const __m256i c128 = _mm256_set1_epi16(128), c256 = _mm256_set1_epi16(256);
    const __m256i t1 = _mm256_add_epi16(
        _mm256_add_epi16(
            d1, _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d1, _mm256_set1_epi16(50)), c128), 8)),
        c2);
    const __m256i t2 =
        _mm256_srai_epi16(_mm256_add_epi16(_mm256_mullo_epi16(d2, _mm256_set1_epi16(117)), c128), 8);
    const __m256i y = _mm256_add_epi16(p.green, DivideTruncating<2>(_mm256_add_epi16(t1, t2)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(luma), _mm256_castsi256_si128(y));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(luma + 64), _mm256_extracti128_si256(y, 1));

    const __m256i low = _mm256_slli_epi16(_mm256_and_si256(d1, _mm256_set1_epi16(3)), 7);
    const __m256i t3 = _mm256_add_epi16(
        _mm256_sub_epi16(
            _mm256_srai_epi16(
                _mm256_sub_epi16(_mm256_sub_epi16(c256, _mm256_mullo_epi16(d1, _mm256_set1_epi16(45))), low),
                9),
            _mm256_srai_epi16(d1, 2)),
        c1);
    const __m256i t4 = _mm256_add_epi16(
        _mm256_srai_epi16(_mm256_sub_epi16(c256, _mm256_mullo_epi16(d2, _mm256_set1_epi16(83))), 9), c1);
    cbSum = _mm256_add_epi16(cbSum, DivideTruncating<1>(_mm256_add_epi16(_mm256_add_epi16(t3, d2), c256)));
    crSum = _mm256_add_epi16(crSum, DivideTruncating<1>(_mm256_add_epi16(_mm256_add_epi16(t4, d1), c256)));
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
        const __m256i chroma = DivideTruncating<lumaRows>(pairs);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(base + layout.cbOffset + row * 8),
                         _mm256_castsi256_si128(chroma));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(base + layout.crOffset + row * 8),
                         _mm256_extracti128_si256(chroma, 1));
    }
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
        ConvertColourLineAvx2<2>(pixels, line, layout, coefficients, pending);
    else
        ConvertColourLineAvx2<1>(pixels, line, layout, coefficients, pending);
}

} // namespace Pelcodo::detail
