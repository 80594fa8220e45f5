/*
 * Passes the platform's dialog unit conversion a kit font of the given face and size.
 */
#include <lacewyn/dialogkit/dialog_units.h>

#include <lacewyn/dialogkit/skin.h>

namespace lacewyn {

DialogUnits::DialogUnits(const QString &face, int tenths) : platform::DialogUnits(KitFont(tenths, face)) {}

} // namespace lacewyn
