#include "lane_transpose.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kvfrg {

namespace {

#if defined(__x86_64__)
// Sixteen rows of sixteen bytes transposed: four rounds of the same interleave of the first
// half with the second half send byte c of row r to byte r of row c.
void Transpose16(__m128i v[16]) {
    __m128i t[16];
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < 8; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(v[i], v[i + 8]);
            t[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + 8]);
        }
        for (int i = 0; i < 16; ++i)
            v[i] = t[i];
    }
}
#endif

} // namespace

void RowsToLanes(const uint8_t *const *rows, int count, int n, uint8_t *lanes) {
    int k = 0;
#if defined(__x86_64__)
    if (count == 16)
        for (; k + 16 <= n; k += 16) {
            __m128i v[16];
            for (int l = 0; l < 16; ++l)
                v[l] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(rows[l] + k));
            Transpose16(v);
            for (int i = 0; i < 16; ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(lanes + std::ptrdiff_t(k + i) * 16), v[i]);
        }
#endif
    for (; k < n; ++k)
        for (int l = 0; l < count; ++l)
            lanes[std::ptrdiff_t(k) * count + l] = rows[l][k];
}

void LanesToRows(const uint8_t *lanes, int count, int n, uint8_t *const *rows) {
    int k = 0;
#if defined(__x86_64__)
    if (count == 16)
        for (; k + 16 <= n; k += 16) {
            __m128i v[16];
            for (int i = 0; i < 16; ++i)
                v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes + std::ptrdiff_t(k + i) * 16));
            Transpose16(v);
            for (int l = 0; l < 16; ++l)
                _mm_storeu_si128(reinterpret_cast<__m128i *>(rows[l] + k), v[l]);
        }
#endif
    for (; k < n; ++k)
        for (int l = 0; l < count; ++l)
            rows[l][k] = lanes[std::ptrdiff_t(k) * count + l];
}

} // namespace kvfrg
