#pragma once
// Template dialog units to pixels, measured on the 8-point default GUI face as the system
// measures a dialog's font: a horizontal unit is a quarter of the average character width, a
// vertical unit an eighth of the character height.
#include <QRect>
#include <QString>

namespace lacewyn {

class DialogUnits {
public:
    // face: the template's font face ("MS Shell Dlg" and "Small Fonts" map to the GUI face).
    explicit DialogUnits(const QString &face = {}, int tenths = 80);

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

} // namespace lacewyn
