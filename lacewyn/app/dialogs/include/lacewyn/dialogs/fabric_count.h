#pragma once
// Fabric counts are kept as hundredths of stitches per centimetre (552 is 5.52 per cm); the
// dialogs show whole stitches per centimetre (units 0) or per inch (units 1).
#include <optional>

namespace lacewyn {

inline constexpr int kUnitsCentimeters = 0;
inline constexpr int kUnitsInches = 1;

// The shown count of a stored fabric count, or nothing for other units.
std::optional<int> ShownCount(int fabricCount, int units);
// The stored fabric count of a shown count, or nothing for other units.
std::optional<int> StoredCount(int shownCount, int units);

} // namespace lacewyn
