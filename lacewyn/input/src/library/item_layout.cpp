#include <lacewyn/input/library/palette_item.h>

namespace lacewyn {

namespace {

// Around the picture: 6 on every side, and the 20-pixel label band below it.
constexpr int kItemMargin = 6;
constexpr int kLabelBand = 20;
constexpr int kLabelInset = 10;
// The grid's spacing beyond an item: 144 - 127 across, 127 - 117 down.
constexpr int kCellSpareWidth = 17;
constexpr int kCellSpareHeight = 10;
constexpr int kCompactWidth = 300;
constexpr int kCompactLabelLeft = 96;
constexpr int kCompactLabelRight = 286;

} // namespace

// The compact row holds the two-thirds picture, so the label from x 96 clears it.
QSize ItemLayout::BoxSize() const {
    if (smallItems || compact)
        return QSize(kLibraryThumbWidth * 2 / 3, kLibraryThumbHeight * 2 / 3);
    return QSize(kLibraryThumbWidth, kLibraryThumbHeight);
}

QSize ItemLayout::ItemSize() const {
    const QSize box = BoxSize();
    if (compact)
        return QSize(kCompactWidth, box.height() + 2 * kItemMargin);
    return QSize(box.width() + 2 * kItemMargin, box.height() + kLabelBand + 2 * kItemMargin);
}

QSize ItemLayout::CellSize() const {
    const QSize item = ItemSize();
    if (compact)
        return QSize(item.width(), item.height() + kCellSpareHeight);
    return QSize(item.width() + kCellSpareWidth, item.height() + kCellSpareHeight);
}

QRect ItemLayout::PictureRect() const {
    return QRect(QPoint(kItemMargin, kItemMargin), BoxSize());
}

QRect ItemLayout::LabelRect() const {
    const QSize item = ItemSize();
    if (compact)
        return QRect(kCompactLabelLeft, 0, kCompactLabelRight - kCompactLabelLeft, item.height());
    return QRect(kLabelInset, item.height() - kLabelBand, item.width() - 2 * kLabelInset, kLabelBand);
}

} // namespace lacewyn
