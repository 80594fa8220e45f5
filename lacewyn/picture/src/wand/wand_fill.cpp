#include <lacewyn/picture/magic_wand.h>

#include <platform/scanfill/stack.h>

#include <algorithm>
#include <cstring>

namespace lacewyn {
namespace {

// Pushes the rightmost pixel of every run of set pixels of the row inside [left, right].
void PushWandRuns(platform::scanfill::Stack &stack, const uint8_t *row, int y, int left, int right) {
    for (int x = left; x <= right; ++x) {
        if (!row[x])
            continue;
        while (x < right && row[x + 1])
            ++x;
        stack.Push(x, y);
    }
}

} // namespace

void WandScanFill(std::vector<uint8_t> &mask, int width, int height, int seedX, int seedY) {
    if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
        return;
    platform::scanfill::Stack stack;
    stack.Push(seedX, seedY);
    while (!stack.Empty()) {
        const platform::scanfill::SeedPoint seed = stack.Pop();
        uint8_t *row = mask.data() + size_t(seed.y) * size_t(width);
        if (!row[seed.x])
            continue; // cleared through another run meanwhile
        int left = seed.x;
        while (left > 0 && row[left - 1])
            --left;
        int right = seed.x;
        while (right + 1 < width && row[right + 1])
            ++right;
        std::memset(row + left, 0, size_t(right - left + 1));
        // Diagonal neighbours join: the rows around are scanned one pixel wider on each side.
        const int scanLeft = std::max(left - 1, 0);
        const int scanRight = std::min(right + 1, width - 1);
        for (const int y : {seed.y + 1, seed.y - 1})
            if (y >= 0 && y < height)
                PushWandRuns(stack, mask.data() + size_t(y) * size_t(width), y, scanLeft, scanRight);
    }
}

} // namespace lacewyn
