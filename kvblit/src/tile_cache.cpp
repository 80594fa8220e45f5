/*
 * Divides the image rectangle into a grid of fixed-size tiles and finds the ones a box touches.
 * LayOut must run before TilesMeeting, whose results point into the tile vector and become invalid
 * when a later LayOut has to enlarge it.
 */
#include "tile_cache.h"

#include <algorithm>

namespace kvblit {

void TileCache::LayOut(const QRect &area) {
    area_ = area;
    // Rounding up gives a partial tile its own column: a width of 300 makes (300 + 127) / 128 = 3
    // columns. Tiles on the right and bottom edges may reach beyond the area.
    columns_ = area.isEmpty() ? 0 : size_t((int64_t(area.width()) + kTileSize - 1) / kTileSize);
    rows_ = area.isEmpty() ? 0 : size_t((int64_t(area.height()) + kTileSize - 1) / kTileSize);
    // Replacing the vector drops all bitmaps. Otherwise they stay with their old pixels, even
    // though a tile may now cover another place.
    if (columns_ * rows_ > tiles_.size())
        tiles_.assign(columns_ * rows_, Tile());
    for (size_t i = 0; i < rows_; ++i)
        for (size_t j = 0; j < columns_; ++j)
            tiles_[i * columns_ + j].rect = QRect(area.left() + int(j) * kTileSize,
                                                  area.top() + int(i) * kTileSize, kTileSize, kTileSize);
}

std::vector<Tile *> TileCache::TilesMeeting(const QRect &box) {
    std::vector<Tile *> out;
    // Clipping to the area keeps the offsets below from going negative. Offsets 130 to 260 then
    // give columns 1 to 2.
    const QRect b = box & area_;
    if (b.isEmpty())
        return out;
    const int64_t firstColumn = (int64_t(b.left()) - area_.left()) / kTileSize;
    const int64_t lastColumn = (int64_t(b.right()) - area_.left()) / kTileSize;
    const int64_t firstRow = (int64_t(b.top()) - area_.top()) / kTileSize;
    const int64_t lastRow = (int64_t(b.bottom()) - area_.top()) / kTileSize;
    for (int64_t i = std::min<int64_t>(lastRow, int64_t(rows_) - 1); i >= firstRow; --i)
        for (int64_t j = firstColumn; j <= std::min<int64_t>(lastColumn, int64_t(columns_) - 1); ++j)
            out.push_back(&tiles_[size_t(i) * columns_ + size_t(j)]);
    return out;
}

} // namespace kvblit
