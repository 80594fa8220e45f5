#pragma once
// Template dialog units on the kit's font: the platform's conversion measured with KitFont.
#include <platform/gdi/dialog_units.h>

namespace lacewyn {

class DialogUnits : public platform::DialogUnits {
public:
    // face: the template's font face ("MS Shell Dlg" and "Small Fonts" map to the GUI face).
    explicit DialogUnits(const QString &face = {}, int tenths = 80);
};

} // namespace lacewyn
