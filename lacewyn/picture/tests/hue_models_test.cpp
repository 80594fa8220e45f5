/*
 * Checks the integer conversions between RGB and hue triples, in both the HSV and the HLS model,
 * mostly against numbers worked out by hand. Small wrappers turn the out-parameters of the
 * converters into a Triple, which tables of cases and single tests then compare. RgbToHsvOrHls
 * leaves its choice of model in a shared flag that HsvOrHlsToRgb reads back, so those two calls
 * depend on their order; a HueTriple carries its model itself. The last tests cover the wide,
 * 16-bit and floating-point forms, which use other scales.
 */
#include <gtest/gtest.h>

#include "lacewyn/picture/hue_models.h"

namespace lacewyn {

namespace {

// Holds either red, green, blue or hue, saturation and value or lightness, in that order. Nothing
// in the type tells the two uses apart.
struct Triple {
    int a, b, c;
    bool operator==(const Triple &) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it in failure messages, so it has to
// stay in the namespace of Triple.
void PrintTo(const Triple &t, std::ostream *os) {
    *os << "(" << t.a << ", " << t.b << ", " << t.c << ")";
}

Triple Hsv(int r, int g, int b) {
    Triple t{};
    RgbToHsv(r, g, b, &t.a, &t.b, &t.c);
    return t;
}

Triple Hls(int r, int g, int b) {
    Triple t{};
    RgbToHls(r, g, b, &t.a, &t.b, &t.c);
    return t;
}

Triple FromHsv(int hue, int sat, int value) {
    // The 7s are markers: if the converter rejects the hue and writes nothing, they come back
    // unchanged.
    uint16_t r = 7, g = 7, b = 7;
    HsvToRgb(hue, sat, value, &r, &g, &b);
    return {r, g, b};
}

Triple FromHls(int hue, int sat, int light) {
    Triple t{};
    HlsToRgb(hue, sat, light, &t.a, &t.b, &t.c);
    return t;
}

struct RgbCase {
    const char *name;
    Triple rgb;
    Triple hsv;
    Triple hls;
};

// Hue counts 256 steps to a sector and 1536 to the circle, with truncating divisions. For {255, 0,
// 1} the blue term is 254 × 256 / 255 = 254 and the green term 256, so the hue is -2, which wraps
// to 1534. Lightness is (largest + smallest + 1) / 2, which gives 128 for pure red.
const RgbCase kRgbCases[] = {
    {"black", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    {"mid grey", {128, 128, 128}, {0, 0, 128}, {0, 0, 128}},
    {"dark grey", {3, 3, 3}, {0, 0, 3}, {0, 0, 3}},
    {"white", {255, 255, 255}, {0, 0, 255}, {0, 0, 255}},
    {"pure red", {255, 0, 0}, {0, 256, 255}, {0, 256, 128}},
    {"pure green", {0, 255, 0}, {512, 256, 255}, {512, 256, 128}},
    {"pure blue", {0, 0, 255}, {1024, 256, 255}, {1024, 256, 128}},
    // Just short of red on the magenta side wraps to the top of the circle.
    {"red with a little blue", {255, 0, 1}, {1534, 256, 255}, {1534, 256, 128}},
    // Red and green equal: the tie goes to red.
    {"yellow", {255, 255, 0}, {256, 256, 255}, {256, 256, 128}},
    // Red is largest: hue = bc − gc = 256 − 128; HLS lightness 200 is above 128, so the
    // saturation divides by 512 − 400.
    {"pale orange", {250, 200, 150}, {128, 102, 250}, {128, 228, 200}},
};

class RgbToHueModels : public testing::TestWithParam<RgbCase> {};

TEST_P(RgbToHueModels, GivesTheHandComputedTriples) {
    const RgbCase &c = GetParam();
    EXPECT_EQ(Hsv(c.rgb.a, c.rgb.b, c.rgb.c), c.hsv);
    EXPECT_EQ(Hls(c.rgb.a, c.rgb.b, c.rgb.c), c.hls);
}

INSTANTIATE_TEST_SUITE_P(Table, RgbToHueModels, testing::ValuesIn(kRgbCases), [](const auto &info) {
    std::string name = info.param.name;
    // GoogleTest accepts letters, digits and underscores in parameter names, and the names within
    // one suite must differ.
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

struct HsvBackCase {
    const char *name;
    Triple hsv;
    Triple rgb;
};

// In the magenta row, hue 1400 is sector 5 with fraction 120, and a quarter of the value is 60. p
// = 128 × 60 / 256 = 30, times 4 is 120; q = (256 - 60) × 60 / 256 = 45, times 4 is 180.
const HsvBackCase kHsvBackCases[] = {
    {"zero saturation gives the value", {700, 0, 99}, {99, 99, 99}},
    {"full red", {0, 255, 255}, {255, 0, 0}},
    {"hue 1536 reads as 0", {1536, 255, 255}, {255, 0, 0}},
    // Sector 1, fraction 44: q and p come from a quarter of the value, so multiples of 4.
    {"yellow green", {300, 200, 250}, {212, 250, 52}},
    {"blue", {1024, 256, 200}, {0, 0, 200}},
    {"magenta side", {1400, 128, 240}, {240, 120, 180}},
};

class HsvToRgbTable : public testing::TestWithParam<HsvBackCase> {};

TEST_P(HsvToRgbTable, GivesTheHandComputedColour) {
    const HsvBackCase &c = GetParam();
    EXPECT_EQ(FromHsv(c.hsv.a, c.hsv.b, c.hsv.c), c.rgb);
}

INSTANTIATE_TEST_SUITE_P(Table, HsvToRgbTable, testing::ValuesIn(kHsvBackCases), [](const auto &info) {
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), ' ', '_');
    return name;
});

TEST(HsvToRgb, HueBeyondTheCircleWritesNothing) {
    EXPECT_EQ(FromHsv(1600, 255, 255), (Triple{7, 7, 7}));
    EXPECT_EQ(FromHsv(-1, 255, 255), (Triple{7, 7, 7}));
}

TEST(HsvToRgb, NonMaximumChannelsAreMultiplesOfFour) {
    for (int hue = 0; hue < 1536; hue += 7)
        for (int sat = 1; sat <= 256; sat += 17) {
            // 203 is not a multiple of 4, so the channel that holds the full value can be told
            // from the rounded ones.
            const Triple t = FromHsv(hue, sat, 203);
            for (int channel : {t.a, t.b, t.c})
                EXPECT_TRUE(channel == 203 || channel % 4 == 0) << hue << " " << sat << " " << channel;
        }
}

TEST(HlsToRgb, InvertsPureColours) {
    EXPECT_EQ(FromHls(0, 256, 128), (Triple{255, 0, 0}));
    EXPECT_EQ(FromHls(1024, 256, 128), (Triple{0, 0, 255}));
    // Without saturation the hue plays no part, and a lightness of 300 is limited to 255.
    EXPECT_EQ(FromHls(5, 0, 300), (Triple{255, 255, 255}));
}

// The red channel is the upper level, 50 + 50 × 300 / 256 = 108.
TEST(HlsToRgb, LevelBelowZeroStaysDark) {
    // Saturation 300 at lightness 50 gives m1 = -8: the channels at m1 must read 0, not 255.
    EXPECT_EQ(FromHls(0, 300, 50), (Triple{108, 0, 0}));
}

// With levels 0 and 200 the curve climbs up to hue 256, stays at 200 until 768, falls until 1024
// and then stays at 0. At 896 half of the fall is left: 200 × 128 / 256 = 100.
TEST(HlsHueLevel, FollowsTheFourSegments) {
    EXPECT_EQ(HlsHueLevel(128, 0, 200), 100);
    EXPECT_EQ(HlsHueLevel(600, 0, 200), 200);
    EXPECT_EQ(HlsHueLevel(1200, 0, 200), 0);
    EXPECT_EQ(HlsHueLevel(896, 0, 200), 100);
    EXPECT_EQ(HlsHueLevel(-1408, 0, 200), 100); // wraps upward to 128
}

// The two calls sit on either side of the limit: a largest channel of 201 selects HSV and 200
// still selects HLS.
TEST(HsvOrHls, ModelFollowsTheLargestChannel) {
    Triple t{};
    RgbToHsvOrHls(201, 0, 0, &t.a, &t.b, &t.c);
    EXPECT_EQ(CurrentHueModel(), HueModel::Hsv);
    EXPECT_EQ(t, (Triple{0, 256, 201}));
    RgbToHsvOrHls(200, 200, 200, &t.a, &t.b, &t.c);
    EXPECT_EQ(CurrentHueModel(), HueModel::Hls);
    EXPECT_EQ(t, (Triple{0, 0, 200}));
}

TEST(HsvOrHls, InvertsTheModelOfTheLastConversion) {
    Triple hue{}, rgb{};
    RgbToHsvOrHls(240, 40, 10, &hue.a, &hue.b, &hue.c);
    HsvOrHlsToRgb(hue.a, hue.b, hue.c, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb.a, 240); // the saturation is capped at 255, the value returns exactly
    RgbToHsvOrHls(100, 20, 60, &hue.a, &hue.b, &hue.c);
    HsvOrHlsToRgb(hue.a, hue.b, hue.c, &rgb.a, &rgb.b, &rgb.c);
    // Compared with the direct HLS conversion and not with the input colour, since the integer
    // divisions need not return it exactly.
    EXPECT_EQ(rgb, FromHls(hue.a, hue.b, hue.c));
}

TEST(HueTriple, CarriesItsModelWithoutTheGlobalFlag) {
    const HueTriple hls = RgbToHueTriple(100, 20, 60);
    EXPECT_EQ(hls.model, HueModel::Hls);
    Triple other{};
    RgbToHsvOrHls(255, 0, 0, &other.a, &other.b, &other.c); // flips the flag to HSV
    Triple rgb{};
    // HsvOrHlsToRgb would follow the flipped flag here and read the lightness as a value.
    HueTripleToRgb(hls, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, FromHls(hls.hue, hls.sat, hls.third));
}

TEST(WideMembers, AgreeWithTheEightBitFormsOnEightBitColours) {
    for (const Triple rgb : {Triple{255, 0, 1}, Triple{250, 200, 150}, Triple{10, 200, 30}}) {
        Triple wide{};
        RgbToHsvWide(rgb.a, rgb.b, rgb.c, &wide.a, &wide.b, &wide.c);
        EXPECT_EQ(wide, Hsv(rgb.a, rgb.b, rgb.c));
    }
}

TEST(WideMembers, FullPrecisionHsvKeepsLowBits) {
    Triple rgb{};
    HsvToRgbFull(300, 200, 250, &rgb.a, &rgb.b, &rgb.c);
    // p = 56 × 250 / 256, q = (256 − 34) × 250 / 256: no rounding to multiples of 4.
    EXPECT_EQ(rgb, (Triple{216, 250, 54}));
    // Hue 1600 lies past the circle and nothing is written, so rgb still holds the previous
    // answer. Wrapped to 64 it would have made red the largest channel.
    HsvToRgbFull(1600, 200, 250, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, (Triple{216, 250, 54}));
}

TEST(WideMembers, SixteenBitHlsFollowsItsOwnDivisors) {
    Triple hls{}, rgb{};
    // Lightness 32768 takes the second form: 65535 × 65536 / 65537 = 65534.
    RgbToHls16(65535, 0, 0, &hls.a, &hls.b, &hls.c);
    EXPECT_EQ(hls, (Triple{0, 65534, 32768}));
    // m2 = 32768 + 65534 − 32767 = 65535 and m1 = 1.
    HlsToRgb16(hls.a, hls.b, hls.c, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, (Triple{65535, 1, 1}));
    RgbToHls16(0, 0, 65535, &hls.a, &hls.b, &hls.c);
    // A sector is 0x10000 steps wide in this form, and blue starts the fifth one, as 1024 does at
    // 256 steps.
    EXPECT_EQ(hls.a, 0x40000);
    // Halfway up the first segment. The product 65536 × 0x8000 is 2^31, one more than a signed
    // 32-bit integer can hold, yet the exact half must come back.
    EXPECT_EQ(HlsHueLevel16(0x8000, 0, 65536), 32768);
    EXPECT_EQ(HlsHueLevel16(-0x60000 + 0x20000, 5, 9), 9);
}

TEST(RealMembers, RoundTripAColour) {
    Triple hls{}, rgb{};
    RgbToHlsReal(255, 0, 0, &hls.a, &hls.b, &hls.c);
    EXPECT_EQ(hls, (Triple{0, 255, 127}));
    RgbToHlsReal(0, 0, 255, &hls.a, &hls.b, &hls.c);
    // The hue is in degrees times 255, and saturation and lightness run to 255.
    EXPECT_EQ(hls.a, 240 * 255);
    HlsToRgbReal(hls.a, hls.b, hls.c, &rgb.a, &rgb.b, &rgb.c);
    EXPECT_EQ(rgb, (Triple{0, 0, 254})); // lightness 127/255 truncates on the way back
}

} // namespace

} // namespace lacewyn
