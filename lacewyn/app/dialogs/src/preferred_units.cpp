/*
 * Turns stitch counts into centimetres and centimetres into the chosen unit. A unit other than
 * centimetres or inches gives an empty label and no value.
 */
#include <lacewyn/dialogs/preferred_units.h>

#include <lacewyn/palettes/palette_texts.h>

namespace lacewyn {

QString PreferredUnitLabel(int units) {
    switch (units) {
    case kUnitCentimeters:
        return PaletteText(IDS_CENTIMETERS);
    case kUnitInches:
        return PaletteText(IDS_INCHES);
    default:
        return {};
    }
}

std::optional<double> InPreferredUnit(double centimetres, int units) {
    switch (units) {
    case kUnitCentimeters:
        return centimetres;
    case kUnitInches:
        return centimetres / 2.54;
    default:
        return std::nullopt;
    }
}

// The fabric count works as stitches per 100 cm: 275 stitches at 550 give 50 cm.
std::optional<double> StitchesToCentimetres(int stitches, int fabricCount) {
    if (fabricCount == 0)
        return std::nullopt;
    return stitches * 100.0 / fabricCount;
}

} // namespace lacewyn
