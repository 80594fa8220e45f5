/*
 * Draws short texts centred in squares, caching the work per font. A text is laid out once into a
 * table shared by the objects of that font on the same thread. On an image the drawing then goes
 * through a small picture kept per colour and background, while other devices get the laid-out
 * text itself.
 */
#include "symbol_texts.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <deque>
#include <utility>

namespace lacewyn::print {

namespace {

// The tables of the last few fonts: a publish or print job's pages use two or three.
constexpr std::size_t kKeptFonts = 4;

// The list is per thread, so tables need no lock. At four fonts the one added first is dropped,
// even if it was just used; a SymbolTexts that still holds its table keeps it alive through the
// shared pointer.
std::shared_ptr<SymbolTexts::Table> TableFor(const QFont &font) {
    thread_local std::deque<std::pair<QFont, std::shared_ptr<SymbolTexts::Table>>> kept;
    const auto found =
        std::find_if(kept.begin(), kept.end(), [&](const auto &entry) { return entry.first == font; });
    if (found != kept.end())
        return found->second;
    if (kept.size() == kKeptFonts)
        kept.pop_front();
    return kept.emplace_back(font, std::make_shared<SymbolTexts::Table>()).second;
}

} // namespace

SymbolTexts::SymbolTexts(const QFont &font) : font_(font), texts_(TableFor(font)) {}

SymbolTexts::Text &SymbolTexts::Prepared(const QString &text) {
    auto found = texts_->find(text);
    if (found == texts_->end()) {
        QStaticText prepared(text);
        // Without this a symbol such as "<b>" could be taken for markup and vanish.
        prepared.setTextFormat(Qt::PlainText);
        prepared.prepare(QTransform(), font_);
        const QSizeF size = prepared.size();
        found = texts_->insert(text, Text{std::move(prepared), size, {}});
    }
    return *found;
}

const SymbolTexts::Stamp &SymbolTexts::StampFor(Text &text, const QColor &colour, bool opaque) {
    const QRgb rgb = colour.rgb();
    const auto found = std::find_if(text.stamps.begin(), text.stamps.end(),
                                    [&](const Stamp &s) { return s.colour == rgb && s.opaque == opaque; });
    if (found != text.stamps.end())
        return *found;
    // Leaves a one-pixel border for glyph edges that reach outside the measured box: a width of
    // 10.2 gives 11 + 2 = 13. The text is drawn at (1, 1) and the stamp's offset of (-1, -1) takes
    // that shift back.
    const QSize size(static_cast<int>(std::ceil(text.size.width())) + 2,
                     static_cast<int>(std::ceil(text.size.height())) + 2);
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque ? QColor(Qt::white) : QColor(Qt::transparent));
    QPainter painter(&image);
    painter.setFont(font_);
    painter.setPen(colour);
    painter.drawStaticText(QPointF(1, 1), text.prepared);
    painter.end();
    // The white fill has covered every pixel, so the alpha channel carries nothing and can go.
    if (opaque)
        image = image.convertToFormat(QImage::Format_RGB32);
    return text.stamps.emplace_back(
        Stamp{rgb, opaque, platform::GdiStamp(std::move(image)), QPointF(-1, -1)});
}

void SymbolTexts::DrawCentred(platform::GdiSurface &surface, const RECT &square, const QString &text,
                              const QColor &colour, bool opaque) {
    QPainter &dc = surface.painter();
    if (text.isEmpty())
        return;
    Text &prepared = Prepared(text);
    const QSizeF size = prepared.size;
    // The position may be fractional: width 9 in a square from 0 to 20 starts at 5.5. A stamp
    // needs whole pixels, so 5.5 - 1 is rounded to 5 below, while the painter path keeps the
    // fraction.
    const QPointF at((square.left + square.right - size.width()) / 2.0,
                     (square.top + square.bottom - size.height()) / 2.0);
    if (dc.device()->devType() == QInternal::Image) {
        // Pictures copy a stamp: far cheaper than laying glyphs out again in every cell.
        const Stamp &stamp = StampFor(prepared, colour, opaque);
        surface.Stamp(static_cast<int>(std::lround(at.x() + stamp.offset.x())),
                      static_cast<int>(std::lround(at.y() + stamp.offset.y())), stamp.image);
        return;
    }
    if (opaque)
        dc.fillRect(QRectF(at, size).toAlignedRect(), Qt::white);
    dc.setFont(font_);
    dc.setPen(colour);
    dc.drawStaticText(at, prepared.prepared);
}

} // namespace lacewyn::print
