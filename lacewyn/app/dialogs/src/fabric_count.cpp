#include <lacewyn/dialogs/fabric_count.h>

namespace lacewyn {

// Per inch the rounding is chosen so that every whole count per inch survives a round trip.
std::optional<int> ShownCount(int fabricCount, int units) {
    if (units == kUnitsCentimeters)
        return fabricCount / 100;
    if (units == kUnitsInches)
        return static_cast<int>((static_cast<long long>(fabricCount) * 254 + 99) / 10000);
    return std::nullopt;
}

std::optional<int> StoredCount(int shownCount, int units) {
    if (units == kUnitsCentimeters)
        return shownCount * 100;
    if (units == kUnitsInches)
        return static_cast<int>((static_cast<long long>(shownCount) * 10000 + 253) / 254);
    return std::nullopt;
}

} // namespace lacewyn
