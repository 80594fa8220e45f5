/*
 * Finds the nearest palette entry for a colour by searching only a short list kept for the
 * colour's grid cell. Find picks the cell, CellOf fills its list on first use, and all lists lie
 * one after another in a shared vector. Lookups change this cache and the remembered last colour,
 * so one object must not be used from several threads at once without locking.
 */
#include "nearest_grid.h"

#include <algorithm>
#include <limits>

namespace lacewyn {

namespace {

// Least and greatest squared distance along one axis from level p to the levels lo..hi.
int LeastAlong(int p, int lo, int hi) {
    const int d = p < lo ? lo - p : p > hi ? p - hi : 0;
    return d * d;
}
int GreatestAlong(int p, int lo, int hi) {
    // The farther end of the range decides: level 10 against 0..7 gives 10 * 10 = 100, while the
    // least is 3 * 3 = 9.
    const int d = std::max(p - lo, hi - p);
    return d * d;
}

} // namespace

NearestGrid::NearestGrid(std::span<const PALETTEENTRY> palette)
    : cells_(static_cast<size_t>(kCellsPerAxis) * kCellsPerAxis * kCellsPerAxis) {
    entries_.reserve(palette.size());
    for (const PALETTEENTRY &e : palette)
        entries_.push_back({e.peRed, e.peGreen, e.peBlue});
}

const NearestGrid::Span &NearestGrid::CellOf(int cr, int cg, int cb) {
    Span &cell = cells_[static_cast<size_t>((cr * kCellsPerAxis + cg) * kCellsPerAxis + cb)];
    if (cell.known)
        return cell;
    const int side = (1 << kCellBits) - 1;
    const int r0 = cr << kCellBits, g0 = cg << kCellBits, b0 = cb << kCellBits;
    // Some entry is within this distance of every colour in the cell. For cell 0 with entries (0,
    // 0, 0) and (20, 0, 0) it is 3 * 49 = 147; the second entry's least is 13 * 13 = 169, so it is
    // dropped.
    int bound = std::numeric_limits<int>::max();
    for (const Entry &e : entries_)
        bound = std::min(bound, GreatestAlong(e.r, r0, r0 + side) + GreatestAlong(e.g, g0, g0 + side) +
                                    GreatestAlong(e.b, b0, b0 + side));
    // An offset rather than a pointer, because the vector may reallocate when later cells add
    // their candidates.
    cell.first = static_cast<uint32_t>(candidates_.size());
    for (size_t i = 0; i < entries_.size(); ++i) {
        const Entry &e = entries_[i];
        if (LeastAlong(e.r, r0, r0 + side) + LeastAlong(e.g, g0, g0 + side) +
                LeastAlong(e.b, b0, b0 + side) <=
            bound)
            candidates_.push_back(static_cast<uint16_t>(i));
    }
    cell.count = static_cast<uint32_t>(candidates_.size()) - cell.first;
    cell.known = true;
    return cell;
}

int NearestGrid::Find(BYTE r, BYTE g, BYTE b) {
    if (entries_.empty())
        return -1;
    const uint32_t colour = uint32_t(r) << 16 | uint32_t(g) << 8 | b;
    // Neighbouring pixels often repeat a colour. The initial 0xFFFFFFFF cannot match, as a real
    // colour fills only 24 bits.
    if (colour == lastColour_)
        return lastIndex_;
    const Span &cell = CellOf(r >> kCellBits, g >> kCellBits, b >> kCellBits);
    int best = -1;
    int bestDistance = std::numeric_limits<int>::max();
    const uint16_t *index = candidates_.data() + cell.first;
    for (uint32_t k = 0; k < cell.count; ++k) {
        const Entry &e = entries_[index[k]];
        const int dr = e.r - r, dg = e.g - g, db = e.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < bestDistance) { // ascending indices: the first of equals stays
            bestDistance = distance;
            best = index[k];
        }
    }
    lastColour_ = colour;
    lastIndex_ = best;
    return best;
}

} // namespace lacewyn
