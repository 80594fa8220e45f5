/*
 * Precomputes brightness and contrast curves as 256-entry tables, so that the shared masked pixel
 * loop only has to look up each channel's level.
 */
#include "lacewyn/picture/channel_tables.h"

#include <algorithm>

#include "masked_apply.h"

namespace lacewyn {

uint8_t ClampLevel(double value) {
    return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0));
}

ChannelTable BrightnessTable(int delta) {
    ChannelTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = static_cast<uint8_t>(std::clamp(i + delta, 0, 255));
    return table;
}

ChannelTable ContrastStepTable(int steps) {
    const double c = steps * 0.8;
    ChannelTable table;
    for (int i = 0; i < 256; ++i) {
        // x is the distance from mid-grey, -0.5 to 0.5. One step gives c = 0.8, so level 191 (x =
        // 0.249) becomes 205 and level 64 becomes 48.
        const double x = i / 255.0 - 0.5;
        const double denominator = x > 0 ? x + c : c - x;
        const double v = x * 255.0 * (2 * c + 1) / denominator * 0.5 + 127.0;
        // A zero denominator (no steps at the middle level) leaves the level where it is.
        table[i] = denominator == 0 ? ClampLevel(127.0) : ClampLevel(v);
    }
    return table;
}

ChannelTable StraightContrastTable(int b, double x) {
    // The floor of 0 keeps the curve from inverting; there every level becomes 127. Otherwise
    // levels spread around 128: slope 2 turns 100 into 71.
    const double slope = std::max(b * x + 1.0, 0.0);
    ChannelTable table;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampLevel(i * slope + 127.0 - 256.0 * slope * 0.5);
    return table;
}

OwnedWorkArea ApplyChannelTables(const KvWA2000::WA *picture, const SelectionShape *selection,
                                 const ChannelTables &tables) {
    return ApplyMasked(picture, selection, [&tables](const unsigned char *s, unsigned char *d) {
        d[0] = tables.blue[s[0]];
        d[1] = tables.green[s[1]];
        d[2] = tables.red[s[2]];
    });
}

} // namespace lacewyn
