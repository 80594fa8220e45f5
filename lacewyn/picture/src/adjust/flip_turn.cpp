/*
 * Flips and quarter turns share one loop that walks the result and asks a small mapping which
 * source pixel belongs at each place. Results are new 24-bit pictures, and selections play no
 * part.
 */
#include <cstring>

#include "../resample_rows.h"
#include "lacewyn/picture/picture_adjust.h"
#include "lacewyn/picture/rgb_picture.h"

namespace lacewyn {

namespace {

// Destination pixel (x, y) of a width × height result takes the source pixel the mapping names.
template <typename SourceOf>
OwnedWorkArea Rearrange(const KvWA2000::WA *picture, bool swapSides, SourceOf sourceOf) {
    // The copy gives every pixel 3 bytes, so the loop can move whole pixels whatever the type of
    // the picture was.
    OwnedWorkArea source = RgbCopyOf(picture);
    if (!source)
        return nullptr;
    const int srcW = source->GetW();
    const int srcH = source->GetH();
    const int width = swapSides ? srcH : srcW;
    const int height = swapSides ? srcW : srcH;
    OwnedWorkArea result(NewWorkArea(int(WA_RGB), width, height, nullptr));
    if (!result)
        return nullptr;
    // A quarter turn reads a column of rows per output row.
    SourceRows rows(*source);
    auto write = result->GetAccess();
    for (int y = 0; y < height; ++y) {
        unsigned char *dst = write->GetWriteRow(y);
        if (!dst)
            continue;
        for (int x = 0; x < width; ++x) {
            // The mapping gets the source's sides, not the result's, and must return a point
            // inside the source, since sx is not checked.
            const auto [sx, sy] = sourceOf(x, y, srcW, srcH);
            if (rows.Row(sy))
                std::memcpy(dst + 3 * x, rows.Row(sy) + 3 * sx, 3);
        }
    }
    return result;
}

struct At {
    int x;
    int y;
};

} // namespace

OwnedWorkArea FlipVerticalWA(const KvWA2000::WA *picture) {
    return Rearrange(picture, false, [](int x, int y, int, int h) { return At{x, h - 1 - y}; });
}

OwnedWorkArea FlipHorizontalWA(const KvWA2000::WA *picture) {
    return Rearrange(picture, false, [](int x, int y, int w, int) { return At{w - 1 - x, y}; });
}

OwnedWorkArea FlipBothWA(const KvWA2000::WA *picture) {
    return Rearrange(picture, false, [](int x, int y, int w, int h) { return At{w - 1 - x, h - 1 - y}; });
}

OwnedWorkArea RotateLeft90WA(const KvWA2000::WA *picture) {
    // j is the result column and i the result row. A 3 x 2 source gives a 2 x 3 result whose (0,
    // 0) comes from source (0, 1) and whose (1, 2) comes from (2, 0).
    return Rearrange(picture, true, [](int j, int i, int, int h) { return At{i, h - 1 - j}; });
}

OwnedWorkArea RotateRight90WA(const KvWA2000::WA *picture) {
    // The opposite turn: for the same 3 x 2 source, (0, 0) comes from source (2, 0) and (1, 2)
    // from (0, 1).
    return Rearrange(picture, true, [](int j, int i, int w, int) { return At{w - 1 - i, j}; });
}

} // namespace lacewyn
