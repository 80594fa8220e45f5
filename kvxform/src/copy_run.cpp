#include "copy_run.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>

namespace kvxform_detail {

namespace {

// A reduction skips through a source row that is rarely cached; asking for the pixels a little
// ahead hides the memory latency it would otherwise wait on. An enlargement rereads the same
// pixels and gains nothing from it.
constexpr int32_t kPrefetchAhead = 64;

// One loop per stride: the pixel size is a constant the compiler can unroll.
template <std::size_t Stride, bool Prefetch>
void copyFixed(unsigned char *dst, const unsigned char *srcRow, const int32_t *columns, int32_t srcLeft,
               int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        if (Prefetch && i + kPrefetchAhead < count)
            __builtin_prefetch(srcRow + std::size_t(columns[i + kPrefetchAhead] - srcLeft) * Stride);
        std::memcpy(dst, srcRow + std::size_t(columns[i] - srcLeft) * Stride, Stride);
        dst += Stride;
    }
}

template <std::size_t Stride>
void copyStride(unsigned char *dst, const unsigned char *srcRow, const int32_t *columns, int32_t srcLeft,
                int32_t count) {
    bool reduces = count > 1 && std::abs(int64_t(columns[count - 1]) - columns[0]) >= count;
    if (reduces)
        copyFixed<Stride, true>(dst, srcRow, columns, srcLeft, count);
    else
        copyFixed<Stride, false>(dst, srcRow, columns, srcLeft, count);
}

void copyAnyStride(unsigned char *dst, const unsigned char *srcRow, const int32_t *columns, int32_t srcLeft,
                   int32_t count, std::size_t stride) {
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(dst, srcRow + std::size_t(columns[i] - srcLeft) * stride, stride);
        dst += stride;
    }
}

} // namespace

void CopyRun(unsigned char *dst, const unsigned char *srcRow, const int32_t *columns, int32_t srcLeft,
             int32_t count, int32_t stride) {
    switch (stride) {
    case 1:
        copyStride<1>(dst, srcRow, columns, srcLeft, count);
        break;
    case 3:
        copyStride<3>(dst, srcRow, columns, srcLeft, count);
        break;
    case 4:
        copyStride<4>(dst, srcRow, columns, srcLeft, count);
        break;
    default:
        copyAnyStride(dst, srcRow, columns, srcLeft, count, std::size_t(stride));
        break;
    }
}

} // namespace kvxform_detail
