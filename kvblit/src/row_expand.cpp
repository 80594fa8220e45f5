#include "row_expand.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define KVBLIT_EXPAND_SSSE3 1
#endif

namespace kvblit {

namespace {

void ExpandPortable(const uint8_t *bgr, QRgb *out, int count) {
    for (int i = 0; i < count; ++i, bgr += 3)
        out[i] = 0xFF000000u | uint32_t(bgr[2]) << 16 | uint32_t(bgr[1]) << 8 | bgr[0];
}

#ifdef KVBLIT_EXPAND_SSSE3
// Four pixels per shuffle: each 16-byte load holds pixels 0-3 in its first 12 bytes. The stores
// bypass the cache: a whole picture's strip is far larger than it, and is read back only after.
__attribute__((target("ssse3"))) void ExpandSsse3(const uint8_t *bgr, QRgb *out, int count) {
    const __m128i order = _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1);
    const __m128i alpha = _mm_set1_epi32(int(0xFF000000u));
    int i = 0;
    for (; i < count && (reinterpret_cast<uintptr_t>(out) & 15) != 0; ++i, bgr += 3, ++out)
        ExpandPortable(bgr, out, 1);
    // Each load reads 4 bytes past its 12; stop while those still lie inside the row.
    for (; i + 16 <= count - 2; i += 16, bgr += 48, out += 16) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr + 12));
        const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr + 24));
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i *>(bgr + 36));
        _mm_stream_si128(reinterpret_cast<__m128i *>(out), _mm_or_si128(_mm_shuffle_epi8(a, order), alpha));
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + 4),
                         _mm_or_si128(_mm_shuffle_epi8(b, order), alpha));
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + 8),
                         _mm_or_si128(_mm_shuffle_epi8(c, order), alpha));
        _mm_stream_si128(reinterpret_cast<__m128i *>(out + 12),
                         _mm_or_si128(_mm_shuffle_epi8(d, order), alpha));
    }
    _mm_sfence();
    ExpandPortable(bgr, out, count - i);
}
#endif

using Expander = void (*)(const uint8_t *, QRgb *, int);

Expander ChooseExpander() {
#ifdef KVBLIT_EXPAND_SSSE3
    if (__builtin_cpu_supports("ssse3"))
        return &ExpandSsse3;
#endif
    return &ExpandPortable;
}

} // namespace

void ExpandToRGB32(const uint8_t *bgr, QRgb *out, int count) {
    static const Expander expand = ChooseExpander();
    expand(bgr, out, count);
}

} // namespace kvblit
