#pragma once
// Lengths in the dialogs' preferred unit ("INTERFACE"/"PREFUNITS"): 0 centimetres, 1 inches,
// 2 stitches, which has no label and no converted length.
#include <QString>

#include <optional>

namespace lacewyn {

inline constexpr int kUnitCentimeters = 0;
inline constexpr int kUnitInches = 1;

[[gnu::visibility("default")]] QString PreferredUnitLabel(int units);
// A length given in centimetres, in the unit; nothing for stitches.
[[gnu::visibility("default")]] std::optional<double> InPreferredUnit(double centimetres, int units);
// count stitches on a fabric of hundredths of stitches per centimetre; nothing for a count of 0.
[[gnu::visibility("default")]] std::optional<double> StitchesToCentimetres(int stitches, int fabricCount);

} // namespace lacewyn
