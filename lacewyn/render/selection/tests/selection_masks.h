#pragma once
// Selections compared as the masks kvfrg makes of them: the set pixels of a rectangle.
#include <kvfrg/kvfrg.h>
#include <kvwa/kvwa.h>

#include <set>
#include <utility>

namespace lacewyn::testing_support {

using PixelSet = std::set<std::pair<int, int>>;

// The pixels of area the fragment selects; none for no fragment.
inline PixelSet SelectedPixels(FRAGMENT fragment, VXRect area) {
    PixelSet out;
    if (!fragment)
        return out;
    FRAGMENT mask = CreateMaskIndirect(fragment, &area);
    if (!mask)
        return out;
    KvWA2000::WA *wa = GetMaskWA(mask);
    const auto access = wa->GetReadAccess();
    // An inverted mask selects where its pixels are clear.
    const bool inverted = IsFrgInverted(mask) != 0;
    for (int y = 0; y < area.height; ++y) {
        const unsigned char *row = access->GetReadRow(y);
        for (int x = 0; x < area.width; ++x)
            if (row && (row[x] != 0) != inverted)
                out.insert({area.x + x, area.y + y});
    }
    wa->Release();
    DeleteFragment(mask);
    return out;
}

inline PixelSet Box(int x, int y, int width, int height) {
    PixelSet out;
    for (int row = y; row < y + height; ++row)
        for (int column = x; column < x + width; ++column)
            out.insert({column, row});
    return out;
}

inline PixelSet Union(PixelSet a, const PixelSet &b) {
    a.insert(b.begin(), b.end());
    return a;
}

inline PixelSet Without(PixelSet a, const PixelSet &b) {
    for (const auto &pixel : b)
        a.erase(pixel);
    return a;
}

} // namespace lacewyn::testing_support
