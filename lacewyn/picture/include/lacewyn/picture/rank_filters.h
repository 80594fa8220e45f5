#pragma once
// Neighbourhood rank filters of 8-bit grey pictures, in place: median, maximum, minimum, and
// binary dilation and erosion. Pixels outside the picture read as 0.
#include <lacewyn/picture/resample.h>

#include <kvwa/kvwa.h>

namespace lacewyn {

enum class RankKernel { Median, Maximum, Minimum, Dilate, Erode };

// The kernel over the (2 radius + 1)-square window of every pixel. The counter rises every row;
// the progress callback is asked every fourth row and stops the filter by answering 0. Answers 1,
// or 0 for another type, a zero radius, no callback, a stop or no memory.
int RankFilterWA(KvWA2000::ReadWriteWA *picture, int radius, RankKernel kernel,
                 const ResampleProgress &progress, int *range, int *counter);

// The first kernel over the (2 innerRadius + 1)-square window, then, away from the picture's
// edges by innerRadius, the second kernel over the (2 radius + 1)-square window. Progress every
// 16th row; innerRadius above radius answers 0.
int RankFilter2WA(KvWA2000::ReadWriteWA *picture, int innerRadius, RankKernel kernel, int radius,
                  RankKernel kernel2, const ResampleProgress &progress, int *range, int *counter);

} // namespace lacewyn
