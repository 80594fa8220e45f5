// The colour key's statistics and the stitch kinds a chart uses.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/page_model.h>

#include "cell_reader.h"

#include <algorithm>

namespace lacewyn::print {

namespace {

// Calls visit(cell) for every non-empty cell of the composed grid.
template <typename Visit> void ForEachStitch(const CLacewyn40Doc &doc, Visit visit) {
    const CellReader reader(doc.StitchImage(), doc.SecondPlane());
    // Read refills this one cell for each square, so a visitor must copy what it wants to keep.
    GridCell cell;
    for (int y = 0; y < reader.Height(); ++y)
        for (int x = 0; x < reader.Width(); ++x)
            if (reader.Read(x, y, cell) && !cell.cell.IsEmpty())
                visit(cell);
}

} // namespace

// Rebuilds the key lists in doc.m_print and returns the number of key pages. keyColors and
// keyCounts run in parallel, in floss order, so the two must be filled together.
int CountColors(CLacewyn40Doc &doc, bool withBackStitches) {
    const CStitchParams &params = doc.Params();
    PrintState &p = doc.m_print;
    p.keyRowsPerPage = kKeyRowsPerPage;
    p.keyCounts.fill(0);
    std::array<int, kMaxFlosses + 1> counts{};
    ForEachStitch(doc, [&](const GridCell &c) {
        ++counts[c.cell.floss];
        const int kind = c.cell.Kind();
        // Kinds below 15 count once, for the cell's own floss. From 15 up each filled quarter
        // counts for its own floss: quarters {0, 1, 0, 1} take back the count made above and add
        // one each to second[0] and second[2].
        if (kind < 15)
            return;
        int quarters[4] = {0, 0, 0, 0};
        GetStitchKindQuarters(kind, quarters);
        if (!quarters[0])
            --counts[c.cell.floss];
        for (int q = 1; q < 4; ++q)
            if (quarters[q])
                ++counts[c.second[static_cast<size_t>(q - 1)]];
    });
    p.keyColors.clear();
    p.keyRowCount = 0;
    for (int floss = 0; floss < kMaxFlosses; ++floss) {
        // A damaged project may name flosses the list does not hold: they are left out.
        if (counts[static_cast<size_t>(floss)] <= 0 || floss >= params.FlossCount())
            continue;
        p.keyColors.push_back(params.flosses[static_cast<size_t>(floss)]);
        p.keyCounts[static_cast<size_t>(p.keyRowCount++)] = counts[static_cast<size_t>(floss)];
    }
    int pages = KeyPagesFor(p.keyRowCount, p.keyRowsPerPage);
    if (!withBackStitches)
        return pages;
    // Slots are shifted by one so that floss -1, a back stitch without a floss, gets slot 0 and
    // floss 5 gets slot 6. backStitchKey stores these slot numbers, not floss numbers.
    std::array<int, kBackStitchKeySize> threads{};
    for (const auto &stitch : doc.m_backStitches)
        if (stitch->floss >= -1 && stitch->floss < kMaxFlosses)
            ++threads[static_cast<size_t>(stitch->floss + 1)];
    p.backStitchKeyCount = 0;
    for (int entry = 0; entry < kBackStitchKeySize; ++entry)
        if (threads[static_cast<size_t>(entry)] > 0)
            p.backStitchKey[static_cast<size_t>(p.backStitchKeyCount++)] = entry;
    // The two lists are rounded up separately, so back stitches start on a new page: one colour
    // and two back-stitch entries take two pages.
    return pages + KeyPagesFor(p.backStitchKeyCount, p.keyRowsPerPage);
}

void GatherStitchKindsInUse(CLacewyn40Doc &doc) {
    // Kinds index this table directly and so must stay below 128. Reading it back in order gives
    // an ascending list without duplicates.
    std::array<bool, 128> used{};
    ForEachStitch(doc, [&](const GridCell &c) { used[static_cast<size_t>(c.cell.Kind())] = true; });
    std::vector<uint8_t> &kinds = doc.m_print.stitchKindsInUse;
    kinds.clear();
    for (size_t kind = 0; kind < used.size(); ++kind)
        if (used[kind])
            kinds.push_back(static_cast<uint8_t>(kind));
}

} // namespace lacewyn::print
