#include "symbol_texts.h"

#include <QPaintDevice>
#include <QPainter>

#include <cmath>

namespace lacewyn::print {

const QStaticText &SymbolTexts::Prepared(const QString &text) {
    auto found = texts_.find(text);
    if (found == texts_.end()) {
        QStaticText prepared(text);
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font_);
        found = texts_.insert(text, prepared);
    }
    return *found;
}

const SymbolTexts::Stamp &SymbolTexts::StampFor(const QString &text, const QColor &colour, bool opaque) {
    const QString key = text + QChar(opaque ? u'o' : u't') + QString::number(colour.rgb(), 16);
    auto found = stamps_.find(key);
    if (found != stamps_.end())
        return *found;
    const QStaticText &prepared = Prepared(text);
    const QSize size(static_cast<int>(std::ceil(prepared.size().width())) + 2,
                     static_cast<int>(std::ceil(prepared.size().height())) + 2);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(colour);
    painter.drawStaticText(QPointF(1, 1), prepared);
    painter.end();
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);
    return *stamps_.insert(key, Stamp{platform::GdiStamp(std::move(image)), QPointF(-1, -1)});
}

void SymbolTexts::DrawCentred(platform::GdiSurface &surface, const RECT &square, const QString &text,
                              const QColor &colour, bool opaque) {
    QPainter &dc = surface.painter();
    if (text.isEmpty())
        return;
    const QStaticText &prepared = Prepared(text);
    const QSizeF size = prepared.size();
    const QPointF at((square.left + square.right - size.width()) / 2.0,
                     (square.top + square.bottom - size.height()) / 2.0);
    if (dc.device()->devType() == QInternal::Image) {
        // Pictures copy a stamp: far cheaper than laying glyphs out again in every cell.
        const Stamp &stamp = StampFor(text, colour, opaque);
        surface.Stamp(static_cast<int>(std::lround(at.x() + stamp.offset.x())),
                      static_cast<int>(std::lround(at.y() + stamp.offset.y())), stamp.image);
        return;
    }
    if (opaque)
        dc.fillRect(QRectF(at, size).toAlignedRect(), Qt::white);
    dc.setFont(font_);
    dc.setPen(colour);
    dc.drawStaticText(at, prepared);
}

} // namespace lacewyn::print
