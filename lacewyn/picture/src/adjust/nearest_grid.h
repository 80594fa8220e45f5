#pragma once
// Exact nearest palette colour (squared RGB distance, lowest index on ties) through a grid of
// 8 × 8 × 8 colour cells. Each cell keeps, once first asked, only the entries that can be nearest
// for some colour inside it: an entry whose least distance to the cell exceeds another entry's
// greatest distance loses everywhere in the cell, ties included.
#include <cstdint>
#include <span>
#include <vector>

#include <platform/win32/records.h>

namespace lacewyn {

class NearestGrid {
public:
    explicit NearestGrid(std::span<const PALETTEENTRY> palette);
    // -1 for an empty palette.
    int Find(BYTE r, BYTE g, BYTE b);

private:
    static constexpr int kCellBits = 3;
    static constexpr int kCellsPerAxis = 256 >> kCellBits;

    struct Entry {
        int r;
        int g;
        int b;
    };
    struct Span {
        uint32_t first = 0;
        uint32_t count = 0;
        bool known = false;
    };
    const Span &CellOf(int cr, int cg, int cb);

    std::vector<Entry> entries_; // palette order
    std::vector<Span> cells_;
    std::vector<uint16_t> candidates_; // palette indices, ascending within each cell
    uint32_t lastColour_ = 0xFFFFFFFF;
    int lastIndex_ = -1;
};

} // namespace lacewyn
