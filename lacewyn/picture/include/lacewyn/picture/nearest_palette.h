#pragma once
// The nearest palette entry to a colour: smallest squared RGB distance, the lowest index among
// equally near entries. The search object answers exactly what the plain scan answers.
#include <cstdint>
#include <span>
#include <vector>

#include <platform/win32/records.h>

namespace lacewyn {

// The plain scan; -1 for an empty palette.
int GetNearestPaletteIndex(std::span<const PALETTEENTRY> palette, BYTE r, BYTE g, BYTE b);

// For many look-ups against one palette: entries sorted by green, searched outward from the
// colour's green until the green distance alone exceeds the best distance found, with the last
// answer remembered.
class NearestPaletteSearch {
public:
    explicit NearestPaletteSearch(std::span<const PALETTEENTRY> palette);
    // -1 for an empty palette.
    int Find(BYTE r, BYTE g, BYTE b);

private:
    struct Entry {
        int r;
        int g;
        int b;
        int index;
    };
    std::vector<Entry> byGreen_;
    // Position in byGreen_ of the first entry with each green level or more.
    std::vector<int> greenStart_;
    uint32_t lastColour_ = 0xFFFFFFFF;
    int lastIndex_ = -1;
};

} // namespace lacewyn
