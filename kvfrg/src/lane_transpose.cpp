#include "lane_transpose.h"

#include <cstddef>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

namespace kvfrg {

namespace {

constexpr int kTile = 16;

// Transposes the 16 by 16 tile whose rows start at from[i] into the one whose rows start at
// to[i]. Four rounds of the same interleave of the first half with the second half send byte
// c of row r to byte r of row c.
void TransposeTile(const uint8_t *const *from, uint8_t *const *to) {
#if defined(__x86_64__)
    __m128i v[kTile], t[kTile];
    for (int i = 0; i < kTile; ++i)
        v[i] = _mm_loadu_si128(reinterpret_cast<const __m128i *>(from[i]));
    for (int round = 0; round < 4; ++round) {
        for (int i = 0; i < kTile / 2; ++i) {
            t[2 * i] = _mm_unpacklo_epi8(v[i], v[i + kTile / 2]);
            t[2 * i + 1] = _mm_unpackhi_epi8(v[i], v[i + kTile / 2]);
        }
        for (int i = 0; i < kTile; ++i)
            v[i] = t[i];
    }
    for (int i = 0; i < kTile; ++i)
        _mm_storeu_si128(reinterpret_cast<__m128i *>(to[i]), v[i]);
#else
    for (int r = 0; r < kTile; ++r)
        for (int c = 0; c < kTile; ++c)
            to[c][r] = from[r][c];
#endif
}

// Copies every sample between the rows and the lanes, toward the lanes or toward the rows.
void Exchange(uint8_t *const *rows, int count, int n, uint8_t *lanes, bool toLanes) {
    int k = 0;
    if (count == kTile)
        for (; k + kTile <= n; k += kTile) {
            uint8_t *rowTile[kTile], *laneTile[kTile];
            for (int i = 0; i < kTile; ++i) {
                rowTile[i] = rows[i] + k;
                laneTile[i] = lanes + std::ptrdiff_t(k + i) * kTile;
            }
            if (toLanes)
                TransposeTile(rowTile, laneTile);
            else
                TransposeTile(laneTile, rowTile);
        }
    for (; k < n; ++k)
        for (int l = 0; l < count; ++l) {
            uint8_t &row = rows[l][k], &lane = lanes[std::ptrdiff_t(k) * count + l];
            (toLanes ? lane : row) = toLanes ? row : lane;
        }
}

} // namespace

void RowsToLanes(uint8_t *const *rows, int count, int n, uint8_t *lanes) {
    Exchange(rows, count, n, lanes, true);
}

void LanesToRows(uint8_t *lanes, int count, int n, uint8_t *const *rows) {
    Exchange(rows, count, n, lanes, false);
}

} // namespace kvfrg
