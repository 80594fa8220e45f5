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

// Two MCUs at once: the low 128-bit lane of each vector serves the first, the high the second.

// The eight chroma bytes of each MCU's row, as sixteen centred 16-bit terms.
__attribute__((target("avx2"))) inline __m256i CentredChroma(const std::uint8_t *first,
                                                             const std::uint8_t *second) {
    const __m128i bytes = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(first)),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i *>(second)));
    return _mm256_sub_epi16(_mm256_cvtepu8_epi16(bytes), _mm256_set1_epi16(128));
}

// (v * factor + 2^(shift-1)) >> shift in 16-bit lanes: the rounding multiply gives
// (a * factor + 2^14) >> 15, so a = v << (15 - shift) is the same sum scaled by a power of
// two. The shifted v stays within 16 bits for v in -128..127 and shift >= 8.
template <int shift> __attribute__((target("avx2"))) inline __m256i RoundedProduct(__m256i v, short factor) {
    return _mm256_mulhrs_epi16(_mm256_slli_epi16(v, 15 - shift), _mm256_set1_epi16(factor));
}

// Sixteen terms (eight per MCU) as each MCU's sixteen, every term twice for the two pixels
// it covers.
struct DoubledTerms {
    __m256i first, second;
};
__attribute__((target("avx2"))) inline DoubledTerms Doubled(__m256i terms) {
    const __m256i low = _mm256_unpacklo_epi16(terms, terms), high = _mm256_unpackhi_epi16(terms, terms);
    return {_mm256_permute2x128_si256(low, high, 0x20), _mm256_permute2x128_si256(low, high, 0x31)};
}

// One MCU's sixteen luma samples of the line.
__attribute__((target("avx2"))) inline __m256i Luma(const std::uint8_t *luma) {
    return _mm256_cvtepu8_epi16(
        _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma)),
                           _mm_loadl_epi64(reinterpret_cast<const __m128i *>(luma + 64))));
}

// One channel's bytes: the first MCU's sixteen pixels in the low lane, the second's in the
// high. Sums stay within 16 bits; the unsigned saturating pack is the clamp to 0..255.
__attribute__((target("avx2"))) inline __m256i Channel(__m256i firstLuma, __m256i secondLuma,
                                                       const DoubledTerms &terms) {
    return _mm256_permute4x64_epi64(_mm256_packus_epi16(_mm256_add_epi16(firstLuma, terms.first),
                                                        _mm256_add_epi16(secondLuma, terms.second)),
                                    0xD8);
}

// The red, green and blue bytes of two MCUs' pixels, interleaved: chunk c holds bytes
// 16c..16c+15 of the first MCU's 48 in its low lane and of the second's in its high lane.
struct Interleaved {
    __m256i chunk[3];
};

__attribute__((target("avx2"))) inline Interleaved ConvertPair(const std::uint8_t *first,
                                                               const std::uint8_t *second,
                                                               const WideLumaLine &line,
                                                               const __m256i *masks) {
    const __m256i cb = CentredChroma(first + line.cbOffset, second + line.cbOffset);
    const __m256i cr = CentredChroma(first + line.crOffset, second + line.crOffset);
    const __m256i c3 = _mm256_add_epi16(RoundedProduct<8>(cb, -352), _mm256_set1_epi16(2));
    const __m256i c4 = RoundedProduct<8>(cr, -731);
    // (c3 + c4) / 4, truncating towards zero as the table path's division does.
    const __m256i sum = _mm256_add_epi16(c3, c4);
    const __m256i g = _mm256_srai_epi16(
        _mm256_add_epi16(sum, _mm256_and_si256(_mm256_srai_epi16(sum, 15), _mm256_set1_epi16(3))), 2);
    const __m256i firstLuma = Luma(first + line.lumaOffset), secondLuma = Luma(second + line.lumaOffset);
    const __m256i red = Channel(firstLuma, secondLuma, Doubled(RoundedProduct<10>(cr, 1436)));
    const __m256i green = Channel(firstLuma, secondLuma, Doubled(g));
    const __m256i blue = Channel(firstLuma, secondLuma, Doubled(RoundedProduct<10>(cb, 1815)));
    Interleaved out;
    for (int c = 0; c < 3; ++c)
        out.chunk[c] = _mm256_or_si256(_mm256_or_si256(_mm256_shuffle_epi8(red, masks[c * 3]),
                                                       _mm256_shuffle_epi8(green, masks[c * 3 + 1])),
                                       _mm256_shuffle_epi8(blue, masks[c * 3 + 2]));
    return out;
}

__attribute__((target("avx2"))) void ConvertAvx2(const WideLumaLine &line, std::uint8_t *out) {
    __m256i masks[9];
    for (int i = 0; i < 9; ++i)
        masks[i] = _mm256_broadcastsi128_si256(
            _mm_loadu_si128(reinterpret_cast<const __m128i *>(kInterleave[i].data())));
    const std::uint8_t *base = line.samples;
    auto *bytes = reinterpret_cast<__m256i *>(out);
    int mcu = 0;
    for (; mcu + 2 <= line.mcuCount; mcu += 2, base += 2 * line.mcuStride, bytes += 3) {
        const Interleaved p = ConvertPair(base, base + line.mcuStride, line, masks);
        _mm256_storeu_si256(bytes, _mm256_permute2x128_si256(p.chunk[0], p.chunk[1], 0x20));
        _mm256_storeu_si256(bytes + 1, _mm256_permute2x128_si256(p.chunk[2], p.chunk[0], 0x30));
        _mm256_storeu_si256(bytes + 2, _mm256_permute2x128_si256(p.chunk[1], p.chunk[2], 0x31));
    }
    if (mcu < line.mcuCount) {
        // The last MCU alone: it stands in for the second as well, whose half is not stored.
        const Interleaved p = ConvertPair(base, base, line, masks);
        for (int c = 0; c < 3; ++c)
            _mm_storeu_si128(reinterpret_cast<__m128i *>(bytes) + c, _mm256_castsi256_si128(p.chunk[c]));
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
