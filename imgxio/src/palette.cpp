/*
 * Decides whether a palette is really colour, plain grey or a grey ramp, and converts between
 * separate colour planes and four-byte entries. ClassifyPalette sets the flags, and
 * SettlePalettePlanes then rewrites the planes to agree with them. The planes lie one after
 * another, kPlaneSize bytes apart.
 */
#include "palette.h"

namespace imgxio {

// Both ramps spread 0 to 255 over n steps and differ only in rounding: for i = 2, n = 8 the exact
// 72.86 gives 72 here and 73 in RampRounded. The n > 1 test avoids dividing by zero.
uint8_t RampTruncated(int i, int n) {
    return n > 1 ? static_cast<uint8_t>(255 * i / (n - 1)) : 0;
}
uint8_t RampRounded(int i, int n) {
    return n > 1 ? static_cast<uint8_t>((255 * i + (n - 1) / 2) / (n - 1)) : 0;
}

void ClassifyPalette(int bits, const uint8_t *planes, PaletteFlags &flags) {
    if (!flags.palette)
        return;
    flags.inverted = false;
    const uint8_t *red = planes;
    const uint8_t *green = planes + kPlaneSize;
    const uint8_t *blue = planes + 2 * kPlaneSize;
    if (bits == 1) {
        flags.colour = flags.palette = false;
        // Two entries need no palette, only their order: a second entry darker than the first
        // means inverted.
        flags.inverted = red[1] < red[0];
        return;
    }
    if (bits == 24) {
        flags.colour = true;
        flags.palette = false;
        return;
    }
    if (bits < 1 || bits > 8)
        return;
    int n = 1 << bits;
    // A colour claim holds only if some entry has unequal planes; otherwise the palette goes on to
    // the grey tests.
    if (flags.colour) {
        flags.colour = false;
        for (int j = 0; j < n; ++j)
            if (red[j] != green[j] || red[j] != blue[j]) {
                flags.colour = true;
                return;
            }
    }
    flags.palette = false;
    bool ramp = true, invertedRamp = true;
    for (int j = 0; j < n; ++j) {
        // Only the top bits must equal the index, so small deviations pass: at 4 bits, entry 3 may
        // be anything from 48 to 63.
        ramp = ramp && (red[j] >> (8 - bits)) == j;
        invertedRamp = invertedRamp && ((255 - red[j]) >> (8 - bits)) == j;
    }
    if (ramp)
        return;
    if (invertedRamp) {
        flags.inverted = true;
        return;
    }
    flags.palette = true;
}

void SettlePalettePlanes(int bits, uint8_t *planes, const PaletteFlags &flags) {
    if (bits < 1 || bits > 8)
        return;
    int n = 1 << bits;
    // Without a palette the entries become an exact ramp, so near misses accepted above are evened
    // out. A grey palette keeps its red values and copies them to the other planes.
    if (!flags.palette) {
        for (int i = 0; i < n; ++i) {
            uint8_t v = RampTruncated(i, n);
            if (flags.inverted)
                v = static_cast<uint8_t>(255 - v);
            planes[i] = planes[kPlaneSize + i] = planes[2 * kPlaneSize + i] = v;
        }
    } else if (!flags.colour) {
        for (int i = 0; i < n; ++i)
            planes[kPlaneSize + i] = planes[2 * kPlaneSize + i] = planes[i];
    }
}

void PlanesToEntries(const uint8_t *planes, int count, uint8_t *entries) {
    for (int i = 0; i < count; ++i) {
        entries[4 * i] = planes[i];
        entries[4 * i + 1] = planes[kPlaneSize + i];
        entries[4 * i + 2] = planes[2 * kPlaneSize + i];
        entries[4 * i + 3] = 0;
    }
}

void EntriesToPlanes(const uint8_t *entries, int count, uint8_t *planes) {
    for (int i = 0; i < count; ++i) {
        planes[i] = entries[4 * i];
        planes[kPlaneSize + i] = entries[4 * i + 1];
        planes[2 * kPlaneSize + i] = entries[4 * i + 2];
    }
}

} // namespace imgxio
