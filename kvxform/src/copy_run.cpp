#include "copy_run.h"

#include <cstddef>
#include <cstring>

namespace kvxform_detail {

namespace {

// One loop per stride: the pixel size is a constant the compiler can unroll.
template <std::size_t Stride>
void copyFixed(unsigned char* dst, const unsigned char* srcRow, const int32_t* columns, int32_t srcLeft,
               int32_t count) {
    for (int32_t i = 0; i < count; ++i) {
        const unsigned char* src = srcRow + std::size_t(columns[i] - srcLeft) * Stride;
        std::memcpy(dst, src, Stride);
        dst += Stride;
    }
}

void copyAnyStride(unsigned char* dst, const unsigned char* srcRow, const int32_t* columns, int32_t srcLeft,
                   int32_t count, std::size_t stride) {
    for (int32_t i = 0; i < count; ++i) {
        std::memcpy(dst, srcRow + std::size_t(columns[i] - srcLeft) * stride, stride);
        dst += stride;
    }
}

} // namespace

void CopyRun(unsigned char* dst, const unsigned char* srcRow, const int32_t* columns, int32_t srcLeft,
             int32_t count, int32_t stride) {
    switch (stride) {
    case 1:
        copyFixed<1>(dst, srcRow, columns, srcLeft, count);
        break;
    case 3:
        copyFixed<3>(dst, srcRow, columns, srcLeft, count);
        break;
    case 4:
        copyFixed<4>(dst, srcRow, columns, srcLeft, count);
        break;
    default:
        copyAnyStride(dst, srcRow, columns, srcLeft, count, std::size_t(stride));
        break;
    }
}

} // namespace kvxform_detail
