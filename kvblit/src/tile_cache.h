#pragma once
// Off-screen tiles of 128 x 128 window pixels over the image rectangle, kept between paints.
#include <QImage>
#include <QRect>
#include <vector>

namespace kvblit {

struct Tile {
    QImage bitmap; // null until first used
    QRect rect;
};

class TileCache {
public:
    static constexpr int kTileSize = 128;

    // Lays the tiles over area; the bitmaps are kept unless more tiles are needed than exist.
    void LayOut(const QRect &area);
    // Tiles meeting box, bottom row of tiles first, left to right within a row.
    std::vector<Tile *> TilesMeeting(const QRect &box);
    size_t count() const { return columns_ * rows_; }

private:
    QRect area_;
    size_t columns_ = 0;
    size_t rows_ = 0;
    std::vector<Tile> tiles_;
};

} // namespace kvblit
