/*
 * Finds the palette entry closest to a colour by squared RGB distance, the lowest index winning a
 * tie and -1 meaning an empty palette. GetNearestPaletteIndex scans the whole palette, while
 * NearestPaletteSearch sorts a copy by green once so that each Find can stop early.
 */
#include "lacewyn/picture/nearest_palette.h"

#include <algorithm>
#include <limits>

namespace lacewyn {

int GetNearestPaletteIndex(std::span<const PALETTEENTRY> palette, BYTE r, BYTE g, BYTE b) {
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    for (size_t i = 0; i < palette.size(); ++i) {
        const int dr = palette[i].peRed - r, dg = palette[i].peGreen - g, db = palette[i].peBlue - b;
        const int distance = dr * dr + dg * dg + db * db;
        // Strictly less keeps the first of equally distant entries.
        if (distance < bestDistance) {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

NearestPaletteSearch::NearestPaletteSearch(std::span<const PALETTEENTRY> palette) : greenStart_(257, 0) {
    // Entries are copied with their original index, so later palette changes are not seen and
    // results still refer to the caller's order.
    byGreen_.reserve(palette.size());
    for (size_t i = 0; i < palette.size(); ++i)
        byGreen_.push_back({palette[i].peRed, palette[i].peGreen, palette[i].peBlue, static_cast<int>(i)});
    std::stable_sort(byGreen_.begin(), byGreen_.end(),
                     [](const Entry &x, const Entry &y) { return x.g < y.g; });
    size_t pos = 0;
    // greenStart_[level] becomes the first position with green at or above level. Greens 10, 10
    // and 40 give 0 at level 10, 2 at levels 11 to 40, and 3 from 41 on.
    for (int level = 0; level <= 256; ++level) {
        while (pos < byGreen_.size() && byGreen_[pos].g < level)
            ++pos;
        greenStart_[level] = static_cast<int>(pos);
    }
}

int NearestPaletteSearch::Find(BYTE r, BYTE g, BYTE b) {
    const uint32_t colour = RGB(r, g, b);
    // Runs of one colour skip the search. Find writes this cache, so threads sharing an object
    // need their own locking.
    if (colour == lastColour_)
        return lastIndex_;
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    const auto consider = [&](const Entry &e) {
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance || (distance == bestDistance && e.index < best)) {
            bestDistance = distance;
            best = e.index;
        }
    };
    const int count = static_cast<int>(byGreen_.size());
    int up = greenStart_[g];
    int down = up - 1;
    // Walk both ways; an entry whose green distance alone exceeds the best cannot win, and
    // neither can any entry beyond it. Equal distances must still be looked at for the tie rule.
    while (up < count || down >= 0) {
        if (up < count) {
            const int dg = byGreen_[up].g - g;
            // With a best distance of 25, an entry 5 away in green is still examined and one 6
            // away ends this direction.
            if (dg * dg > bestDistance)
                up = count;
            else
                consider(byGreen_[up++]);
        }
        if (down >= 0) {
            const int dg = g - byGreen_[down].g;
            if (dg * dg > bestDistance)
                down = -1;
            else
                consider(byGreen_[down--]);
        }
    }
    lastColour_ = colour;
    lastIndex_ = best;
    return best;
}

} // namespace lacewyn
