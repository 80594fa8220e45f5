#pragma once
// The ÷225 bilinear blend of one row in sixteenths, shared by the bilinear resampler and the
// EXIF thumbnails.
#include <cstdint>
#include <vector>

#include "lacewyn/picture/resample.h"

namespace lacewyn {

// A position in sixteenths: the sample, its right (or lower) neighbour and the fraction. The
// last sample has no neighbour and repeats itself with fraction 0.
struct BilinearTap {
    int p0;
    int p1;
    int f;
};

inline BilinearTap BilinearTapAt(int i, int srcSize, int dstSize) {
    // 64 bits: i × srcSize × 16 passes 2^31 for sizes in the tens of thousands.
    const int64_t c = int64_t{i} * srcSize * 16 / dstSize;
    BilinearTap tap{static_cast<int>(c / 16), static_cast<int>(c / 16) + 1, static_cast<int>(c % 16)};
    if (tap.p1 >= srcSize) {
        tap.p1 = tap.p0;
        tap.f = 0;
    }
    return tap;
}

inline uint32_t ReadSample(const uint8_t *row, int index, bool wide) {
    if (wide)
        return uint32_t{row[2 * index]} | uint32_t{row[2 * index + 1]} << 8;
    return row[index];
}

inline void WriteSample(uint8_t *row, int index, bool wide, uint32_t value) {
    if (wide) {
        row[2 * index] = static_cast<uint8_t>(value);
        row[2 * index + 1] = static_cast<uint8_t>(value >> 8);
    } else {
        row[index] = static_cast<uint8_t>(value);
    }
}

// Fraction f weighs f / 15, so fraction 15 puts the whole weight on the second sample; the
// weighted sum of 225 is divided and truncated.
template <int Channels, bool Wide>
void BlendRow(const uint8_t *row0, const uint8_t *row1, int fy, const std::vector<BilinearTap> &columns,
              uint8_t *out) {
    for (size_t x = 0; x < columns.size(); ++x) {
        const BilinearTap &t = columns[x];
        const int32_t w00 = kProductTable[15 - t.f][15 - fy], w01 = kProductTable[t.f][15 - fy];
        const int32_t w10 = kProductTable[15 - t.f][fy], w11 = kProductTable[t.f][fy];
        for (int c = 0; c < Channels; ++c) {
            const int a = t.p0 * Channels + c, b = t.p1 * Channels + c;
            const uint32_t sum = ReadSample(row0, a, Wide) * w00 + ReadSample(row0, b, Wide) * w01 +
                                 ReadSample(row1, a, Wide) * w10 + ReadSample(row1, b, Wide) * w11;
            WriteSample(out, static_cast<int>(x) * Channels + c, Wide, sum / 225);
        }
    }
}

} // namespace lacewyn
