/*
 * Packs 32-bit processed values into 3-byte pixels, and blends them into existing pixels by edge
 * weight. Both entry points work from the front of the row and stop before the first group that
 * holds a nonzero transparency byte, or when less than a group remains. The count they return
 * tells the caller where the remaining pixels start. Storing has an SSSE3 and a portable route;
 * mixing has only the SSSE3 one and otherwise handles nothing.
 */
#include "opaque_rgb.h"

#include <cstring>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KVAPI_OPAQUE_RGB_SSSE3 1
#endif

namespace kvapi::exec {

namespace {

// Blue, green, red of a value, in the low three bytes.
uint32_t Bgr(uint32_t value) {
    // With red 0x11, green 0x22 and blue 0x33 the value is 0x00332211; the swap gives 0x11223300
    // and the shift 0x00112233, whose lowest byte is blue. The shift also drops the transparency.
    return __builtin_bswap32(value) >> 8;
}

int StorePortable(const uint32_t *values, uint8_t *out, int count) {
    int i = 0;
    // A remainder shorter than a group is left to the caller.
    for (; i + kOpaqueRgbGroup <= count; i += kOpaqueRgbGroup, out += 3 * kOpaqueRgbGroup) {
        // One OR over the group replaces eight tests: a single nonzero transparency leaves a bit
        // in the top byte. The check comes before any store, so a refused group leaves its pixels
        // untouched.
        uint32_t any = 0;
        for (int k = 0; k < kOpaqueRgbGroup; ++k)
            any |= values[i + k];
        if (any & 0xFF000000u)
            break;
        // Four pixels make one 8-byte and one 4-byte store, built in registers.
        for (int k = 0; k < kOpaqueRgbGroup; k += 4) {
            const uint32_t p0 = Bgr(values[i + k]), p1 = Bgr(values[i + k + 1]), p2 = Bgr(values[i + k + 2]),
                           p3 = Bgr(values[i + k + 3]);
            // Three bytes each of p0 and p1 fill bits 0 to 47. Only the low two bytes of p2 fit
            // above them, and its third byte is shifted out here and put at the start of the next
            // word.
            const uint64_t low = p0 | uint64_t{p1} << 24 | uint64_t{p2} << 48;
            const uint32_t high = p2 >> 16 | p3 << 8;
            // memcpy allows the unaligned addresses that 3-byte pixels lead to. The byte order in
            // memory relies on a little-endian processor.
            std::memcpy(out + 3 * k, &low, 8);
            std::memcpy(out + 3 * k + 8, &high, 4);
        }
    }
    return i;
}

#ifdef KVAPI_OPAQUE_RGB_SSSE3
// May run only after HasSsse3 has answered true. When the sixteen-value loop meets transparency,
// the eight-value loop still takes the first half if that is opaque: with value 12 transparent,
// values 0 to 7 are stored and the answer is 8.
__attribute__((target("ssse3"))) int StoreSsse3(const uint32_t *values, uint8_t *out, int count) {
    // Index -1 yields a zero byte, so the packed pixels fill bytes 0 to 11 and the upper four are
    // zero. That lets neighbouring registers be joined by shift and OR without masking.
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    const __m128i transparency = _mm_set1_epi32(int(0xFF000000u));
    auto opaque = [&](__m128i t) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_setzero_si128())) == 0xFFFF;
    };
    auto load = [&](int k) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + k)); };
    int i = 0;
    // Sixteen values make three whole 16-byte stores.
    for (; i + 16 <= count; i += 16, out += 48) {
        const __m128i a = load(i), b = load(i + 4), c = load(i + 8), d = load(i + 12);
        if (!opaque(_mm_and_si128(_mm_or_si128(_mm_or_si128(a, b), _mm_or_si128(c, d)), transparency)))
            break;
        const __m128i sa = _mm_shuffle_epi8(a, order), sb = _mm_shuffle_epi8(b, order),
                      sc = _mm_shuffle_epi8(c, order), sd = _mm_shuffle_epi8(d, order);
        // The four 12-byte pieces split as 12 + 4, 8 + 8 and 4 + 12 bytes over the three stores.
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_or_si128(sa, _mm_slli_si128(sb, 12)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 16),
                         _mm_or_si128(_mm_srli_si128(sb, 4), _mm_slli_si128(sc, 8)));
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out + 32),
                         _mm_or_si128(_mm_srli_si128(sc, 8), _mm_slli_si128(sd, 4)));
    }
    for (; i + 8 <= count; i += 8, out += 24) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + i + 4));
        const __m128i t = _mm_and_si128(_mm_or_si128(a, b), transparency);
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(t, _mm_setzero_si128())) != 0xFFFF)
            break;
        const __m128i first = _mm_shuffle_epi8(a, order), second = _mm_shuffle_epi8(b, order);
        _mm_storeu_si128(reinterpret_cast<__m128i *>(out), _mm_or_si128(first, _mm_slli_si128(second, 12)));
        // Eight bytes complete the 24 of this group; a full 16-byte store would run past its
        // pixels.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + 16), _mm_srli_si128(second, 4));
    }
    return i;
}

