#pragma once
// Level tables of the picture adjustments and their masked application.
#include <array>
#include <cstdint>

#include <kvwa/kvwa.h>

#include "lacewyn/picture/selection_shape.h"

namespace lacewyn {

using ChannelTable = std::array<uint8_t, 256>;

struct ChannelTables {
    ChannelTable blue;
    ChannelTable green;
    ChannelTable red;
};

inline ChannelTables SameForAllChannels(const ChannelTable &table) {
    return {table, table, table};
}

// Each input level plus `delta`, clamped to 0..255.
ChannelTable BrightnessTable(int delta);
// The S-shaped contrast curve of strength steps × 0.8 (negative steps flatten).
ChannelTable ContrastStepTable(int steps);
// A straight line through (128, 127) of slope b × x + 1. A negative slope would turn the picture
// into its negative, so the slope stops at 0 (a flat 127).
ChannelTable StraightContrastTable(int b, double x);
// Clamps a level to 0..255 before truncating it toward zero.
uint8_t ClampLevel(double value);

// A 24-bit copy of the picture that shares its bands, with the tables applied to every pixel the
// selection covers (null: the whole picture). Null when the picture is null or a work area cannot
// be made. Pictures of another type are converted to 24-bit colour first.
OwnedWorkArea ApplyChannelTables(const KvWA2000::WA *picture, const SelectionShape *selection,
                                 const ChannelTables &tables);

} // namespace lacewyn
