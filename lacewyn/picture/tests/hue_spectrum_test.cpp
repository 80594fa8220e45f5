#include <gtest/gtest.h>

#include "lacewyn/picture/hue_spectrum.h"
#include "picture_fixtures.h"

namespace lacewyn {

namespace {

struct Rgb {
    uint32_t r, g, b;
    bool operator==(const Rgb &) const = default;
};

Rgb PixelAt(const KvWA2000::ReadWA &wa, int x, int y) {
    return {SampleAt(wa, x, y, 2), SampleAt(wa, x, y, 1), SampleAt(wa, x, y, 0)};
}

TEST(HueSpectrum, RowsClimbTheHueCircleAndHalvesFadeOutwards) {
    OwnedWorkArea wa(HueSpectrumWA(8, 6));
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_RGB);
    // Row 0 is red. Left half: saturation 255, value x × 512 / 8.
    EXPECT_EQ(PixelAt(*wa, 0, 0), (Rgb{0, 0, 0}));
    EXPECT_EQ(PixelAt(*wa, 2, 0), (Rgb{128, 1, 0}));
    // Right half: value 255, saturation 255 − x′ × 511 / 8; at x′ = 3 that is 64, so
    // p = 192 × 255 / 256 = 191 and t = (256 − 63) × 255 / 256 = 192.
    EXPECT_EQ(PixelAt(*wa, 4, 0), (Rgb{255, 1, 0})); // t = (256 − 254) × 255 / 256
    EXPECT_EQ(PixelAt(*wa, 7, 0), (Rgb{255, 192, 191}));
    // Row 3 has hue 768: cyan.
    EXPECT_EQ(PixelAt(*wa, 4, 3), (Rgb{0, 255, 255}));
}

TEST(HueSpectrum, RefusesAnEmptySize) {
    EXPECT_EQ(HueSpectrumWA(0, 5), nullptr);
}

} // namespace

} // namespace lacewyn
