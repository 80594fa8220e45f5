#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace lacewyn {

namespace {

// Whether any byte of the word is 0.
inline bool HasZeroByte(uint64_t word) {
    return ((word - 0x0101010101010101ull) & ~word & 0x8080808080808080ull) != 0;
}

// The first index in [from, to) whose byte is not 0 (nonZero) or is 0, else to. Whole words
// are skipped while none of their bytes can match.
int FindByte(const uint8_t *bytes, int from, int to, bool nonZero) {
    int i = from;
    for (; i + 8 <= to; i += 8) {
        uint64_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        if (nonZero ? word != 0 : HasZeroByte(word))
            break;
    }
    for (; i < to; ++i)
        if ((bytes[i] != 0) == nonZero)
            return i;
    return to;
}

// Sets count three-byte cells to the same bytes, 16 cells per copy.
void FillCells(uint8_t *cells, int count, const uint8_t (&bytes)[3]) {
    constexpr int kChunkCells = 16;
    uint8_t pattern[3 * kChunkCells];
    for (int k = 0; k < kChunkCells; ++k)
        std::memcpy(pattern + 3 * k, bytes, 3);
    for (; count >= kChunkCells; count -= kChunkCells, cells += sizeof pattern)
        std::memcpy(cells, pattern, sizeof pattern);
    std::memcpy(cells, pattern, static_cast<size_t>(3 * count));
}

} // namespace

template <typename VisitRun>
int CLayer::ForEachSelectedRun(const ChartSelection &selection, VisitRun visitRun) {
    if (!first)
        return 0;
    const QRect area = selection.rect.translated(-position) &
                       QRect(0, 0, GridWidth() * scaleX / 1000, GridHeight() * scaleY / 1000);
    if (area.isEmpty())
        return 0;
    auto firstAccess = first->GetAccess();
    auto secondAccess = second->GetAccess();
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> maskAccess;
    if (selection.mask)
        maskAccess = selection.mask->GetReadAccess();
    const int maskWidth = selection.mask ? selection.mask->GetW() : 0;
    const int maskHeight = selection.mask ? selection.mask->GetH() : 0;
    // Area column i reads mask column i + maskOffset; the mask covers area columns
    // [maskFrom, maskTo).
    const int maskOffset = position.x() - selection.rect.x();
    const int maskFrom = std::max(area.left(), -maskOffset);
    const int maskTo = std::min(area.right() + 1, maskWidth - maskOffset);
    const size_t rowBytes = static_cast<size_t>(first->GetBPLine());
    std::vector<uint8_t> rowCopy;
    for (int r = area.top(); r <= area.bottom(); ++r) {
        const int gridY = scaleY == 1000 ? r : r * 1000 / scaleY;
        const int maskY = position.y() + r - selection.rect.y();
        const uint8_t *maskRow =
            maskAccess && maskY >= 0 && maskY < maskHeight ? maskAccess->GetReadRow(maskY) : nullptr;
        if (!maskRow && !selection.inverted)
            continue;
        // The visits work on a copy of the row, written back only when they changed it, so a
        // row they leave alone stays shared with the undo snapshots.
        const uint8_t *rowWas = firstAccess->GetReadRow(gridY);
        rowCopy.assign(rowWas, rowWas + rowBytes);
        uint8_t *firstRow = rowCopy.data();
        // The second grid's row is unshared only when a visit asks for it.
        uint8_t *secondRow = nullptr;
        auto secondCells = [&](int gridX) {
            if (!secondRow)
                secondRow = secondAccess->GetWriteRow(gridY);
            return secondRow + 3 * gridX;
        };
        // Area columns [from, to), as grid cells: one run when unscaled, else cell by cell.
        auto visitColumns = [&](int from, int to) {
            if (from >= to)
                return;
            if (scaleX == 1000) {
                visitRun(firstRow + 3 * from, to - from, [&] { return secondCells(from); });
                return;
            }
            for (int i = from; i < to; ++i) {
                const int gridX = i * 1000 / scaleX;
                visitRun(firstRow + 3 * gridX, 1, [&] { return secondCells(gridX); });
            }
        };
        if (!maskRow) { // a row outside the mask is wholly selected when inverted
            visitColumns(area.left(), area.right() + 1);
        } else if (selection.inverted) { // columns beside the mask are selected too
            visitColumns(area.left(), std::min(maskFrom, area.right() + 1));
            visitColumns(std::max(maskTo, area.left()), area.right() + 1);
        }
        // Runs of selected mask bytes: not 0, or 0 when inverted.
        for (int i = maskFrom + maskOffset; maskRow && i < maskTo + maskOffset;) {
            const int start = FindByte(maskRow, i, maskTo + maskOffset, !selection.inverted);
            const int end = FindByte(maskRow, start, maskTo + maskOffset, selection.inverted);
            visitColumns(start - maskOffset, end - maskOffset);
            i = end;
        }
        if (!std::equal(rowCopy.begin(), rowCopy.end(), rowWas))
            std::copy(rowCopy.begin(), rowCopy.end(), firstAccess->GetWriteRow(gridY));
    }
    return 1;
}

