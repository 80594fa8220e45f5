#include "wand_fill.h"

#include <platform/scanfill/stack.h>

#include <cstring>

namespace kvapi::selection {
namespace {

constexpr int kOutOfMemory = 16;

// Pushes, for each run of non-zero pixels of the row overlapping [left, right], the run's last
// pixel inside the range.
void PushRuns(platform::scanfill::Stack &stack, const uint8_t *row, int y, int left, int right) {
    for (int x = left; x <= right; ++x) {
        if (!row[x])
            continue;
        while (x < right && row[x + 1])
            ++x;
        stack.Push(x, y);
    }
}

} // namespace

int ScanFillClear(const MaskRowAt &rowAt, int width, int height, int seedX, int seedY) {
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
        return 0;
    try {
        platform::scanfill::Stack stack;
        stack.Push(seedX, seedY);
        while (!stack.Empty()) {
            const platform::scanfill::SeedPoint seed = stack.Pop();
            uint8_t *row = rowAt(seed.y);
            if (!row)
                return kOutOfMemory;
            if (!row[seed.x])
                continue; // reached through another span meanwhile
            int left = seed.x;
            while (left > 0 && row[left - 1])
                --left;
            int right = seed.x;
            while (right + 1 < width && row[right + 1])
                ++right;
            std::memset(row + left, 0, size_t(right - left + 1));
            for (const int y : {seed.y + 1, seed.y - 1}) {
                if (y < 0 || y >= height)
                    continue;
                const uint8_t *next = rowAt(y);
                if (!next)
                    return kOutOfMemory;
                PushRuns(stack, next, y, left, right);
            }
        }
    } catch (const platform::scanfill::Stack::FaultOfMemory &) {
        return kOutOfMemory;
    } catch (const platform::scanfill::Stack::Range &) {
        return kOutOfMemory;
    }
    return 0;
}

} // namespace kvapi::selection
