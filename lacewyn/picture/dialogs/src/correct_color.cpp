/*
 * Recolours rows and palette entries on their way to the screen, in up to two stages: a table
 * lookup per channel, then an optional pass through hue, saturation and value. The tables come
 * either ready-made through SetTables or from BuildTables, which also decides whether the second
 * stage runs. The setters for brightness, contrast, saturation and gamma only store their inputs,
 * so BuildTables must be called after them.
 */
#include "lacewyn/picture/dialogs/correct_color.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include <lacewyn/picture/hue_models.h>

namespace lacewyn {

namespace {

ChannelTable IdentityTable() {
    return BrightnessTable(0);
}

// table[i] = 255 × (i / 255)^exponent, rounded and clamped; the identity for exponent 1.
ChannelTable GammaTable(double exponent) {
    ChannelTable table = IdentityTable();
    if (exponent == 1.0)
        return table;
    for (int i = 0; i < 256; ++i)
        table[i] = ClampLevel(255.0 * std::pow(i / 255.0, exponent) + 0.5);
    return table;
}

} // namespace

CCorrectColor::CCorrectColor() : tables_(SameForAllChannels(IdentityTable())), valueTable_(IdentityTable()) {
    std::iota(hueMap_.begin(), hueMap_.end(), 0);
}

void CCorrectColor::Correct(uint8_t &red, uint8_t &green, uint8_t &blue) const {
    int hue = 0, sat = 0, value = 0;
    RgbToHsv(red, green, blue, &hue, &sat, &value);
    // The clamps keep the table indexes in range whatever the conversion returns.
    hue = hueMap_[std::clamp(hue, 0, kHueSteps - 1)];
    sat = std::clamp(sat + saturation_, 0, 255);
    value = valueTable_[std::clamp(value, 0, 255)];
    uint16_t r = red, g = green, b = blue;
    HsvToRgb(hue, sat, value, &r, &g, &b);
    red = uint8_t(std::min<int>(r, 255));
    green = uint8_t(std::min<int>(g, 255));
    blue = uint8_t(std::min<int>(b, 255));
}

void CCorrectColor::CorrectRow(BYTE *row, int bitsPerPixel, long count) {
    if (bitsPerPixel < 8)
        return;
    if (bitsPerPixel == 8) {
        for (long i = 0; i < count; ++i)
            row[i] = tables_.red[row[i]];
        return;
    }
    for (long i = 0; i < count; ++i, row += 3) {
        row[0] = tables_.blue[row[0]];
        row[1] = tables_.green[row[1]];
        row[2] = tables_.red[row[2]];
        // The row is stored blue first while Correct takes red first, hence the reversed indexes.
        // It works on levels the channel tables have already changed.
        if (hsvMode_)
            Correct(row[2], row[1], row[0]);
    }
}

void CCorrectColor::SetPaletteGamma(PALETTEENTRY *entries, int count) {
    for (int i = 0; i < count; ++i) {
        PALETTEENTRY &e = entries[i];
        e.peRed = tables_.red[e.peRed];
        e.peGreen = tables_.green[e.peGreen];
        e.peBlue = tables_.blue[e.peBlue];
        if (hsvMode_)
            Correct(e.peRed, e.peGreen, e.peBlue);
    }
}

void CCorrectColor::BuildTables() {
    if (std::any_of(gamma_.begin(), gamma_.end(), [](int g) { return g != 0; })) {
        hsvMode_ = false;
        // ChannelTables is filled blue, green, red, the reverse of gamma_. A gamma of 50 gives
        // exponent 0.5, which lifts level 64 to 128; a gamma of 0 gives the identity.
        tables_ = {GammaTable((100 - gamma_[2]) / 100.0), GammaTable((100 - gamma_[1]) / 100.0),
                   GammaTable((100 - gamma_[0]) / 100.0)};
        return;
    }
    tables_ = SameForAllChannels(BrightnessTable(brightness_));
    hsvMode_ = contrast_ != 100 || saturation_ != 0;
    // The value table may keep old entries here, which does no harm because it is read only in HSV
    // mode.
    if (!hsvMode_)
        return;
    std::iota(hueMap_.begin(), hueMap_.end(), 0);
    // Contrast stretches values around 127, which stays put. At 200 percent, 100 becomes 127 - 54
    // = 73, and 200 becomes 273, clamped to 255.
    for (int k = 0; k < 256; ++k)
        valueTable_[k] = ClampLevel(127.0 - std::trunc((127.0 - k) * contrast_ / 100.0));
}

} // namespace lacewyn
