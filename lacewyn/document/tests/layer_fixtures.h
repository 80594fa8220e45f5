/*
 * Helpers that read and write single grid cells of three bytes and build selection masks for the
 * layer tests; they index rows directly, so coordinates must lie inside the grid.
 */
#pragma once
#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_cell.h>

#include <array>
#include <cstring>

namespace lacewyn::testing_support {

inline std::array<uint8_t, 3> Cell(const WAPtr &grid, int x, int y) {
    const uint8_t *p = grid->GetReadAccess()->GetReadRow(y) + 3 * x;
    return {p[0], p[1], p[2]};
}

inline void SetCell(const WAPtr &grid, int x, int y, std::array<uint8_t, 3> bytes) {
    std::memcpy(grid->GetAccess()->GetWriteRow(y) + 3 * x, bytes.data(), 3);
}

// A selection mask over rect with the given cells (chart coordinates) selected.
inline WAPtr Mask(QRect rect, std::initializer_list<QPoint> cells) {
    WAPtr mask(new KvWA2000::WA(WA_GRAY, rect.width(), rect.height(), nullptr, false));
    auto access = mask->GetAccess();
    for (int y = 0; y < rect.height(); ++y)
        std::memset(access->GetWriteRow(y), 0, static_cast<size_t>(mask->GetBPLine()));
    // Cells are shifted by the corner of rect, since mask row and column 0 belong to it; they must
    // lie inside rect.
    for (QPoint cell : cells)
        access->GetWriteRow(cell.y() - rect.y())[cell.x() - rect.x()] = 1;
    return mask;
}

} // namespace lacewyn::testing_support