// Updates the pixels in place, four at a time. A weight of 255 keeps the old byte and 0 takes the
// new one. Needs SSSE3, like StoreSsse3.
__attribute__((target("ssse3"))) int MixSsse3(const uint32_t *values, const uint8_t *edge, uint8_t *out,
                                              int count) {
    const __m128i order = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
    // Each pixel has one weight, repeated here for its three colour bytes.
    const __m128i spread = _mm_setr_epi8(0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3, -1, -1, -1, -1);
    const __m128i transparency = _mm_set1_epi32(int(0xFF000000u));
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
    // x / 255 for x up to 65535 is (x * 0x8081) >> 23.
    const __m128i reciprocal = _mm_set1_epi16(int16_t(0x8081));
    // The weights add up to 255, so the sum is at most 255 * 255 = 65025 and fits an unsigned
    // 16-bit lane. The high multiply shifts by 16 and the last shift by 7, together 23. Weight 51,
    // old 100 and new 200 give 5100 + 40800 = 45900, and the result is 180.
    auto mix = [&](__m128i old, __m128i fresh, __m128i weight) {
        const __m128i sum =
            _mm_add_epi16(_mm_mullo_epi16(weight, old), _mm_mullo_epi16(_mm_sub_epi16(full, weight), fresh));
        return _mm_srli_epi16(_mm_mulhi_epu16(sum, reciprocal), 7);
    };
    int i = 0;
    for (; i + 4 <= count; i += 4, out += 12) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(values + i));
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(v, transparency), zero)) != 0xFFFF)
            break;
        uint32_t weights;
        uint64_t oldLow;
        uint32_t oldHigh;
        std::memcpy(&weights, edge + i, 4);
        // The old pixels are read as 8 + 4 bytes, and written back the same way, so nothing beyond
        // the group's 12 bytes is touched.
        std::memcpy(&oldLow, out, 8);
        std::memcpy(&oldHigh, out + 8, 4);
        const __m128i fresh = _mm_shuffle_epi8(v, order);
        const __m128i weight = _mm_shuffle_epi8(_mm_cvtsi32_si128(int(weights)), spread);
        const __m128i old =
            _mm_unpacklo_epi64(_mm_cvtsi64_si128(int64_t(oldLow)), _mm_cvtsi32_si128(int(oldHigh)));
        const __m128i low = mix(_mm_unpacklo_epi8(old, zero), _mm_unpacklo_epi8(fresh, zero),
                                _mm_unpacklo_epi8(weight, zero));
        const __m128i high = mix(_mm_unpackhi_epi8(old, zero), _mm_unpackhi_epi8(fresh, zero),
                                 _mm_unpackhi_epi8(weight, zero));
        const __m128i mixed = _mm_packus_epi16(low, high);
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out), mixed);
        const uint32_t last = uint32_t(_mm_cvtsi128_si32(_mm_srli_si128(mixed, 8)));
        std::memcpy(out + 8, &last, 4);
    }
    return i;
}

bool HasSsse3() {
    // The processor is asked once; later calls read the stored answer.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
#endif

} // namespace

// Both routes return the same count, because the wide loop's sixteen values are just two groups of
// eight.
int StoreOpaqueRgb(const uint32_t *values, uint8_t *out, int count) {
#ifdef KVAPI_OPAQUE_RGB_SSSE3
    if (HasSsse3())
        return StoreSsse3(values, out, count);
#endif
    return StorePortable(values, out, count);
}

int MixOpaqueRgb([[maybe_unused]] const uint32_t *values, [[maybe_unused]] const uint8_t *edge,
                 [[maybe_unused]] uint8_t *out, [[maybe_unused]] int count) {
#ifdef KVAPI_OPAQUE_RGB_SSSE3
    if (HasSsse3())
        return MixSsse3(values, edge, out, count);
#endif
    // Without the shuffles every pixel goes the plain way.
    return 0;
}

} // namespace kvapi::exec
