/*
 * Tests a freshly read chart against itself and throws at the first mismatch, without changing the
 * document. CheckLoadedChart takes the floss count as the bound for the floss numbers it meets,
 * tests the document's own grids and elements, and then does the same for each layer. A grid pair
 * passes CheckGridPair before CheckCells walks it, because the walk uses one set of coordinates
 * for both grids and reads three bytes a cell. The project readers call it before they draw
 * thumbnails or build a base layer.
 */
#include "project_load.h"

#include <lacewyn/document/model/stitch_cell.h>

#include <string>

namespace lacewyn {

namespace {

void Refuse(const std::string &problem) {
    Archive::Fail(ArchiveException::BadFormat, problem);
}

// A pair of stitch grids: both absent, or two 24-bit grids of one size within the cell limit.
void CheckGridPair(const KvWA2000::ReadWA *first, const KvWA2000::ReadWA *second, const char *what) {
    // A chart without stitch grids is valid. The callers then skip CheckCells, which needs both
    // grids.
    if (!first && !second)
        return;
    if (!first || !second)
        Refuse(std::string(what) + ": stitch grid without its second plane");
    if (first->GetType() != WA_RGB || second->GetType() != WA_RGB)
        Refuse(std::string(what) + ": stitch grids must be 24-bit");
    if (first->GetW() != second->GetW() || first->GetH() != second->GetH())
        Refuse(std::string(what) + ": second plane differs in size from the stitch grid");
    // The product is taken in 64 bits, since two sides of 65536 would already overflow 32. The
    // limit of 2^26 cells equals a grid of 8192 by 8192.
    if (static_cast<int64_t>(first->GetW()) * first->GetH() > kMaxGridCells)
        Refuse(std::string(what) + ": stitch grid too large");
}

// Every non-empty cell names an existing floss with a known kind; split kinds also name
// existing flosses for their other quarters in the second plane.
void CheckCells(const KvWA2000::ReadWA &first, const KvWA2000::ReadWA &second, int flossCount,
                const char *what) {
    const auto firstAccess = first.GetReadAccess();
    const auto secondAccess = second.GetReadAccess();
    const int width = first.GetW();
    for (int y = 0; y < first.GetH(); ++y) {
        const uint8_t *cells = firstAccess->GetReadRow(y);
        const uint8_t *split = secondAccess->GetReadRow(y);
        for (int x = 0; x < width; ++x) {
            const uint8_t *cell = cells + 3 * x;
            // Empty cells are skipped whole, so their floss and kind may hold anything, even in a
            // chart with no flosses.
            if (cell[1] & kEmptyBit)
                continue;
            // Bit 0 is the empty flag and the seven bits above it hold the kind: a byte of 6 means
            // a filled cell of kind 3.
            const int kind = (cell[1] >> 1) & 0x7F;
            if (kind >= kStitchKindCount)
                Refuse(std::string(what) + ": unknown stitch kind " + std::to_string(kind));
            if (cell[0] >= flossCount)
                Refuse(std::string(what) + ": cell names floss " + std::to_string(cell[0]) + " of " +
                       std::to_string(flossCount));
            // The three bytes of the second plane are floss numbers only for split kinds; for
            // other kinds their content is not checked.
            if (kind >= kFirstSplitKind)
                for (int q = 0; q < 3; ++q)
                    if (split[3 * x + q] >= flossCount)
                        Refuse(std::string(what) + ": split cell names a missing floss");
        }
    }
}

template <typename Array> void CheckElementFlosses(const Array &elements, int flossCount, const char *what) {
    // An element may carry -1 in place of a floss number; anything lower is refused, as is a
    // number equal to the count, because flosses are numbered from 0.
    for (const auto &element : elements)
        if (element->floss < -1 || element->floss >= flossCount)
            Refuse(std::string(what) + " names floss " + std::to_string(element->floss) + " of " +
                   std::to_string(flossCount));
}

} // namespace

void CheckLoadedChart(const CLacewyn40Doc &doc) {
    const int flossCount = doc.m_params.FlossCount();
    // A cell holds its floss number in one byte, so no more than 256 flosses can be named.
    if (flossCount > kMaxFlosses)
        Refuse("more than 256 flosses");
    if (doc.m_nDisplayMode < DISPLAY_PICTURE || doc.m_nDisplayMode > DISPLAY_BLOCKS_SYMBOLS)
        Refuse("unknown display mode " + std::to_string(doc.m_nDisplayMode));
    CheckGridPair(doc.m_pStitchImage.get(), doc.m_pSecondPlane.get(), "chart");
    // Testing the first grid is enough, since CheckGridPair has refused a pair with only one grid.
    if (doc.m_pStitchImage)
        CheckCells(*doc.m_pStitchImage, *doc.m_pSecondPlane, flossCount, "chart");
    CheckElementFlosses(doc.m_backStitches, flossCount, "a back stitch");
    CheckElementFlosses(doc.m_frenchKnots, flossCount, "a French knot");
    for (const auto &layer : doc.m_layers) {
        CheckGridPair(layer->first.get(), layer->second.get(), "layer");
        if (layer->first)
            CheckCells(*layer->first, *layer->second, flossCount, "layer");
        CheckElementFlosses(layer->backStitches, flossCount, "a layer's back stitch");
        CheckElementFlosses(layer->knots, flossCount, "a layer's French knot");
        // The text floss counts only while the layer is a text layer; in other layers its value is
        // ignored.
        if (layer->textLayer && (layer->textFloss < -1 || layer->textFloss >= flossCount))
            Refuse("a text layer names a missing floss");
    }
}

} // namespace lacewyn
