#include <lacewyn/document/model/layer.h>

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>
#include <lacewyn/picture/nearest_palette.h>

#include <string>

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
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> maskAccess;
    if (selection.mask)
        maskAccess = selection.mask->GetReadAccess();
    const int maskWidth = selection.mask ? selection.mask->GetW() : 0;
    const int maskHeight = selection.mask ? selection.mask->GetH() : 0;
    for (int r = area.top(); r <= area.bottom(); ++r) {
        const int gridY = scaleY == 1000 ? r : r * 1000 / scaleY;
        uint8_t *firstRow = firstAccess->GetWriteRow(gridY);
        const int maskY = position.y() + r - selection.rect.y();
        const uint8_t *maskRow =
            maskAccess && maskY >= 0 && maskY < maskHeight ? maskAccess->GetReadRow(maskY) : nullptr;
        // The second grid's row is unshared only when a visit asks for it.
        uint8_t *secondRow = nullptr;
        auto secondCell = [&](int gridX) {
            if (!secondRow)
                secondRow = secondAccess->GetWriteRow(gridY);
            return secondRow + 3 * gridX;
        };
        int from = area.left(), to = area.right();
        if (!selection.inverted) { // only cells under the mask can be selected
            from = std::max(from, selection.rect.x() - position.x());
            to = std::min(to, selection.rect.x() - position.x() + maskWidth - 1);
            if (!maskRow)
                continue;
        }
        const int maskOffset = position.x() - selection.rect.x();
        for (int i = from; i <= to; ++i) {
            const int maskX = i + maskOffset;
            // Without inversion the columns already lie under the mask.
            const bool on = selection.inverted ? maskRow && maskX >= 0 && maskX < maskWidth && maskRow[maskX]
                                               : maskRow[maskX] != 0;
            if (on == selection.inverted)
                continue;
            const int gridX = scaleX == 1000 ? i : i * 1000 / scaleX;
            visit(firstRow + 3 * gridX, [&] { return secondCell(gridX); });
        }
    }
    return 1;
}

int CLayer::FillSelection(const ChartSelection &selection, int floss, int kind) {
    return ForEachSelectedCell(selection, [&](uint8_t *cell, auto) {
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

void CLayer::RemapToFlosses(const CStitchParams &old, const CStitchParams &now) {
    if (now.flosses.empty())
        return;
    std::vector<PALETTEENTRY> palette;
    for (const CFlossColor &floss : now.flosses)
        palette.push_back({floss.red, floss.green, floss.blue, 0});
    // Built once: old index to new index. Cell bytes index it directly.
    std::array<int, 256> map{};
    const int oldCount = std::min(old.FlossCount(), 256);
    for (int i = 0; i < oldCount; ++i) {
        const CFlossColor &floss = old.flosses[static_cast<size_t>(i)];
        map[static_cast<size_t>(i)] = GetNearestPaletteIndex(palette, floss.red, floss.green, floss.blue);
    }
    // Every index is checked before anything changes, so a bad one leaves the layer as it was.
    auto check = [&](int index) {
        if (index < 0 || index >= oldCount)
            throw InvalidArgument("floss index " + std::to_string(index) + " outside the old floss list");
    };
    if (textLayer && textFloss >= 0)
        check(textFloss);
    for (const auto &stitch : backStitches)
        if (stitch->floss != -1)
            check(stitch->floss);
    for (const auto &knot : knots)
        if (knot->floss != -1)
            check(knot->floss);
    if (first) {
        const int width = GridWidth();
        const int height = GridHeight();
        std::array<uint8_t, 256> byteMap{};
        for (size_t i = 0; i < byteMap.size(); ++i)
            byteMap[i] = static_cast<uint8_t>(map[i]);
        const auto firstRead = first->GetReadAccess();
        const auto secondRead = second->GetReadAccess();
        // A cheap first look: the largest floss in use, and whether any cell is split.
        int largest = -1;
        bool anySplit = false;
        for (int y = 0; y < height; ++y) {
            const uint8_t *cells = firstRead->GetReadRow(y);
            for (int x = 0; x < width; ++x) {
                const uint8_t *cell = cells + 3 * x;
                const bool filled = !(cell[1] & kEmptyBit);
                largest = std::max(largest, filled ? int(cell[0]) : -1);
                anySplit |= filled && (cell[1] >> 1) >= kFirstSplitKind;
            }
        }
        if (largest >= 0)
            check(largest);
        // The second grid means something only for the split kinds.
        auto isSplit = [](const uint8_t *cell) {
            return !(cell[1] & kEmptyBit) && (cell[1] >> 1) >= kFirstSplitKind;
        };
        for (int y = 0; anySplit && y < height; ++y) {
            const uint8_t *cells = firstRead->GetReadRow(y);
            for (int x = 0; x < width; ++x)
                if (isSplit(cells + 3 * x))
                    for (int q = 0; q < 3; ++q)
                        check(secondRead->GetReadRow(y)[3 * x + q]);
        }
        auto firstWrite = first->GetAccess();
        auto secondWrite = second->GetAccess();
        for (int y = 0; y < height; ++y) {
            uint8_t *cells = firstWrite->GetWriteRow(y);
            for (int x = 0; x < width; ++x) {
                uint8_t *cell = cells + 3 * x;
                cell[0] = (cell[1] & kEmptyBit) ? cell[0] : byteMap[cell[0]];
            }
            for (int x = 0; anySplit && x < width; ++x) {
                if (isSplit(cells + 3 * x)) {
                    uint8_t *quarters = secondWrite->GetWriteRow(y) + 3 * x;
                    for (int q = 0; q < 3; ++q)
                        quarters[q] = byteMap[quarters[q]];
                }
            }
        }
    }
    if (textLayer && textFloss >= 0)
        textFloss = map[static_cast<size_t>(textFloss)];
    for (auto &stitch : backStitches)
        if (stitch->floss != -1)
            stitch->floss = map[static_cast<size_t>(stitch->floss)];
    for (auto &knot : knots)
        if (knot->floss != -1)
            knot->floss = map[static_cast<size_t>(knot->floss)];
}

} // namespace lacewyn
