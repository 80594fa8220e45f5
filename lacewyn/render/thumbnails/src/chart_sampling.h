#pragma once
// Nearest-neighbour sampling of a chart grid into a fitted box, shared by the thumbnails and the
// preview bitmaps.
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>

#include <kvwa/kvwa.h>

#include <array>
#include <cstdint>
#include <vector>

namespace lacewyn {

// Source index shown by each of count outputs over a source of n.
inline std::vector<int> NearestIndices(int count, int n) {
    std::vector<int> indices(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        indices[static_cast<std::size_t>(i)] = static_cast<int>(int64_t(i) * n / count);
    return indices;
}

struct CellColour {
    std::array<uint8_t, 3> bgr;
    bool stitched;
};

// Throws InvalidArgument for a floss index outside the list.
inline CellColour ColourOfCell(const CStitchParams &params, const uint8_t *cell) {
    if (cell[1] & kEmptyBit)
        return {{params.canvasColor[2], params.canvasColor[1], params.canvasColor[0]}, false};
    const CFlossColor &floss = FlossAt(params.flosses, cell[0]);
    return {{floss.blue, floss.green, floss.red}, true};
}

// Calls visit(i, j, colour) for every pixel of a width x height sample of grid, output row i
// showing grid row i x rows / height (row 0 the bottom).
template <typename Visit>
void SampleChart(const CStitchParams &params, const KvWA2000::ReadWA &grid, int width, int height,
                 Visit visit) {
    if (width <= 0 || height <= 0)
        return;
    const std::vector<int> columns = NearestIndices(width, grid.GetW());
    const std::vector<int> rows = NearestIndices(height, grid.GetH());
    const auto access = grid.GetReadAccess();
    for (int i = 0; i < height; ++i) {
        const uint8_t *cells = access->GetReadRow(rows[static_cast<std::size_t>(i)]);
        for (int j = 0; j < width; ++j)
            visit(i, j, ColourOfCell(params, cells + 3 * columns[static_cast<std::size_t>(j)]));
    }
}

} // namespace lacewyn
