#pragma once
// The colour correction a previewing dialog publishes in the application's colour-correction
// slot: the picture paint and the kit's picture controls pass it to their draw context, so the
// view shows the picture through the tables without changing it.
#include <array>
#include <cstdint>

#include <kvblit/drawcontext.h>
#include <lacewyn/picture/channel_tables.h>

namespace lacewyn {

class CCorrectColor : public KV_CORRECTCOLORS {
public:
    static constexpr int kHueSteps = 1536;

    CCorrectColor();
    // One output row in place: 8-bit rows through the red table, 24-bit pixels (B, G, R) through
    // their channel tables and, in HSV mode, the hue map, saturation offset and value table;
    // rows below 8 bits are left alone.
    void CorrectRow(BYTE *row, int bitsPerPixel, long count) override;
    // The draw context's palette entries, in place, the same way as a pixel.
    void SetPaletteGamma(PALETTEENTRY *entries, int count) override;

    void SetTables(const ChannelTables &tables) { tables_ = tables; }
    const ChannelTables &Tables() const { return tables_; }
    bool HsvMode() const { return hsvMode_; }
    const ChannelTable &ValueTable() const { return valueTable_; }

    // The inputs of BuildTables: gamma per channel in percent (0 = none) wins over the rest.
    void SetBrightness(int offset) { brightness_ = offset; }
    void SetValueContrast(int percent) { contrast_ = percent; }
    void SetSaturation(int offset) { saturation_ = offset; }
    void SetGamma(int red, int green, int blue) { gamma_ = {red, green, blue}; }
    // Fills the tables and the HSV mode from brightness, contrast, saturation and gamma.
    void BuildTables();

private:
    void Correct(uint8_t &red, uint8_t &green, uint8_t &blue) const;

    ChannelTables tables_;
    std::array<int, kHueSteps> hueMap_{};
    ChannelTable valueTable_{};
    bool hsvMode_ = false;
    int brightness_ = 0;
    int contrast_ = 100;
    int saturation_ = 0;
    std::array<int, 3> gamma_{}; // red, green, blue
};

} // namespace lacewyn
