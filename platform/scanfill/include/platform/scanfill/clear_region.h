#pragma once
// The scan-line fill both magic wands use: clears, in a byte mask, the non-zero region connected
// to a seed, span by span, with its seeds on a Stack.
#include <platform/scanfill/stack.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::scanfill {

enum class Connectivity {
    Four,  // spans join only through a shared edge
    Eight, // spans touching at a corner join too
};

namespace detail {

// Pushes the last pixel of each run of non-zero pixels of the row that overlaps [left, right].
inline void PushRunsIn(Stack &stack, const uint8_t *row, int y, int left, int right) {
    for (int x = left; x <= right; ++x) {
        if (!row[x])
            continue;
        while (x < right && row[x + 1])
            ++x;
        stack.Push(x, y);
    }
}

} // namespace detail

// rowAt(y) gives the address of row y (0 <= y < height), or null when it cannot be addressed.
// Answers false when a row cannot be addressed; throws Stack::FaultOfMemory when the seeds do
// not fit in memory. A seed outside the mask clears nothing.
template <typename RowAt>
bool ClearRegion(const RowAt &rowAt, int width, int height, int seedX, int seedY, Connectivity connectivity) {
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
        return true;
    const int widen = connectivity == Connectivity::Eight ? 1 : 0;
    Stack stack;
    stack.Push(seedX, seedY);
    while (!stack.Empty()) {
        const SeedPoint seed = stack.Pop();
        uint8_t *row = rowAt(seed.y);
        if (!row)
            return false;
        if (!row[seed.x])
            continue; // cleared through another span meanwhile
        int left = seed.x;
        while (left > 0 && row[left - 1])
            --left;
        int right = seed.x;
        while (right + 1 < width && row[right + 1])
            ++right;
        std::memset(row + left, 0, size_t(right - left + 1));
        const int scanLeft = std::max(left - widen, 0);
        const int scanRight = std::min(right + widen, width - 1);
        for (const int y : {seed.y + 1, seed.y - 1}) {
            if (y < 0 || y >= height)
                continue;
            const uint8_t *next = rowAt(y);
            if (!next)
                return false;
            detail::PushRunsIn(stack, next, y, scanLeft, scanRight);
        }
    }
    return true;
}

} // namespace platform::scanfill
