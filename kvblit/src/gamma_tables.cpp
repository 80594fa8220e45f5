/*
 * Builds the lookup table that applies a gamma power curve to one 8-bit channel.
 */
#include "gamma_tables.h"

#include <algorithm>
#include <cmath>

namespace kvblit {

GammaTable MakeGammaTable(int hundredths) {
    GammaTable table;
    const double exponent = std::max(hundredths, 1) / 100.0;
    for (int i = 0; i < 256; ++i) {
        // Adding 0.5 makes int() round: at 200, entry 128 computes 64.75 and stores 64. At 100 the
        // entries are exactly i.
        const double v = hundredths == 100 ? i : 255.0 * std::pow(i / 255.0, exponent) + 0.5;
        table[size_t(i)] = uint8_t(std::clamp(int(v), 0, 255));
    }
    return table;
}

} // namespace kvblit
