#pragma once
// Which pixels of a row are close to the seed colour: one kernel per pixel type and colour
// model, tested per channel with the wand's tolerance.
#include <array>
#include <cstdint>

namespace kvapi::selection {

// The wand's style record (kind 3), four 32-bit fields.
struct WandStyle {
    int32_t contiguous;
    int32_t tolerance;
    int32_t model; // 1 HSV, anything else RGB
    int32_t channels;
};

enum WandChannel : int32_t {
    kWandRed = 1,
    kWandGreen = 2,
    kWandBlue = 4,
    kWandHue = 8,
    kWandSaturation = 16,
    kWandValue = 32,
};

class WandSimilarity {
public:
    // seed: the seed pixel's components as WAPixGetPixel gives them (red, green, blue; grey in
    // the first).
    WandSimilarity(int type, const WandStyle &style, const std::array<int, 3> &seed);

    // Writes 255 for each similar pixel of a row of width pixels, 0 for the rest.
    void Row(const uint8_t *pixels, uint8_t *mask, int width) const;
    // The same test for one pixel's components (red, green, blue or grey first).
    bool Similar(const std::array<int, 3> &pixel) const;

private:
    bool ChannelsPass(const std::array<int, 3> &pixel) const;
    bool HsvPasses(const std::array<int, 3> &pixel) const;
    void TableRow(const uint8_t *pixels, uint8_t *mask, int width) const;

    int type_;
    bool hsv_;
    int32_t channels_;
    int64_t limit_; // t for 8-bit components, t * 256 for 16-bit
    std::array<int, 3> seed_;
    int seedHue_ = 0;
    int seedSaturation_ = 0;
    int seedValue_ = 0;
    // Per 8-bit component value: 0xFF when it passes; blue, green, red for 24-bit RGB, [0] grey.
    std::array<std::array<uint8_t, 256>, 3> tables_{};
};

} // namespace kvapi::selection
