#pragma once
// Symbol texts drawn centred in squares: a chart page draws the same few symbols tens of
// thousands of times. Each is laid out once per page and font; on pictures each is also drawn
// once per colour into a stamp that every cell then copies. Pages drawn one after another in the
// same fonts share their laid-out texts and stamps.
#include <platform/gdi/gdi_surface.h>
#include <platform/win32/records.h>

#include <QColor>
#include <QFont>
#include <QHash>
#include <QImage>
#include <QStaticText>

#include <memory>
#include <vector>

class QPainter;

namespace lacewyn::print {

class SymbolTexts {
public:
    explicit SymbolTexts(const QFont &font);
    const QFont &Font() const { return font_; }
    // opaque: the text's box is white, as an opaque background draws it.
    void DrawCentred(platform::GdiSurface &surface, const RECT &square, const QString &text,
                     const QColor &colour, bool opaque);

    // One text laid out, its size and its stamps.
    struct Stamp {
        QRgb colour;
        bool opaque;
        platform::GdiStamp image;
        QPointF offset; // from the text's top-left corner
    };
    struct Text {
        QStaticText prepared;
        QSizeF size;
        std::vector<Stamp> stamps; // a page uses one or two colours of each
    };
    using Table = QHash<QString, Text>;

private:
    Text &Prepared(const QString &text);
    const Stamp &StampFor(Text &text, const QColor &colour, bool opaque);

    QFont font_;
    std::shared_ptr<Table> texts_;
};

} // namespace lacewyn::print
