#pragma once
// Symbol texts laid out once per page and font, drawn centred in squares: a chart page draws
// the same few symbols tens of thousands of times.
#include <platform/win32/records.h>

#include <QFont>
#include <QHash>
#include <QStaticText>

class QPainter;

namespace lacewyn::print {

class SymbolTexts {
public:
    explicit SymbolTexts(const QFont &font) : font_(font) {}
    const QFont &Font() const { return font_; }
    // opaque: the text's box is filled white first, as an opaque background draws it.
    void DrawCentred(QPainter &dc, const RECT &square, const QString &text, bool opaque);

private:
    QFont font_;
    QHash<QString, QStaticText> texts_;
};

} // namespace lacewyn::print
