#pragma once
// Template dialog units to pixels, measured on a dialog's font as the system measures it: a
// horizontal unit is a quarter of the average character width, a vertical unit an eighth of the
// character height.
#include <QFont>
#include <QRect>
#include <QString>

namespace platform {

// The template face as a family: empty, "MS Shell Dlg", "Small Fonts" and "MS Sans Serif" are
// the default GUI face.
QString TemplateFontFace(const QString &face);
// The template's font, its point size in tenths, on the primary screen.
QFont TemplateFont(const QString &face, int tenths);

class DialogUnits {
public:
    explicit DialogUnits(const QFont &font);

    int BaseX() const { return baseX_; }
    int BaseY() const { return baseY_; }
    int X(int units) const;
    int Y(int units) const;
    // A template rectangle (x, y, width, height in units); both corners are converted, as the
    // system converts a dialog rectangle.
    QRect Rect(int x, int y, int width, int height) const;
    QSize Size(int width, int height) const;

private:
    int baseX_;
    int baseY_;
};

} // namespace platform