template <typename Visit> int CLayer::ForEachSelectedCell(const ChartSelection &selection, Visit visit) {
    return ForEachSelectedRun(selection, [&](uint8_t *cells, int count, auto secondCells) {
        for (int k = 0; k < count; ++k)
            visit(cells + 3 * k, [&] { return secondCells() + 3 * k; });
    });
}

int CLayer::FillSelection(const ChartSelection &selection, int floss, int kind) {
    const uint8_t bytes[3] = {static_cast<uint8_t>(floss), static_cast<uint8_t>(kind << 1), 0};
    return ForEachSelectedRun(selection,
                              [&](uint8_t *cells, int count, auto) { FillCells(cells, count, bytes); });
}

// The grid cell a back-stitch grid point belongs to: the cell whose top-left corner it is,
// clamped to the grid for points on the right and bottom edges.
QPoint CLayer::PointCell(int x, int y) const {
    const int g = GridHeight();
    return {std::clamp(x, 0, std::max(GridWidth() - 1, 0)), std::clamp(g - 1 - y, 0, std::max(g - 1, 0))};
}

void CLayer::ClearSelection(const ChartSelection &selection) {
    textLayer = 0;
    ForEachSelectedCell(selection, [](uint8_t *cell, auto) { cell[1] = kEmptyBit; });
    auto selected = [&](QPoint cell) {
        return selection.Selected(position.x() + cell.x() * scaleX / 1000,
                                  position.y() + cell.y() * scaleY / 1000);
    };
    CBSObArray keptStitches;
    for (auto &stitch : backStitches)
        if (!(selected(PointCell(stitch->x1, stitch->y1)) && selected(PointCell(stitch->x2, stitch->y2))))
            keptStitches.AddUnique(std::move(stitch));
    backStitches = std::move(keptStitches);
    CFKObArray keptKnots;
    for (auto &knot : knots)
        if (!selected(PointCell(knot->x / 2, knot->y / 2)))
            keptKnots.AddKnot(std::move(knot));
    knots = std::move(keptKnots);
}

int CLayer::ReplaceColorInMask(const ChartSelection &selection, int newFloss, int oldFloss) {
    return ForEachSelectedCell(selection, [&](uint8_t *cell, auto secondCell) {
        if (cell[1] & kEmptyBit)
            return;
        const int kind = (cell[1] >> 1) & 0x7F;
        if (kind < kFirstSplitKind) {
            if (cell[0] != oldFloss)
                return;
            cell[2] = 0;
            if (newFloss < 0) {
                cell[0] = 0;
                cell[1] = kEmptyBit;
            } else {
                cell[0] = static_cast<uint8_t>(newFloss);
            }
            return;
        }
        uint8_t *quarterFlosses = secondCell();
        int covered[4] = {0, 0, 0, 0};
        GetStitchKindQuarters(kind, covered);
        int flosses[4] = {cell[0], quarterFlosses[0], quarterFlosses[1], quarterFlosses[2]};
        bool removed = false;
        for (int q = 0; q < 4; ++q) {
            if (!covered[q] || flosses[q] != oldFloss)
                continue;
            if (newFloss >= 0) {
                flosses[q] = newFloss;
            } else {
                covered[q] = 0;
                removed = true;
            }
        }
        const int firstLeft = static_cast<int>(std::find(covered, covered + 4, 1) - covered);
        if (firstLeft == 4) { // every quarter lost its floss
            cell[0] = 0;
            cell[1] = kEmptyBit;
            return;
        }
        cell[0] = static_cast<uint8_t>(flosses[firstLeft]);
        for (int q = 1; q < 4; ++q)
            quarterFlosses[q - 1] = static_cast<uint8_t>(flosses[q]);
        if (removed)
            cell[1] =
                static_cast<uint8_t>((StitchKindFromQuarters(covered, flosses) << 1) | (cell[1] & kEmptyBit));
    });
}

} // namespace lacewyn
