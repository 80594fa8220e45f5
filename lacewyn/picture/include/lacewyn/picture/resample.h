#pragma once
// Changing the size of a work area while keeping its pixel type and palette.
#include <array>
#include <cstdint>
#include <functional>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

enum ResampleMethod : int {
    RESAMPLE_NEAREST = 0,
    RESAMPLE_BILINEAR = 1, // the box reducer when neither side grows
    RESAMPLE_BICUBIC = 2,
    RESAMPLE_DOUBLING = 3,
    RESAMPLE_BOX_ONLY = 4,
};

// Called once per destination row with the caller's counter (raised just before) and range;
// 0 stops the work.
using ResampleProgress = std::function<int(int position, int range)>;

// A new work area of the given size, or null when src is null, a size is 0, the work area
// cannot be made, the resampling fails or the progress callback stops it. The callback is used
// only when useCallback is set. `range` and `counter` belong to the caller.
OwnedWorkArea ResampleWA(const KvWA2000::ReadWA *src, int width, int height, int method, bool useCallback,
                         const ResampleProgress &callback, int *range, int *counter);

// Resamples src into the existing dst of the same type; answers 1 or 0. A stop sets *cancelled.
int ResampleWAInto(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, int method,
                   const ResampleProgress &callback, int *counter, int *range, int *cancelled);

// The individual resamplers, each with the same contract as ResampleWAInto for its method.
int ResampleNearest(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, const ResampleProgress &callback,
                    int *counter, int *range, int *cancelled);
int ResampleBilinear(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                     const ResampleProgress &callback, int *counter, int *range, int *cancelled);
int ResampleBicubic(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src, const ResampleProgress &callback,
                    int *counter, int *range, int *cancelled);
int ResampleBoxReduce(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                      const ResampleProgress &callback, int *counter, int *range, int *cancelled);
// Repeated doubling is not part of this library yet: it answers 0.
int ResampleDoubling(KvWA2000::ReadWriteWA *dst, const KvWA2000::ReadWA *src,
                     const ResampleProgress &callback, int *counter, int *range, int *cancelled);

// Entry [i][j] = i × j for sixteenth-pixel weights, shared with the transform engine. A constant,
// so no caller ever sees it half built.
constexpr std::array<std::array<int32_t, 16>, 16> kProductTable = [] {
    std::array<std::array<int32_t, 16>, 16> table{};
    for (int i = 0; i < 16; ++i)
        for (int j = 0; j < 16; ++j)
            table[i][j] = i * j;
    return table;
}();

} // namespace lacewyn
