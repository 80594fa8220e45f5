/*
 * Fits a pattern's floss numbers to the document's floss list, and checks and counts the flosses
 * in use. Numbers sit in the first byte of a first-plane cell, in the three bytes of the matching
 * second-plane cell, and in back stitches and knots. A foreign pattern is checked first, then a
 * map from its numbers to the document's is built, which may add flosses to the document, and
 * finally the map is applied to all those places. The order matters, since the map is indexed with
 * numbers that the check has proved to be in range.
 */
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <lacewyn/document/model/stitch_cell.h>

#include <algorithm>
#include <array>

#include <platform/kvdith/nearest_grid.h>

#include <platform/waitcursor/wait_cursor.h>

#include <vector>

namespace lacewyn {

namespace {

// The kind is stored in the upper seven bits of a cell's second byte, so it is shifted down before
// comparing.
bool IsSplitKind(uint8_t kindByte) {
    return ((kindByte >> 1) & 0x7F) >= kFirstSplitKind;
}

// Calls visit(first, second) for every non-empty cell of a pair of grids.
template <typename Visit>
void ForEachStitch(const KvWA2000::ReadWA &first, const KvWA2000::ReadWA &second, Visit visit) {
    // Just the area common to both grids is visited, so a size mismatch cannot lead past the end
    // of a row.
    const int width = std::min(first.GetW(), second.GetW());
    const int height = std::min(first.GetH(), second.GetH());
    const auto a = first.GetReadAccess();
    const auto b = second.GetReadAccess();
    for (int y = 0; y < height; ++y) {
        const uint8_t *rowA = a->GetReadRow(y);
        const uint8_t *rowB = b->GetReadRow(y);
        for (int x = 0; x < width; ++x)
            if (!(rowA[3 * x + 1] & kEmptyBit))
                visit(rowA + 3 * x, rowB + 3 * x);
    }
}

// The second plane's bytes are checked for split kinds alone, since other kinds take their one
// floss from the first plane. The visit has no early exit: after a failure the scan still runs to
// the end.
bool GridsUseOnly(const KvWA2000::ReadWA &first, const KvWA2000::ReadWA &second, int count) {
    bool ok = true;
    ForEachStitch(first, second, [&](const uint8_t *cell, const uint8_t *quarters) {
        if (cell[0] >= count ||
            (IsSplitKind(cell[1]) && (quarters[0] >= count || quarters[1] >= count || quarters[2] >= count)))
            ok = false;
    });
    return ok;
}

// Whether a pattern's stitches, back stitches and knots name only flosses below count.
bool PatternUsesOnly(const KvWA2000::ReadWA *first, const KvWA2000::ReadWA *second,
                     const CBSObArray &backStitches, const CFKObArray &knots, int count) {
    if (first && second && !GridsUseOnly(*first, *second, count))
        return false;
    // Negative floss numbers pass; remapping turns them into -1.
    for (const auto &stitch : backStitches)
        if (stitch->floss >= count)
            return false;
    for (const auto &knot : knots)
        if (knot->floss >= count)
            return false;
    return true;
}

// For every byte value, whether the map gives it another one.
using MovedBytes = std::array<bool, 256>;

// Turns the map into plain yes-or-no flags, so that testing a row needs no comparison with the
// byte itself.
MovedBytes MovedBy(const ColorMap &map) {
    MovedBytes moved{};
    for (size_t v = 0; v < moved.size(); ++v)
        moved[v] = map[v] != v;
    return moved;
}

// Whether the map changes a stitched cell of a row of the first and second grid; one pass without
// branches, as most rows of most patterns keep every byte.
bool MapChangesRow(const uint8_t *rowA, const uint8_t *rowB, int width, const MovedBytes &moved) {
    // This has to look at the same four bytes that MapRow rewrites. If it missed one, a row
    // needing a change would be skipped.
    bool changes = false;
    for (int x = 0; x < width; ++x) {
        const bool stitched = !(rowA[3 * x + 1] & kEmptyBit);
        changes |= stitched & (moved[rowA[3 * x]] | moved[rowB[3 * x]] | moved[rowB[3 * x + 1]] |
                               moved[rowB[3 * x + 2]]);
    }
    return changes;
}

// All three second-plane bytes are mapped whatever the cell's kind. Bytes of empty cells are left
// as they are.
void MapRow(uint8_t *rowA, uint8_t *rowB, int width, const ColorMap &map) {
    for (int x = 0; x < width; ++x) {
        if (rowA[3 * x + 1] & kEmptyBit)
            continue;
        rowA[3 * x] = static_cast<uint8_t>(map[rowA[3 * x]]);
        for (int i = 0; i < 3; ++i)
            rowB[3 * x + i] = static_cast<uint8_t>(map[rowB[3 * x + i]]);
    }
}

} // namespace

bool CLacewyn40Doc::UsesOnlyItsFlosses() const {
    return PatternUsesOnly(m_pStitchImage.get(), m_pSecondPlane.get(), m_backStitches, m_frenchKnots,
                           m_params.FlossCount());
}

// Gives each source floss a number in the document: that of the first equal floss, else that of a
// newly added one, else the nearest colour once the list holds 255.
void CLacewyn40Doc::BuildColorMap(const FlossArray &source, ColorMap &map) {
    // The palette is taken before the loop, so the nearest-colour search chooses among the flosses
    // the document had on entry.
    std::vector<PALETTEENTRY> palette;
    for (const CFlossColor &floss : m_params.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    const size_t before = m_params.flosses.size();
    // Numbers past the source list map to 0, so each entry has a defined value.
    map.fill(0);
    for (size_t s = 0; s < source.size() && s < map.size(); ++s) {
        const CFlossColor &floss = source[s];
        const auto same = std::find(m_params.flosses.begin(), m_params.flosses.end(), floss);
        if (same != m_params.flosses.end()) {
            map[s] = static_cast<uint16_t>(same - m_params.flosses.begin());
        } else if (m_params.flosses.size() < 255) {
            m_params.flosses.push_back(floss);
            map[s] = static_cast<uint16_t>(m_params.flosses.size() - 1);
        } else {
            // A negative search result becomes floss 0, because the map's entries are unsigned.
            map[s] = static_cast<uint16_t>(
                std::max(0, GetNearestPaletteIndex(palette, floss.red, floss.green, floss.blue)));
        }
    }
    // The stitch bitmaps are built from the floss list, so they are renewed once after the loop,
    // and just when it grew.
    if (m_params.flosses.size() != before) {
        m_params.BuildStitchBitmaps();
        ScaleCellBitmaps();
    }
}

// The check comes before any change: on false, the pattern and the document's floss list are both
// untouched.
bool CLacewyn40Doc::RemapColors(KvWA2000::WA &first, KvWA2000::WA &second, CBSObArray &backStitches,
                                CFKObArray &knots, FlossArray &flosses) {
    if (!PatternUsesOnly(&first, &second, backStitches, knots, static_cast<int>(flosses.size())))
        return false;
    RemapCheckedColors(first, second, backStitches, knots, flosses);
    return true;
}

// Requires floss numbers below `flosses.size()`, as RemapColors makes sure; the back stitch and
// knot lookups do not test an upper bound.
void CLacewyn40Doc::RemapCheckedColors(KvWA2000::WA &first, KvWA2000::WA &second, CBSObArray &backStitches,
                                       CFKObArray &knots, FlossArray &flosses) {
    ColorMap map;
    BuildColorMap(flosses, map);
    // Only the rows the map changes are written: the others (all of them when the pattern's
    // flosses are the document's first ones) keep sharing their pages.
    const auto a = first.GetAccess();
    const auto b = second.GetAccess();
    const int width = std::min(first.GetW(), second.GetW());
    const MovedBytes moved = MovedBy(map);
    for (int y = 0; y < std::min(first.GetH(), second.GetH()); ++y)
        if (MapChangesRow(a->GetReadRow(y), b->GetReadRow(y), width, moved))
            MapRow(a->GetWriteRow(y), b->GetWriteRow(y), width, map);
    for (auto &stitch : backStitches)
        stitch->floss = stitch->floss < 0 ? -1 : map[static_cast<size_t>(stitch->floss)];
    for (auto &knot : knots)
        knot->floss = knot->floss < 0 ? -1 : map[static_cast<size_t>(knot->floss)];
    // The pattern's numbers now refer to the document's list, so the caller's list has to become
    // that list as well.
    flosses = m_params.flosses;
}

void CLacewyn40Doc::RematchLayerColors(const CStitchParams &old, bool includeBase) {
    platform::WaitCursor wait;
    // Layer 0 is the base and is left out on request. The chart is composed from the layers, so it
    // is rebuilt after they have been rematched.
    for (size_t i = includeBase ? 0 : 1; i < m_layers.size(); ++i)
        m_layers[i]->RemapToFlosses(old, m_params);
    RebuildStitchImage();
}

// `count` is reset here but `brands` is added to, so names already in the caller's list stay and
// are not repeated.
void CLacewyn40Doc::CountUsedFlossesAndBrands(int *count, QStringList *brands) const {
    *count = 0;
    if (!m_pStitchImage || !m_pSecondPlane)
        return;
    std::array<int, kMaxFlosses> cells{};
    std::array<int, kMaxFlosses> stitches{};
    ForEachStitch(*m_pStitchImage, *m_pSecondPlane, [&](const uint8_t *cell, const uint8_t *quarters) {
        // Kinds past the known range are treated as having one floss, which keeps the table lookup
        // below within bounds.
        const int kind = (cell[1] >> 1) & 0x7F;
        // Only the split kinds keep flosses in the second plane; any other kind has one floss.
        if (kind < kFirstSplitKind || kind >= kStitchKindCount) {
            ++cells[cell[0]];
            return;
        }
        // Bit q set means that quarter q is stitched with `flosses[q]`. A value of 5 counts the
        // first plane's floss and the second plane's middle byte.
        const int bits = kKindQuarters[static_cast<size_t>(kind)];
        const uint8_t flosses[4] = {cell[0], quarters[0], quarters[1], quarters[2]};
        for (int q = 0; q < 4; ++q)
            if (bits & (1 << q))
                ++cells[flosses[q]];
    });
    for (const auto &stitch : m_backStitches)
        if (stitch->floss >= 0 && stitch->floss < kMaxFlosses)
            ++stitches[static_cast<size_t>(stitch->floss)];
    for (int i = 0; i < kMaxFlosses; ++i) {
        if (!cells[static_cast<size_t>(i)] && !stitches[static_cast<size_t>(i)])
            continue;
        ++*count;
        // A number beyond the floss list still adds to the count, but it has no brand to report.
        if (i < m_params.FlossCount()) {
            const QString &brand = m_params.flosses[static_cast<size_t>(i)].brandName;
            if (!brands->contains(brand))
                brands->append(brand);
        }
    }
}

} // namespace lacewyn
