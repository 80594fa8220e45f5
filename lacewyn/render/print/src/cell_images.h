#pragma once
// The 16 x 16 stitch pictures of a stitch-pattern page, one image per distinct picture (floss,
// kind and quarter flosses, or the canvas), so that a page, and a PDF, holds each only once.
#include <QHash>
#include <QImage>

#include <cstdint>

namespace lacewyn {
class CLacewyn40Doc;
}

namespace lacewyn::print {

struct GridCell;

class CellImages {
public:
    explicit CellImages(CLacewyn40Doc &doc) : doc_(doc) {}
    // Null for a cell whose flosses the floss list does not hold.
    const QImage *For(const GridCell &cell);

private:
    CLacewyn40Doc &doc_;
    QHash<uint64_t, QImage> images_;
};

// A 16 x 16 picture from a DIB header with its 256-entry palette and bottom-up 8-bit pixels.
QImage ImageFromCellBitmap(const uint8_t *headerAndPalette, const uint8_t *pixels);

} // namespace lacewyn::print
