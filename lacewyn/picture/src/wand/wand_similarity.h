#pragma once
// Which pixels of a row are close to the seed's colour, by pixel type and colour model.
#include <lacewyn/picture/magic_wand.h>

#include <array>
#include <cstdint>

namespace lacewyn::wand {

class Similarity {
public:
    // seed: the components WAPixGetPixel gives (red, green, blue; grey or index first).
    Similarity(int type, const WandParams &params, std::array<int, 3> seed);

    // Whether rows are compared at all (16-bit grey and 48-bit colour never are).
    bool Selects() const { return selects_; }
    bool ByIndex() const { return byIndex_; }
    int SeedIndex() const { return seed_[0]; }
    // 255 for each similar pixel of a grey or 24-bit row, 0 for the rest.
    void Row(const uint8_t *pixels, uint8_t *mask, int width) const;

private:
    bool HuePasses(const uint8_t *bgr) const;

    int type_;
    bool selects_ = false;
    bool byIndex_ = false;
    bool hue_ = false;
    int32_t channels_;
    int tolerance_;
    std::array<int, 3> seed_;
    int seedHue_ = 0, seedSaturation_ = 0, seedValue_ = 0;
    // Per byte value, 1 when it passes; blue, green, red order for colour rows, [0] for grey.
    std::array<std::array<uint8_t, 256>, 3> tables_{};
};

} // namespace lacewyn::wand
