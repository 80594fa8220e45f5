#include "colour_rows.h"

#include "lanes.h"
#include "tables.h"

#include <array>

#include <immintrin.h>

namespace Pelcodo::detail {

namespace {

// Byte shuffles that interleave 16 red, 16 green and 16 blue bytes into 48: for output chunk c
// and channel k, the source byte of each output byte, or 0x80 (zero) for the other channels.
constexpr std::array<std::array<std::int8_t, 16>, 9> MakeInterleave() {
    std::array<std::array<std::int8_t, 16>, 9> masks{};
    for (int chunk = 0; chunk < 3; ++chunk)
        for (int channel = 0; channel < 3; ++channel)
            for (int j = 0; j < 16; ++j) {
                const int at = chunk * 16 + j;
                masks[chunk * 3 + channel][j] =
                    static_cast<std::int8_t>(at % 3 == channel ? at / 3 : static_cast<std::int8_t>(0x80));
            }
    return masks;
}
constexpr auto kInterleave = MakeInterleave();

// Eight 16-bit terms as sixteen, each twice.
__attribute__((target("avx2"))) inline __m256i Doubled(__m128i words) {
    return _mm256_set_m128i(_mm_unpackhi_epi16(words, words), _mm_unpacklo_epi16(words, words));
}

// (v * factor + 2^(shift-1)) >> shift in 16-bit lanes: the rounding multiply gives
// (a * factor + 2^14) >> 15, so a = v << (15 - shift) is the same sum scaled by a power of
// two. The shifted v stays within 16 bits for v in -128..127 and shift >= 8.
template <int shift> __attribute__((target("avx2"))) inline __m128i RoundedProduct(__m128i v, short factor) {
    return _mm_mulhrs_epi16(_mm_slli_epi16(v, 15 - shift), _mm_set1_epi16(factor));
}

// The colour tables' terms for eight chroma samples, each repeated for the two pixels it covers.
__attribute__((target("avx2"))) inline void ColourTerms(const std::uint8_t *cbRow, const std::uint8_t *crRow,
                                                        __m256i &red, __m256i &green, __m256i &blue) {
    const __m128i centre = _mm_set1_epi16(128);
    const __m128i cb =
        _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(cbRow))), centre);
    const __m128i cr =
        _mm_sub_epi16(_mm_cvtepu8_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(crRow))), centre);
    const __m128i c3 = _mm_add_epi16(RoundedProduct<8>(cb, -352), _mm_set1_epi16(2));
    const __m128i c4 = RoundedProduct<8>(cr, -731);
    // (c3 + c4) / 4, truncating towards zero as the table path's division does.
    const __m128i sum = _mm_add_epi16(c3, c4);
    const __m128i g =
        _mm_srai_epi16(_mm_add_epi16(sum, _mm_and_si128(_mm_srai_epi16(sum, 15), _mm_set1_epi16(3))), 2);
    red = Doubled(RoundedProduct<10>(cr, 1436));
    green = Doubled(g);
    blue = Doubled(RoundedProduct<10>(cb, 1815));
}

__attribute__((target("avx2"))) void ConvertAvx2(const WideLumaLine &line, std::uint8_t *out) {
    __m128i masks[9];
    for (int i = 0; i < 9; ++i)
        masks[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(kInterleave[i].data()));
    const std::uint8_t *base = line.samples;
    for (int mcu = 0; mcu < line.mcuCount; ++mcu, base += line.mcuStride, out += 48) {
        const std::uint8_t *luma = base + line.lumaOffset;
        const __m256i y = _mm256_cvtepu8_epi16(
            _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma)),
                               _mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma + 64))));
        __m256i red, green, blue;
        ColourTerms(base + line.cbOffset, base + line.crOffset, red, green, blue);
        // Sums stay within 16 bits; the unsigned saturating pack is the clamp to 0..255.
        const __m256i rg = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(_mm256_add_epi16(y, red), _mm256_add_epi16(y, green)), 0xD8);
        const __m256i bb = _mm256_permute4x64_epi64(
            _mm256_packus_epi16(_mm256_add_epi16(y, blue), _mm256_add_epi16(y, blue)), 0xD8);
        const __m128i r = _mm256_castsi256_si128(rg), g = _mm256_extracti128_si256(rg, 1),
                      b = _mm256_castsi256_si128(bb);
        for (int chunk = 0; chunk < 3; ++chunk) {
            const __m128i bytes = _mm_or_si128(_mm_or_si128(_mm_shuffle_epi8(r, masks[chunk * 3]),
                                                            _mm_shuffle_epi8(g, masks[chunk * 3 + 1])),
                                               _mm_shuffle_epi8(b, masks[chunk * 3 + 2]));
            _mm_storeu_si128(reinterpret_cast<__m128i *>(out) + chunk, bytes);
        }
    }
}

} // namespace

void ConvertWideLumaLineScalar(const WideLumaLine &line, std::uint8_t *out) {
    const InverseColourTables &t = InverseColour();
    const std::uint8_t *base = line.samples;
    for (int mcu = 0; mcu < line.mcuCount; ++mcu, base += line.mcuStride) {
        const std::uint8_t *luma = base + line.lumaOffset;
        const std::uint8_t *cbRow = base + line.cbOffset;
        const std::uint8_t *crRow = base + line.crOffset;
        for (int column = 0; column < 8; ++column) {
            const int cb = cbRow[column], cr = crRow[column];
            const int red = t.c1[cr], green = (t.c3[cb] + t.c4[cr]) / 4, blue = t.c2[cb];
            for (int dx = 0; dx < 2; ++dx, out += 3) {
                const int l = column * 2 + dx;
                const int y = luma[(l / 8) * 64 + l % 8];
                out[0] = t.Clamp(y + red);
                out[1] = t.Clamp(y + green);
                out[2] = t.Clamp(y + blue);
            }
        }
    }
}

void ConvertWideLumaLine(const WideLumaLine &line, std::uint8_t *out) {
    if (HasAvx2())
        ConvertAvx2(line, out);
    else
        ConvertWideLumaLineScalar(line, out);
}

} // namespace Pelcodo::detail
