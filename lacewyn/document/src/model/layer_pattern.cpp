/*
 * Fills a layer from a small pattern, either as copied cells or as repeated back stitches.
 * AddBorder makes new grids and runs StampDocument along the four sides, choosing a floss for each
 * stamp. FillSelectionWithBlackwork leaves the grids alone and adds the pattern's back stitches
 * tile by tile wherever the selection allows. In both, a colour mode decides how flosses change
 * from one tile to the next.
 */
#include <lacewyn/document/model/layer.h>

#include "crt_random.h"

#include <lacewyn/document/model/stitch_cell.h>

#include <cstring>

namespace lacewyn {

void CLayer::StampDocument(const PatternParts &source, int x, int y, int floss) {
    if (!first || !source.stitchImage || !source.secondPlane)
        return;
    // The two planes are read in step, so only the area they share is used.
    const int width = std::min(source.stitchImage->GetW(), source.secondPlane->GetW());
    const int height = std::min(source.stitchImage->GetH(), source.secondPlane->GetH());
    const auto sourceCells = source.stitchImage->GetReadAccess();
    const auto sourceQuarters = source.secondPlane->GetReadAccess();
    auto firstAccess = first->GetAccess();
    auto secondAccess = second->GetAccess();
    const uint8_t recoloured[3] = {static_cast<uint8_t>(floss), static_cast<uint8_t>(floss),
                                   static_cast<uint8_t>(floss)};
    for (int i = 0; i < height; ++i) {
        const int row = y + i;
        if (row < 0 || row >= GridHeight())
            continue;
        const uint8_t *from = sourceCells->GetReadRow(i);
        const uint8_t *fromQuarters = sourceQuarters->GetReadRow(i);
        uint8_t *to = nullptr;
        uint8_t *toQuarters = nullptr;
        for (int j = 0; j < width; ++j) {
            const int column = x + j;
            // Empty pattern cells are skipped, not copied, so whatever the layer holds beneath
            // them shows through.
            if (column < 0 || column >= GridWidth() || (from[3 * j + 1] & kEmptyBit))
                continue;
            if (!to) { // rows the stamp leaves alone stay shared
                to = firstAccess->GetWriteRow(row);
                toQuarters = secondAccess->GetWriteRow(row);
            }
            std::memcpy(to + 3 * column, from + 3 * j, 3);
            // A floss of 0 or more replaces the cell's floss byte and all three second-grid bytes,
            // while the kind byte keeps the pattern's shape. A negative floss keeps the pattern's
            // own colours.
            std::memcpy(toQuarters + 3 * column, floss >= 0 ? recoloured : fromQuarters + 3 * j, 3);
            if (floss >= 0)
                to[3 * column] = recoloured[0];
        }
    }
}

int CLayer::AddBorder(const PatternParts &pattern, QRect area, int exact, int colourMode, int floss,
                      int colourCount) {
    if (!pattern.stitchImage || !pattern.secondPlane)
        return 0;
    const int tw = pattern.stitchImage->GetW(), th = pattern.stitchImage->GetH();
    // Without exact, the border grows by half a tile: an area 30 wide with a tile of 8 gives 34.
    const int w = exact ? area.width() : area.width() + tw / 2;
    const int g = exact ? area.height() : area.height() + th / 2;
    if (tw <= 0 || th <= 0 || w <= 0 || g <= 0)
        return 0;
    position = area.topLeft();
    std::tie(first, second) = NewStitchGrids(w, g);
    // At least two stamps per side keep the divisors across - 1 and down - 1 above zero and put a
    // stamp at both ends.
    const int across = std::max(2, w / tw), down = std::max(2, g / th);
    CrtRandom random(TickSeed());
    int stamps = 0;
    auto stampFloss = [&] {
        const int count = stamps++;
        // With no colours to count through, modes 2 and 5 fall back to the given floss, which also
        // avoids a modulo by zero. Modes not handled here return -1, so the pattern keeps its
        // colours.
        if (colourMode == 1 || (colourCount <= 0 && (colourMode == 2 || colourMode == 5)))
            return floss;
        if (colourMode == 2)
            return count % colourCount;
        if (colourMode == 5)
            return random.Next() % colourCount;
        return -1;
    };
    auto alongRow = [&](int row) {
        // Spreads the stamps so the last ends flush with the edge: w = 34 and tw = 8 give four
        // stamps at 0, 8, 17 and 26.
        for (int k = 0; k < across; ++k)
            StampDocument(pattern, k * (w - tw) / (across - 1), row, stampFloss());
    };
    auto alongColumn = [&](int column) {
        for (int k = 0; k < down; ++k)
            StampDocument(pattern, column, k * (g - th) / (down - 1), stampFloss());
    };
    // Each corner is stamped by both a row and a column, and the later one wins. The stamp count
    // also runs on through all four sides, so changing this order changes the colours.
    alongRow(0);
    alongColumn(0);
    alongRow(g - th);
    alongColumn(w - tw);
    return 1;
}

void CLayer::FillSelectionWithBlackwork(const ChartSelection &selection, const PatternParts &pattern,
                                        int floss, const FlossArray *flosses, int colourMode) {
    if (!first || !pattern.stitchImage || !pattern.backStitches)
        return;
    const int tw = pattern.stitchImage->GetW(), th = pattern.stitchImage->GetH();
    const int w = GridWidth(), g = GridHeight();
    const QRect gridArea = selection.rect.translated(-position) & QRect(0, 0, w, g);
    if (tw <= 0 || th <= 0 || gridArea.isEmpty())
        return;
    // The area's rows in back-stitch direction, which counts down from the top.
    const QRect area(gridArea.left(), g - (gridArea.top() + gridArea.height()), gridArea.width(),
                     gridArea.height());
    const int n = flosses ? static_cast<int>(flosses->size()) : 0;
    auto selected = [&](int x, int y) {
        // The limits w and g are included because stitch ends are grid points, and w cells have w
        // + 1 of them across.
        if (x < 0 || y < 0 || x > w || y > g)
            return false;
        const QPoint cell = PointCell(x, y);
        return selection.Selected(position.x() + cell.x() * scaleX / 1000,
                                  position.y() + cell.y() * scaleY / 1000);
    };
    CrtRandom random(TickSeed());
    std::vector<int> columnFlosses;
    int tile = 0;
    for (int tileRow = 0, ty = area.top(); ty <= area.bottom(); ++tileRow, ty += th) {
        // Drawn once per tile row, before its tiles, so that mode 6 gives the whole row one floss.
        const int rowFloss = n > 0 && colourMode == 6 ? random.Next() % n : floss;
        for (int tileColumn = 0, tx = area.left(); tx <= area.right(); ++tileColumn, tx += tw, ++tile) {
            if (tileRow == 0) // mode 7 draws one floss per column in the first row
                columnFlosses.push_back(n > 0 && colourMode == 7 ? random.Next() % n : floss);
            int tileFloss = floss;
            if (n > 0) {
                switch (colourMode) {
                case 2:
                    // The tile number runs on from row to row: with 4 columns and 3 flosses, the
                    // second row starts at 4 % 3 = 1.
                    tileFloss = tile % n;
                    break;
                case 3:
                    tileFloss = tileRow % n;
                    break;
                case 4:
                    tileFloss = tileColumn % n;
                    break;
                case 5:
                    tileFloss = random.Next() % n;
                    break;
                case 6:
                    tileFloss = rowFloss;
                    break;
                case 7:
                    tileFloss = columnFlosses[static_cast<size_t>(tileColumn)];
                    break;
                default:
                    break;
                }
            }
            for (const auto &stitch : *pattern.backStitches) {
                const int x1 = stitch->x1 + tx, y1 = stitch->y1 + ty;
                const int x2 = stitch->x2 + tx, y2 = stitch->y2 + ty;
                // A stitch is added whole or not at all: both ends must be selected. This also
                // trims tiles that overhang the area.
                if (selected(x1, y1) && selected(x2, y2))
                    backStitches.AddUnique(
                        std::make_unique<CBackStitch>(x1, y1, x2, y2, tileFloss, stitch->thickness, flosses));
            }
        }
    }
}

} // namespace lacewyn
