#pragma once
// Integer conversions between RGB and the hue models HSV and HLS. The hue circle has 1536 steps,
// 256 per sixth: red 0, yellow 256, green 512, cyan 768, blue 1024, magenta 1280. Saturation runs
// 0..256. The 8-bit members are what the picture tools, the chart conversion and the colour
// controls use; the 16-bit and real-number members complete the family.
#include <cstdint>

namespace lacewyn {

enum class HueModel { Hsv = 0, Hls = 1 };

// Channels are read as 16-bit values.
void RgbToHsv(int r, int g, int b, int *hue, int *sat, int *value);
// Channels are read as 32-bit unsigned values.
void RgbToHls(int r, int g, int b, int *hue, int *sat, int *light);
// The channel equal to the value comes back exactly; the other two are multiples of 4. A hue
// above 1536 (or below 0) writes nothing, so callers initialise the outputs.
void HsvToRgb(int hue, int sat, int value, uint16_t *r, uint16_t *g, uint16_t *b);
// Results are clamped to 0..255.
void HlsToRgb(int hue, int sat, int light, int *r, int *g, int *b);
int HlsHueLevel(int hue, int m1, int m2);

// Picks HSV when the largest channel is above 200, else HLS, and remembers the choice for
// HsvOrHlsToRgb. The remembered model is process-wide: another call in between changes it.
void RgbToHsvOrHls(int r, int g, int b, int *hue, int *sat, int *third);
void HsvOrHlsToRgb(int hue, int sat, int third, int *r, int *g, int *b);

// The same pair with the model carried by the caller instead of the process-wide flag.
struct HueTriple {
    int hue = 0;
    int sat = 0;
    int third = 0;
    HueModel model = HueModel::Hsv;
};
HueTriple RgbToHueTriple(int r, int g, int b);
void HueTripleToRgb(const HueTriple &triple, int *r, int *g, int *b);
HueModel CurrentHueModel();

// Family members over wider channels and real numbers.
void RgbToHsvWide(uint32_t r, uint32_t g, uint32_t b, int *hue, int *sat, int *value);
void HsvToRgbFull(int hue, int sat, int value, int *r, int *g, int *b);
// 16-bit channels; the hue circle has 0x60000 steps.
void RgbToHls16(int r, int g, int b, int *hue, int *sat, int *light);
void HlsToRgb16(int hue, int sat, int light, int *r, int *g, int *b);
int HlsHueLevel16(int hue, int m1, int m2);
// Channels 0..255; hue comes out as degrees × 255, saturation and lightness × 255.
void RgbToHlsReal(int r, int g, int b, int *hue, int *sat, int *light);
void HlsToRgbReal(int hue, int sat, int light, int *r, int *g, int *b);

} // namespace lacewyn
