#include "symbol_texts.h"

#include <QPainter>

namespace lacewyn::print {

void SymbolTexts::DrawCentred(QPainter &dc, const RECT &square, const QString &text, bool opaque) {
    if (text.isEmpty())
        return;
    auto found = texts_.find(text);
    if (found == texts_.end()) {
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font_);
        found = texts_.insert(text, prepared);
    }
    const QSizeF size = found->size();
    const QPointF at((square.left + square.right - size.width()) / 2.0,
                     (square.top + square.bottom - size.height()) / 2.0);
    if (opaque)
        dc.fillRect(QRectF(at, size).toAlignedRect(), Qt::white);
    dc.setFont(font_);
    dc.drawStaticText(at, *found);
}

} // namespace lacewyn::print
