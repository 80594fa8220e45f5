/*
 * Merges similar palette entries in one greedy pass. Each entry's nearest neighbour is found
 * first, then entries are visited from the closest pair outwards and folded into their neighbour's
 * survivor. Survivors finally take the average colour of their group and are packed in their old
 * order, and the remap table follows each old index to its packed survivor.
 */
#include "palette_reduce.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <platform/waitcursor/wait_cursor.h>

namespace kvblit {

std::vector<PALETTEENTRY> ReducePalette(const std::vector<PALETTEENTRY> &entries, int limit,
                                        std::array<uint8_t, 256> &remap) {
    platform::WaitCursor wait;
    const int n = std::min<int>(int(entries.size()), 256);
    limit = std::max(limit, 2);
    remap.fill(0);
    // A palette with a single entry has no neighbour and keeps -1, which the merge loop skips.
    std::vector<int> nearest(size_t(n), -1), distance(size_t(n), 1 << 30);
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            if (j == i)
                continue;
            const PALETTEENTRY &a = entries[size_t(i)], &b = entries[size_t(j)];
            const int d =
                std::abs(a.peRed - b.peRed) + std::abs(a.peGreen - b.peGreen) + std::abs(a.peBlue - b.peBlue);
            if (d < distance[size_t(i)])
                distance[size_t(i)] = d, nearest[size_t(i)] = j;
        }
    }
    std::vector<int> order(static_cast<size_t>(n));
    std::iota(order.begin(), order.end(), 0);
    // The stable sort keeps lower indices first among equal distances, so the result is
    // repeatable.
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return distance[size_t(a)] < distance[size_t(b)]; });

    std::vector<int> mergedInto(size_t(n), -1);
    std::vector<bool> received(size_t(n), false);
    // Follows the merges to an entry that still stands. This ends because an entry is merged once,
    // into a standing entry other than itself.
    auto survivor = [&](int i) {
        while (mergedInto[size_t(i)] >= 0)
            i = mergedInto[size_t(i)];
        return i;
    };
    int merges = 0;
    for (int e : order) {
        if (merges >= n - limit)
            break;
        // An entry that has received others stays a survivor, so groups don't drift by being
        // merged onwards.
        if (received[size_t(e)] || nearest[size_t(e)] < 0)
            continue;
        const int target = survivor(nearest[size_t(e)]);
        if (target == e)
            continue;
        mergedInto[size_t(e)] = target;
        received[size_t(target)] = true;
        ++merges;
    }

    std::vector<long> sums(size_t(n) * 3, 0), counts(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        const int s = survivor(i);
        sums[size_t(s) * 3] += entries[size_t(i)].peRed;
        sums[size_t(s) * 3 + 1] += entries[size_t(i)].peGreen;
        sums[size_t(s) * 3 + 2] += entries[size_t(i)].peBlue;
        ++counts[size_t(s)];
    }
    std::vector<PALETTEENTRY> out;
    std::vector<int> packed(size_t(n), 0);
    for (int i = 0; i < n; ++i) {
        if (mergedInto[size_t(i)] >= 0)
            continue;
        const long c = counts[size_t(i)];
        packed[size_t(i)] = int(out.size());
        // Adding c / 2 rounds to nearest: reds 10 and 13 give (23 + 1) / 2 = 12. The count is at
        // least 1, since a survivor counts itself.
        out.push_back(PALETTEENTRY{BYTE((sums[size_t(i) * 3] + c / 2) / c),
                                   BYTE((sums[size_t(i) * 3 + 1] + c / 2) / c),
                                   BYTE((sums[size_t(i) * 3 + 2] + c / 2) / c), entries[size_t(i)].peFlags});
    }
    // Indices from n upwards keep the 0 set by the initial fill.
    for (int i = 0; i < n; ++i)
        remap[size_t(i)] = uint8_t(packed[size_t(survivor(i))]);
    return out;
}

} // namespace kvblit
