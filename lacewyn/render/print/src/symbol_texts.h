#pragma once
// Symbol texts drawn centred in squares: a chart page draws the same few symbols tens of
// thousands of times. Each is laid out once per page and font; on pictures each is also drawn
// once into a stamp that every cell then copies.
#include <platform/gdi/gdi_surface.h>
#include <platform/win32/records.h>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>

class QPainter;

namespace lacewyn::print {

class SymbolTexts {
public:
    explicit SymbolTexts(const QFont &font) : font_(font) {}
    const QFont &Font() const { return font_; }
    // opaque: the text's box is white, as an opaque background draws it.
    void DrawCentred(platform::GdiSurface &surface, const RECT &square, const QString &text,
                     const QColor &colour, bool opaque);

private:
    struct Stamp {
        platform::GdiStamp image;
        QPointF offset; // from the text's top-left corner
    };
    const QStaticText &Prepared(const QString &text);
    const Stamp &StampFor(const QString &text, const QColor &colour, bool opaque);

    QFont font_;
    QHash<QString, QStaticText> texts_;
    QHash<QString, Stamp> stamps_;
};

} // namespace lacewyn::print
