// FilterRun against the per-pixel reference: every filter, pixel type, channel mode, kernel size
// and a selection on every edge; then the values the filters are known by.
#include "filter_model.h"

#include <gtest/gtest.h>

namespace linflt::testing {
namespace {

// Each code here becomes a test of its own, so a filter missing from this list is not compared
// with the reference.
constexpr int32_t kAllCodes[] = {kAveraging, kHandDrawing, kScatter,        kFacetted, kMosaic,
                                 kEmboss,    kGraham,      kOutlining,      kMinimum,  kMaximum,
                                 kMedian,    kSharpening,  kHeavySharpening};

// The type is a code and no bit depth: 8 and 32 are grey with 8 and 16 bits, 16 and 64 have three
// channels of 8 and 16 bits.
struct TypeMode {
    int type;
    int32_t mode;
};
// Every one of the thirteen variants, and a grey picture in the Red mode (filtered as grey).
constexpr TypeMode kVariants[] = {{8, 0},  {8, 1},  {32, 0}, {64, 0}, {64, 1}, {64, 2},
                                  {64, 3}, {64, 4}, {64, 5}, {64, 6}, {16, 0}, {16, 1},
                                  {16, 2}, {16, 3}, {16, 4}, {16, 5}, {16, 6}, {16, 9}};

struct Kernel {
    int width, height;
};
// 2 x 2 and 4 x 3 have no middle column, so they show how half a size is rounded; 4 x 3 and 7 x 5
// would show a swap of width and height.
constexpr Kernel kKernels[] = {{1, 1}, {2, 2}, {3, 3}, {4, 3}, {7, 5}};

// Larger than the largest kernel, so the inner selection meets no border: for its columns 7 to 10,
// a window 7 wide reaches columns 4 to 13 of 0 to 22.
constexpr int kWidth = 23, kHeight = 17;
// Whole picture, and selections on the left, right, top and bottom edges and inside.
constexpr OutputRect kRects[] = {{0, 0, kWidth, kHeight}, {0, 4, 6, 5}, {kWidth - 5, 3, 5, 6}, {5, 0, 7, 3},
                                 {4, kHeight - 2, 9, 2},  {7, 6, 4, 4}};

class ModelTest : public ::testing::TestWithParam<int32_t> {};

TEST_P(ModelTest, EqualsTheReferenceForEveryVariantKernelAndEdge) {
    const int32_t code = GetParam();
    for (const TypeMode &variant : kVariants) {
        // The seed depends on filter and type alone, so a failure repeats with the same pixels,
        // and all modes of one type work on the same picture.
        const Picture picture =
            RandomPicture(variant.type, kWidth, kHeight, static_cast<uint32_t>(code * 100 + variant.type));
        for (const Kernel &kernel : kKernels) {
            for (const OutputRect &rect : kRects) {
                FilterSettings settings;
                settings.code = code;
                settings.width = kernel.width;
                settings.height = kernel.height;
                settings.mode = variant.mode;
                // At 35 degrees neither cosine nor sine is zero, and the background has three
                // different bytes, so a lost direction or swapped channels change the result.
                settings.angle = 35;
                settings.background = 0x30A050;
                // Read before the run: a scatter run moves the sequence on, and the reference must
                // begin with the number the run began with.
                const uint32_t seed = ScatterSeed();
                const std::vector<uint64_t> got = RunFilter(settings, picture, rect);
                ASSERT_EQ(got, ReferenceFilter(settings, picture, rect, seed))
                    << "type " << variant.type << " mode " << variant.mode << " kernel " << kernel.width
                    << "x" << kernel.height << " rect " << rect.x0 << "," << rect.y0 << " " << rect.width
                    << "x" << rect.height;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(AllFilters, ModelTest, ::testing::ValuesIn(kAllCodes));

// Max and Min over an x-ramp give the window's right and left columns, clamped to the picture:
// the pin of the window geometry.
TEST(WindowGeometry, RampsGiveTheWindowEdges) {
    // The values are the column numbers 0 to 39, so a result names the column it came from.
    // Columns are constant, so the height must not matter.
    constexpr int kRampWidth = 40;
    std::vector<int32_t> ramp;
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < kRampWidth; ++x)
            ramp.push_back(x);
    const Picture picture = GreyPicture(8, kRampWidth, 9, ramp);
    for (int size : {1, 2, 3, 4, 7}) {
        for (int height : {1, 2, 3, 4, 7}) {
            for (const OutputRect rect :
                 {OutputRect{0, 0, kRampWidth, 9}, OutputRect{30, 2, 10, 3}, OutputRect{0, 7, 5, 2}}) {
                FilterSettings settings;
                settings.width = size;
                settings.height = height;
                settings.code = kMaximum;
                const std::vector<uint64_t> max = RunFilter(settings, picture, rect);
                settings.code = kMinimum;
                const std::vector<uint64_t> min = RunFilter(settings, picture, rect);
                for (size_t k = 0; k < max.size(); ++k) {
                    // Results come row by row. In the selection that starts at x 30 and is 10
                    // wide, k = 12 is the third pixel of the second row, x = 32.
                    const int x = rect.x0 + static_cast<int>(k) % rect.width;
                    // Size 4 reaches two columns left and one right: at x = 20 the maximum is 20 +
                    // 3 - 2 = 21 and the minimum 18. At x = 39 column 40 is clamped to 39.
                    EXPECT_EQ(max[k] & 0xFF,
                              static_cast<uint64_t>(std::min(x + size - 1 - size / 2, kRampWidth - 1)))
                        << size << "x" << height << " x " << x;
                    EXPECT_EQ(min[k] & 0xFF, static_cast<uint64_t>(std::max(x - size / 2, 0)))
                        << size << "x" << height << " x " << x;
                }
            }
        }
    }
}

// Even heights: the window's centre row is row y, as for odd heights (Max over a y-ramp).
TEST(WindowGeometry, EvenHeightsCentreOnTheRow) {
    std::vector<int32_t> ramp;
    for (int y = 0; y < 12; ++y)
        for (int x = 0; x < 3; ++x)
            ramp.push_back(y * 10);
    const Picture picture = GreyPicture(8, 3, 12, ramp);
    for (int height : {2, 4, 6}) {
        FilterSettings settings;
        settings.code = kMaximum;
        settings.width = 1;
        settings.height = height;
        const std::vector<uint64_t> max = RunFilter(settings, picture, {1, 0, 1, 12});
        // Height 4 covers rows y - 2 to y + 1, so row 5 gives 60, and row 11 stays at 110. Height
        // 2 covers y - 1 and y.
        for (int y = 0; y < 12; ++y)
            EXPECT_EQ(max[static_cast<size_t>(y)] & 0xFF,
                      static_cast<uint64_t>(std::min(y + height - 1 - height / 2, 11) * 10))
                << "height " << height << " row " << y;
    }
}

// The centre value of a 3 x 3 (or w x h) grey window with the given values.
uint64_t CentreOf(int32_t code, int type, int width, int height, const std::vector<int32_t> &values) {
    FilterSettings settings;
    settings.code = code;
    settings.width = width;
    settings.height = height;
    const Picture picture = GreyPicture(type, width, height, values);
    // Picks the pixel whose window is exactly the picture, so nothing is clamped. For width 3 that
    // is column 1; for width 2 it is also column 1, as an even window reaches one further to the
    // left.
    const std::vector<uint64_t> out =
        RunFilter(settings, picture, {width - 1 - (width - 1) / 2, height - 1 - (height - 1) / 2, 1, 1});
    // A failed run gives all ones, which no expected value equals. The mask fits the two grey
    // types, 8 and 32.
    return out.empty() ? ~uint64_t{0} : out[0] & (type == 8 ? 0xFF : 0xFFFF);
}

struct NamedValue {
    const char *name;
    int32_t code;
    int type, width, height;
    std::vector<int32_t> window;
    uint64_t expected;
};

TEST(NamedValues, FiltersGiveTheirKnownValues) {
    // Worked values: 255 / 9 gives 28. The median of nine is the fourth smallest and of four the
    // second; at 16 bits it falls to a multiple of 256, so 1000 gives 768. Graham averages 70s
    // around 100 to 660 / 9 = 73 but keeps 100 among 60s. Sharpening adds the lead of 20 once
    // (140), heavy sharpening three times (180); the dark point's 0 - 200 comes back as 200.
    const NamedValue cases[] = {
        {"averaging one bright pixel", kAveraging, 8, 3, 3, {0, 0, 0, 0, 255, 0, 0, 0, 0}, 28},
        {"hand drawing 100..200 centre 150",
         kHandDrawing,
         8,
         3,
         3,
         {100, 200, 120, 130, 150, 140, 160, 170, 180},
         170},
        {"hand drawing 16-bit full range",
         kHandDrawing,
         32,
         3,
         3,
         {0, 65535, 0, 0, 65535, 0, 0, 0, 0},
         65535},
        {"hand drawing flat black", kHandDrawing, 8, 3, 3, {0, 0, 0, 0, 0, 0, 0, 0, 0}, 255},
        {"outlining centre the minimum", kOutlining, 8, 3, 3, {9, 9, 9, 9, 3, 9, 9, 9, 9}, 0},
        {"median 1..9", kMedian, 8, 3, 3, {1, 2, 3, 4, 5, 6, 7, 8, 9}, 4},
        {"median 2 x 2", kMedian, 8, 2, 2, {10, 20, 30, 40}, 20},
        {"median 16-bit 1000", kMedian, 32, 3, 3, std::vector<int32_t>(9, 1000), 768},
        {"median 1 x 1 keeps the pixel", kMedian, 8, 1, 1, {77}, 77},
        {"graham zeros around 100", kGraham, 8, 3, 3, {0, 0, 0, 0, 100, 0, 0, 0, 0}, 100},
        {"graham 70s around 100", kGraham, 8, 3, 3, {70, 70, 70, 70, 100, 70, 70, 70, 70}, 73},
        {"graham 60s around 100", kGraham, 8, 3, 3, {60, 60, 60, 60, 100, 60, 60, 60, 60}, 100},
        {"sharpening 100s around 120",
         kSharpening,
         8,
         3,
         3,
         {100, 100, 100, 100, 120, 100, 100, 100, 100},
         140},
        {"sharpening a dark point", kSharpening, 8, 3, 3, {200, 200, 200, 200, 0, 200, 200, 200, 200}, 200},
        {"heavy sharpening 100s around 120",
         kHeavySharpening,
         8,
         3,
         3,
         {100, 100, 100, 100, 120, 100, 100, 100, 100},
         180},
    };
    for (const NamedValue &c : cases)
        EXPECT_EQ(CentreOf(c.code, c.type, c.width, c.height, c.window), c.expected) << c.name;
}

TEST(NamedValues, Median48BitCompositeUsesBinsOf64) {
    Picture picture{64, 3, 3, std::vector<uint8_t>(3 * 3 * 6)};
    // The picture is flat, so only the rounding to bins can change a value. Elements go in as
    // blue, green, red, while the packed result has red lowest.
    for (int i = 0; i < 9; ++i)
        picture.SetElements(i % 3, i / 3, {500, 2000, 1000});
    FilterSettings settings;
    settings.code = kMedian;
    const std::vector<uint64_t> out = RunFilter(settings, picture, {1, 1, 1, 1});
    ASSERT_EQ(out.size(), 1u);
    // 1000 / 64 is 15 whole bins, and 15 x 64 = 960; likewise 2000 gives 31 x 64 = 1984 and 500
    // gives 7 x 64 = 448.
    EXPECT_EQ(out[0] & 0xFFFF, 960u);        // red
    EXPECT_EQ(out[0] >> 16 & 0xFFFF, 1984u); // green
    EXPECT_EQ(out[0] >> 32 & 0xFFFF, 448u);  // blue
}

TEST(NamedValues, EmbossAnglesAndRounding) {
    struct Angle {
        int32_t degrees, cosine, sine;
    };
    // The scale is 4096 for 1. The small errors belong to the expected result: exact functions
    // would give 0 at 90 degrees, and 360 would equal 0, so replacing the calculation with them
    // fails here.
    for (const Angle &a : {Angle{0, 4096, 0}, Angle{45, 2897, 2895}, Angle{90, 3, 4095}, Angle{180, -4095, 6},
                           Angle{270, -9, -4095}, Angle{360, 4095, -13}}) {
        int32_t c, s;
        EmbossCosSin(a.degrees, &c, &s);
        EXPECT_EQ(c, a.cosine) << a.degrees;
        EXPECT_EQ(s, a.sine) << a.degrees;
    }
    // Angle 0 follows D - U: +100 and -1 around a grey background of 128.
    struct Relief {
        int32_t up, down, expected;
    };
    for (const Relief &r : {Relief{0, 100, 228}, Relief{1, 0, 127}, Relief{50, 50, 128}}) {
        FilterSettings settings;
        settings.code = kEmboss;
        settings.background = 0x808080;
        const Picture picture = GreyPicture(8, 3, 3, {r.up, r.up, r.up, 9, 9, 9, r.down, r.down, r.down});
        const std::vector<uint64_t> out = RunFilter(settings, picture, {1, 1, 1, 1});
        EXPECT_EQ(out.at(0) & 0xFF, static_cast<uint64_t>(r.expected)) << r.up << " " << r.down;
    }
}

TEST(NamedValues, HsvBackConversionWraps) {
    uint32_t r1, g1, b1, r2, g2, b2;
    // Hue goes round in 240 steps at 8 bits, so 250 is 10; at 16 bits the round is 240 x 256 =
    // 61440, so 62000 is 560.
    HSVToRGB8(250, 200, 180, &r1, &g1, &b1);
    HSVToRGB8(10, 200, 180, &r2, &g2, &b2);
    EXPECT_EQ(std::tie(r1, g1, b1), std::tie(r2, g2, b2));
    HSVToRGB16(62000, 50000, 40000, &r1, &g1, &b1);
    HSVToRGB16(560, 50000, 40000, &r2, &g2, &b2);
    EXPECT_EQ(std::tie(r1, g1, b1), std::tie(r2, g2, b2));
    // Grey keeps its value; pure red comes back.
    HSVToRGB8(0, 0, 77, &r1, &g1, &b1);
    EXPECT_EQ(std::tie(r1, g1, b1), std::make_tuple(77u, 77u, 77u));
    HSVToRGB8(0, 255, 255, &r1, &g1, &b1);
    EXPECT_EQ(std::tie(r1, g1, b1), std::make_tuple(255u, 0u, 0u));
}

// The Hue mode keeps value and saturation (from the centre) and filters only the hue.
TEST(NamedValues, HueModeKeepsValueAndSaturation) {
    const Picture picture = RandomPicture(16, 9, 9, 7);
    FilterSettings settings;
    settings.code = kMaximum;
    settings.mode = kHue;
    const std::vector<uint64_t> out = RunFilter(settings, picture, {0, 0, 9, 9});
    for (int k = 0; k < 81; ++k) {
        int32_t e[3];
        picture.Elements(k % 9, k / 9, e);
        const uint64_t v = out[static_cast<size_t>(k)];
        // The largest channel is the value of an HSV colour, so it can be compared without
        // converting back. The tolerance of 1 allows for integer rounding on the way to HSV and
        // back.
        const uint32_t top =
            std::max({uint32_t(v & 0xFF), uint32_t(v >> 8 & 0xFF), uint32_t(v >> 16 & 0xFF)});
        EXPECT_NEAR(top, static_cast<uint32_t>(std::max({e[0], e[1], e[2]})), 1) << k;
    }
}

TEST(RunStart, RefusesBadRunsAndHugeKernels) {
    const Picture picture = RandomPicture(8, 5, 5, 1);
    MemoryRows rows(picture);
    std::unique_ptr<FilterRun> run;
    FilterSettings settings;
    EXPECT_EQ(FilterRun::Start(settings, 8, 5, 5, {0, 0, 0, 5}, rows, &run), kRunBadArgument);
    EXPECT_EQ(FilterRun::Start(settings, 4, 5, 5, {0, 0, 5, 5}, rows, &run), kRunBadArgument);
    settings.code = 2; // no filter has it
    EXPECT_EQ(FilterRun::Start(settings, 8, 5, 5, {0, 0, 5, 5}, rows, &run), kRunBadArgument);
    // A valid code again, so that the next refusal can only come from the size.
    settings.code = kMinimum;
    settings.width = INT32_MAX;
    settings.height = INT32_MAX;
    EXPECT_EQ(FilterRun::Start(settings, 8, 5, 5, {0, 0, 5, 5}, rows, &run), kRunOutOfMemory);
    EXPECT_EQ(run, nullptr);
    // Sizes below 1 count as 1.
    settings.width = settings.height = -5;
    // Starts at a value other than 0, so the check below proves that the run wrote its answer.
    int answer = -1;
    EXPECT_EQ(RunFilter(settings, picture, {0, 0, 5, 5}, &answer),
              RunFilter({kMinimum, 1, 1}, picture, {0, 0, 5, 5}));
    EXPECT_EQ(answer, 0);
}

} // namespace
} // namespace linflt::testing
