/*
 * Draws on a low-colour display through a fixed format palette and 8-bit strips.
 */
#include "device_contexts.h"
#include "option_rules.h"

namespace kvblit {

int KV_VGACONTEXT::PrepareForPaint() {
    KV_CDOPT &o = Effective();
    // This comes before the early return, so the effective options are reduced even when the
    // palette is kept.
    o = ReduceForLowColour(o);
    // A gamma change is not tested, because gamma never enters this palette.
    if (!(Changed(kEverythingInvalid) || Changed(kPaletteInvalid) || !HasPalette()))
        return 0;
    DropPalette();
    // No gamma or correction on this palette: the display cannot show it.
    std::vector<PALETTEENTRY> entries = BuildFormatPalette(o);
    if (!entries.empty()) {
        TranslateThroughProfile(entries);
        KeepPalette(std::move(entries));
    }
    return 5;
}

StripFormat KV_VGACONTEXT::SetupStripFormat(const RECT &) {
    StripFormat format;
    format.bits = 8;
    // Indices beyond the palette's entries show black, as do all of them when no palette could be
    // built.
    format.table.fill(qRgb(0, 0, 0), 256);
    if (const ContextPalette *p = palette())
        for (size_t i = 0; i < p->entries.size() && i < 256; ++i)
            format.table[int(i)] = qRgb(p->entries[i].peRed, p->entries[i].peGreen, p->entries[i].peBlue);
    return format;
}

} // namespace kvblit
