/*
 * Paints floss list cells by hand, taking the swatch colour from the model's floss and the text
 * from the index's display data. The index row must therefore count rows of that same model, with
 * no sorting proxy between.
 */
#include "floss_row_delegate.h"

#include "floss_list_model.h"

#include <lacewyn/colourui/colour_rules.h>

#include <QFontMetrics>
#include <QPainter>

namespace lacewyn {

void FlossRowDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                             const QModelIndex &index) const {
    const CFlossColor *floss = model_.FlossOf(index.row());
    // A row whose floss no longer resolves is left unpainted, text columns included.
    if (floss == nullptr)
        return;
    const QRect cell = option.rect;
    const bool selected = option.state.testFlag(QStyle::State_Selected);
    const QPalette &palette = option.palette;
    // The view reuses one painter for many cells, so pen, brush and font are put back at the end.
    painter->save();
    if (index.column() == kColumnColour) {
        painter->fillRect(cell, Qt::white);
        const QRect swatch = cell.adjusted(2, 2, -2, -2);
        painter->fillRect(swatch, QColor(floss->red, floss->green, floss->blue));
        painter->setPen(QPen(Qt::black, 1));
        painter->setBrush(Qt::NoBrush);
        // A one-pixel outline reaches one pixel beyond the rectangle's size, so a 20-pixel swatch
        // is outlined with a 19-pixel rectangle.
        painter->drawRect(swatch.adjusted(0, 0, -1, -1));
    } else {
        painter->fillRect(cell, selected ? palette.highlight() : palette.base());
        painter->setPen(selected ? palette.highlightedText().color() : palette.text().color());
        const QRect textRect = cell.adjusted(4, 0, 0, 0);
        const QFontMetrics metrics(option.font);
        const QString text =
            ShortenText(index.data().toString(), textRect.width(),
                        [&metrics](const QString &t) { return metrics.horizontalAdvance(t); });
        painter->setFont(option.font);
        painter->drawText(textRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    }
    painter->restore();
}

} // namespace lacewyn
