/*
 * Paints tabs over a tiled skin bitmap, and leaves the work to Qt when the bar is not owner-drawn,
 * the graphical look is off or the bitmap is null.
 */
#include <lacewyn/input/stitch_settings_sheet.h>

#include <lacewyn/dialogkit/skin.h>

#include <QPainter>

#include <array>

namespace lacewyn {

CPaletteTab::CPaletteTab(bool ownerDrawn, QWidget *parent) : QTabBar(parent), ownerDrawn_(ownerDrawn) {
    setExpanding(false);
    setDrawBase(false);
}

void CPaletteTab::paintEvent(QPaintEvent *event) {
    const QPixmap tile = ownerDrawn_ && GraphicalLook() ? LoadSkin(kTabBitmap) : QPixmap();
    if (tile.isNull()) {
        QTabBar::paintEvent(event);
        return;
    }
    // Copies mirrored left to right in odd columns and upside down in odd rows.
    const QImage plain = tile.toImage();
    // Indexed by two bits: bit 0 for an odd column, bit 1 for an odd row. Column 3 in row 2 gives
    // 1, mirrored left to right; column 1 in row 1 gives 3, mirrored both ways. Neighbouring tiles
    // therefore meet at matching edges.
    const std::array<QPixmap, 4> copies{
        QPixmap::fromImage(plain), QPixmap::fromImage(plain.mirrored(true, false)),
        QPixmap::fromImage(plain.mirrored(false, true)), QPixmap::fromImage(plain.mirrored(true, true))};
    QPainter painter(this);
    for (int index = 0; index < count(); ++index) {
        const QRect area = tabRect(index);
        painter.save();
        // The last tiles can reach past the tab, so the clip keeps them off its neighbours until
        // restore lifts it.
        painter.setClipRect(area);
        for (int row = 0; area.top() + row * tile.height() <= area.bottom(); ++row)
            for (int column = 0; area.left() + column * tile.width() <= area.right(); ++column)
                painter.drawPixmap(area.left() + column * tile.width(), area.top() + row * tile.height(),
                                   copies[(column & 1) | ((row & 1) << 1)]);
        const bool raised = index == currentIndex() || (hasFocus() && index == currentIndex());
        const QString text = tabText(index).left(256);
        painter.setPen(Qt::white);
        painter.drawText(area.translated(1, 1), Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic,
                         text);
        // The black text covers a white copy set off by one pixel. On the current tab it moves by
        // two, so the white shows on its other side.
        painter.setPen(Qt::black);
        painter.drawText(raised ? area.translated(2, 2) : area,
                         Qt::AlignCenter | Qt::TextSingleLine | Qt::TextShowMnemonic, text);
        painter.restore();
    }
}

} // namespace lacewyn
