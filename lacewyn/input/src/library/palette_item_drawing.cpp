/*
 * Paints one library item's picture into the box the caller gives, either by scaling a stored
 * bitmap or by redrawing back stitches as lines under a scaled painter.
 */
#include <lacewyn/input/library/palette_item.h>

#include <lacewyn/render/thumbnails/thumbnail_box.h>

#include <platform/gdi/painter_state.h>

#include <QPainter>

namespace lacewyn {

void CPaletteItem::DrawPicture(QPainter &painter, const QRect &box) const {
    const QSize fitted = DibSize();
    if (fitted.isEmpty())
        return;
    const RECT rows{0, 0, fitted.width(), fitted.height()};
    const QImage image = ThumbnailImage(dib.Bytes().subspan(kDibHeaderBytes), rows);
    // Only the box width sets the scale, so the picture keeps its proportions: a box half of
    // kLibraryThumbWidth wide halves both sides. The result is then centred in the box.
    const QSize shown = fitted * box.width() / kLibraryThumbWidth;
    const QRect target(box.left() + (box.width() - shown.width()) / 2,
                       box.top() + (box.height() - shown.height()) / 2, shown.width(), shown.height());
    painter.drawImage(target, image);
}

void CPaletteItemBS::DrawPicture(QPainter &painter, const QRect &box) const {
    platform::PainterState state(painter);
    painter.translate(box.topLeft());
    painter.scale(static_cast<double>(box.width()) / kLibraryThumbWidth,
                  static_cast<double>(box.height()) / kLibraryThumbHeight);
    painter.setClipRect(QRect(0, 0, kLibraryThumbWidth, kLibraryThumbHeight));
    for (const auto &stitch : backStitches) {
        // The colour override goes on a copy, so the cached stitch keeps its own floss index.
        CBackStitch line = *stitch;
        line.floss = -1; // black, whatever index a cache file holds
        line.flosses = nullptr;
        line.Draw(painter, 1, 1, 0, 0, 0, 0);
    }
}

} // namespace lacewyn
