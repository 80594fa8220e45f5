#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>
#include <lacewyn/picture/nearest_palette.h>

namespace lacewyn {

template <typename Visit> int CLayer::ForEachSelectedCell(const ChartSelection &selection, Visit visit) {
    if (!first)
        return 0;
    const QRect area = selection.rect.translated(-position) &
                       QRect(0, 0, GridWidth() * scaleX / 1000, GridHeight() * scaleY / 1000);
    if (area.isEmpty())
        return 0;
    auto firstAccess = first->GetAccess();
    auto secondAccess = second->GetAccess();
    for (int r = area.top(); r <= area.bottom(); ++r) {
        const int gridY = r * 1000 / scaleY;
        uint8_t *firstRow = firstAccess->GetWriteRow(gridY);
        uint8_t *secondRow = secondAccess->GetWriteRow(gridY);
        for (int i = area.left(); i <= area.right(); ++i) {
            if (!selection.Selected(position.x() + i, position.y() + r))
                continue;
            const int gridX = i * 1000 / scaleX;
            visit(firstRow + 3 * gridX, secondRow + 3 * gridX);
        }
    }
    return 1;
}

int CLayer::FillSelection(const ChartSelection &selection, int floss, int kind) {
    return ForEachSelectedCell(selection, [&](uint8_t *cell, uint8_t *) {
        cell[0] = static_cast<uint8_t>(floss);
        cell[1] = static_cast<uint8_t>(kind << 1);
        cell[2] = 0;
    });
}

// The grid cell a back-stitch grid point belongs to: the cell whose top-left corner it is,
// clamped to the grid for points on the right and bottom edges.
QPoint CLayer::PointCell(int x, int y) const {
    const int g = GridHeight();
    return {std::clamp(x, 0, std::max(GridWidth() - 1, 0)), std::clamp(g - 1 - y, 0, std::max(g - 1, 0))};
}

void CLayer::ClearSelection(const ChartSelection &selection) {
    textLayer = 0;
    ForEachSelectedCell(selection, [](uint8_t *cell, uint8_t *) { cell[1] = kEmptyBit; });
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
    return ForEachSelectedCell(selection, [&](uint8_t *cell, uint8_t *quarterFlosses) {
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

void CLayer::RemapToFlosses(const CStitchParams &old, const CStitchParams &now) {
    if (now.flosses.empty())
        return;
    std::vector<PALETTEENTRY> palette;
    for (const CFlossColor &floss : now.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    std::vector<int> map;
    for (const CFlossColor &floss : old.flosses)
        map.push_back(GetNearestPaletteIndex(palette, floss.red, floss.green, floss.blue));
    // Every index is checked before anything changes, so a bad one leaves the layer as it was.
    auto visitIndices = [&](auto &&visit) {
        if (textLayer && textFloss >= 0)
            visit(textFloss);
        if (first) {
            auto firstAccess = first->GetAccess();
            auto secondAccess = second->GetAccess();
            for (int y = 0; y < GridHeight(); ++y) {
                uint8_t *cells = firstAccess->GetWriteRow(y);
                uint8_t *quarters = secondAccess->GetWriteRow(y);
                for (int x = 0; x < GridWidth(); ++x) {
                    uint8_t *cell = cells + 3 * x;
                    if (cell[1] & kEmptyBit)
                        continue;
                    visit(cell[0]);
                    // The second grid means something only for the split kinds.
                    if (((cell[1] >> 1) & 0x7F) >= kFirstSplitKind)
                        for (int q = 0; q < 3; ++q)
                            visit(quarters[3 * x + q]);
                }
            }
        }
        for (auto &stitch : backStitches)
            if (stitch->floss != -1)
                visit(stitch->floss);
        for (auto &knot : knots)
            if (knot->floss != -1)
                visit(knot->floss);
    };
    visitIndices([&](const auto &index) { FlossAt(old.flosses, index); });
    visitIndices([&](auto &index) {
        index = static_cast<std::remove_reference_t<decltype(index)>>(map[static_cast<size_t>(index)]);
    });
}

} // namespace lacewyn
