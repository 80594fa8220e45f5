/*
 * Checks ConvertWADepth, and the palette functions ConversionPalette and OctreePaletteOfWA, on
 * small pictures built in memory. The conversion tests cover sources handed back unchanged, wide
 * samples, dithering to one bit, and fixed, optimised and caller-given palettes. Results are
 * mostly compared by looking up a pixel's index in the result's palette, so the order of the
 * entries matters only where a test states it. Pixels are written blue first while palette entries
 * are red first, which is why the expected values appear in both orders.
 */
#include "depth_test_pictures.h"

#include <lacewyn/document/depth/depth_conversion.h>

#include <kvwa/wa_conv.h>

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace lacewyn {
namespace {

using depthtest::Adopt;
using depthtest::Bgr;
using depthtest::ColourPicture;
using depthtest::IndexAt;
using depthtest::IndicesUsed;
using depthtest::PaletteOfWA;
using KvWA2000::Ptr;
using KvWA2000::WA;

// Compares the three colour components only; the flags byte is ignored.
bool SameDepthEntry(const PALETTEENTRY &a, const PALETTEENTRY &b) {
    return a.peRed == b.peRed && a.peGreen == b.peGreen && a.peBlue == b.peBlue;
}

// Reorders an entry to blue first, so that it can be compared with pixel bytes.
Bgr DepthBgrOf(const PALETTEENTRY &e) {
    return {e.peBlue, e.peGreen, e.peRed};
}

// When the target depth can already hold the source, the same object comes back, even with
// dithering and an optimised palette requested. The caller owns one more reference and has to
// release it like a new result.
TEST(ConvertWADepth, PairsNeedingNoReductionAnswerTheSourceWithOneMoreReference) {
    const std::pair<int, int> pairs[] = {{WA_1BIT, 1}, {WA_1BIT, 4}, {WA_4BIT, 4}, {WA_1BIT, 8},
                                         {WA_4BIT, 8}, {WA_8BIT, 8}, {WA_GRAY, 8}, {WA_RGB, 24}};
    for (const auto &[type, bits] : pairs) {
        const Ptr<WA> source = new WA(type, 5, 3, nullptr, false);
        WA *result = ConvertWADepth(source.get(), bits, true, true, nullptr, nullptr);
        EXPECT_EQ(result, source.get()) << type << " to " << bits;
        // Shared now means that the result holds a second reference; after the Release below only
        // the Ptr holds one.
        EXPECT_TRUE(source->IsShared());
        result->Release();
        EXPECT_FALSE(source->IsShared());
    }
}

// The expected rows come from calling the kvwa row function directly, so the test pins which
// function is used and not its arithmetic.
TEST(ConvertWADepth, WideSamplesTakeKvwasRowConversion) {
    struct WideCase {
        int sourceType;
        int bits;
        int targetType;
        void (*convert)(const void *, int, int, void *);
    };
    const WideCase cases[] = {{WA_16GRAY, 8, WA_GRAY, WA_Conv_16Gray_To_Gray},
                              {WA_48RGB, 24, WA_RGB, WA_Conv_48RGB_To_RGB}};
    for (const WideCase &c : cases) {
        const Ptr<WA> source = new WA(c.sourceType, 7, 3, nullptr, false);
        const auto access = source->GetAccess();
        // Fills whole rows with bytes that differ along the row and from row to row; the cast
        // wraps them at 256.
        for (int y = 0; y < 3; ++y)
            for (int i = 0; i < source->GetBPLine(); ++i)
                access->GetWriteRow(y)[i] = static_cast<uint8_t>(i * 37 + y * 11);
        const Ptr<WA> result = Adopt(ConvertWADepth(source.get(), c.bits, false, false, nullptr, nullptr));
        ASSERT_NE(result.get(), nullptr);
        EXPECT_EQ(result->GetType(), c.targetType);
        std::vector<uint8_t> want(static_cast<size_t>(result->GetBPLine()));
        for (int y = 0; y < 3; ++y) {
            c.convert(access->GetReadRow(y), 0, 7, want.data());
            // Compares 7 bytes for grey and 21 for colour, which is the pixels alone. Any padding
            // at the end of a row is left out.
            EXPECT_EQ(std::memcmp(result->GetReadAccess()->GetReadRow(y), want.data(), 7 * (c.bits / 8)), 0);
        }
    }
    // An 8-bit palette source cannot be turned into 24 bits here, and a null source is accepted;
    // both answer null.
    const Ptr<WA> palette = new WA(WA_8BIT, 2, 2, nullptr, false);
    EXPECT_EQ(ConvertWADepth(palette.get(), 24, false, false, nullptr, nullptr), nullptr);
    EXPECT_EQ(ConvertWADepth(nullptr, 8, false, false, nullptr, nullptr), nullptr);
}

// Grey 128 lies about midway between black and white, so dithering should set about half of the
// 10000 pixels. Without dithering every pixel gets the same index, and the test leaves open which
// one.
TEST(ConvertWADepth, HalfGreyToOneBitSetsHalfTheBitsOnlyWhenDithered) {
    const Ptr<WA> grey = ColourPicture(100, 100, [](int, int) { return Bgr{128, 128, 128}; });
    const Ptr<WA> dithered = Adopt(ConvertWADepth(grey.get(), 1, true, false, nullptr, nullptr));
    ASSERT_NE(dithered.get(), nullptr);
    EXPECT_EQ(dithered->GetType(), WA_1BIT);
    int set = 0;
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            set += IndexAt(*dithered, x, y);
    // The tolerance of 100 is one percent of all pixels, enough for effects at the edges.
    EXPECT_NEAR(set, 5000, 100);
    const Ptr<WA> plain = Adopt(ConvertWADepth(grey.get(), 1, false, false, nullptr, nullptr));
    ASSERT_NE(plain.get(), nullptr);
    EXPECT_EQ(IndicesUsed(*plain).size(), 1u);
}

TEST(ConvertWADepth, FixedPalettesAreTheCubeCornersAndTheColourCube) {
    struct FixedCase {
        int bits;
        int entries;
        int level; // distance between component levels
    };
    for (const FixedCase &c : {FixedCase{4, 8, 255}, FixedCase{8, 216, 51}}) {
        // A distance of 255 gives 2 levels and 2 * 2 * 2 = 8 colours; a distance of 51 gives 6
        // levels and 216 colours.
        const int levels = 255 / c.level + 1;
        // Every palette colour once, in an order of its own (blue fastest).
        const Ptr<WA> source = ColourPicture(c.entries, 1, [&](int x, int) {
            // Reads x as a three-digit number in base levels, with blue as the last digit. With 6
            // levels, x = 43 has the digits 1, 1, 1 and gives 51 in each component.
            return Bgr{uint8_t(x % levels * c.level), uint8_t(x / levels % levels * c.level),
                       uint8_t(x / levels / levels * c.level)};
        });
        const Ptr<WA> result = Adopt(ConvertWADepth(source.get(), c.bits, false, false, nullptr, nullptr));
        ASSERT_NE(result.get(), nullptr);
        const std::vector<PALETTEENTRY> palette = PaletteOfWA(*result);
        ASSERT_EQ(palette.size(), c.bits == 4 ? 16u : 256u);
        for (int i = 0; i < c.entries; ++i) {
            const PALETTEENTRY &e = palette[static_cast<size_t>(i)];
            // The remainders cannot be negative, so a sum of zero means that each component is a
            // multiple of the level distance.
            EXPECT_EQ(e.peRed % c.level + e.peGreen % c.level + e.peBlue % c.level, 0) << i;
        }
        // The entries past the fixed colours, 8 of 16 or 40 of 256, must be black.
        for (size_t i = static_cast<size_t>(c.entries); i < palette.size(); ++i)
            EXPECT_TRUE(SameDepthEntry(palette[i], {0, 0, 0, 0})) << i;
        const auto reader = source->GetReadAccess();
        for (int x = 0; x < c.entries; ++x) {
            const uint8_t *pixel = reader->GetReadRow(0) + 3 * x;
            // Each source colour is itself a palette colour, so it has to come back exactly,
            // wherever its entry stands.
            EXPECT_EQ(DepthBgrOf(palette[static_cast<size_t>(IndexAt(*result, x, 0))]),
                      (Bgr{pixel[0], pixel[1], pixel[2]}))
                << c.bits << " bits, pixel " << x;
        }
    }
}

// Runs all eight combinations of depth, palette kind and dithering; pure red must be reproduced
// exactly in each.
TEST(ConvertWADepth, PureRedEndsAsRedInTheTargetsPalette) {
    const Ptr<WA> red = ColourPicture(9, 4, [](int, int) { return Bgr{0, 0, 255}; });
    for (const int bits : {4, 8})
        for (const bool optimised : {true, false})
            for (const bool dither : {true, false}) {
                const Ptr<WA> result =
                    Adopt(ConvertWADepth(red.get(), bits, dither, optimised, nullptr, nullptr));
                ASSERT_NE(result.get(), nullptr);
                // Looks at the last pixel of the 9 by 4 picture, where any error carried along by
                // dithering would have had time to build up.
                const PALETTEENTRY e = PaletteOfWA(*result)[static_cast<size_t>(IndexAt(*result, 8, 3))];
                EXPECT_TRUE(SameDepthEntry(e, {255, 0, 0, 0})) << bits << optimised << dither;
            }
}

TEST(ConvertWADepth, AFewColoursDitherOnlyToTheirOwnEntries) {
    // Three colours, none black: the padding of a 4-bit octree palette must never be picked.
    const Bgr colours[] = {{200, 40, 40}, {40, 200, 40}, {60, 60, 220}};
    // Runs of three equal pixels, shifted by one colour on each row, so that different colours
    // meet both sideways and downwards.
    const Ptr<WA> source = ColourPicture(30, 20, [&](int x, int y) { return colours[(x / 3 + y) % 3]; });
    for (const int bits : {4, 8}) {
        const Ptr<WA> result = Adopt(ConvertWADepth(source.get(), bits, true, true, nullptr, nullptr));
        ASSERT_NE(result.get(), nullptr);
        const std::set<int> used = IndicesUsed(*result);
        // Exactly three indices may occur. A fourth would mean that dithering picked a padding
        // entry or a mixed colour.
        EXPECT_EQ(used.size(), 3u) << bits;
        const std::vector<PALETTEENTRY> palette = PaletteOfWA(*result);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 30; ++x)
                ASSERT_EQ(DepthBgrOf(palette[static_cast<size_t>(IndexAt(*result, x, y))]),
                          colours[(x / 3 + y) % 3]);
    }
}

TEST(ConvertWADepth, ACallersPaletteIsUsedAsGivenAndSearchedExactly) {
    // The fixed seed gives the same palette on every run, so a failure can be repeated.
    std::mt19937 random(7);
    std::array<PALETTEENTRY, 256> palette{};
    for (size_t i = 0; i < 255; ++i)
        palette[i] = {uint8_t(random()), uint8_t(random()), uint8_t(random()), 0};
    palette[255] = palette[0]; // a duplicate: the lower index wins
    // Every colour of a 5-bit grid.
    const Ptr<WA> grid = ColourPicture(256, 128, [](int x, int y) {
        // c runs from 0 to 32767 and holds 5 bits for each component. Times 8 plus 4 puts each
        // value in the middle of its step: c = 33 gives blue 12, green 12 and red 4.
        const int c = y * 256 + x;
        return Bgr{uint8_t((c & 31) * 8 + 4), uint8_t((c >> 5 & 31) * 8 + 4), uint8_t((c >> 10) * 8 + 4)};
    });
    const Ptr<WA> result = Adopt(ConvertWADepth(grid.get(), 8, false, false, nullptr, palette.data()));
    ASSERT_NE(result.get(), nullptr);
    const std::vector<PALETTEENTRY> stored = PaletteOfWA(*result);
    for (size_t i = 0; i < 256; ++i)
        ASSERT_TRUE(SameDepthEntry(stored[i], palette[i])) << i;
    const auto reader = grid->GetReadAccess();
    for (int y = 0; y < 128; ++y)
        for (int x = 0; x < 256; ++x) {
            const uint8_t *p = reader->GetReadRow(y) + 3 * x;
            // The start value is above the largest possible distance, 3 * 255 * 255 = 195075, so
            // the first entry is always taken.
            int best = 0, bestDistance = 1 << 30;
            for (int i = 0; i < 256; ++i) {
                const PALETTEENTRY &e = palette[static_cast<size_t>(i)];
                const int d = (p[2] - e.peRed) * (p[2] - e.peRed) + (p[1] - e.peGreen) * (p[1] - e.peGreen) +
                              (p[0] - e.peBlue) * (p[0] - e.peBlue);
                // The strict comparison keeps the first of equally near entries, so index 0 wins
                // over its copy at 255. The conversion has to break ties in the same way.
                if (d < bestDistance)
                    bestDistance = d, best = i;
            }
            ASSERT_EQ(IndexAt(*result, x, y), best) << x << "," << y;
        }
}

// Entry 0 is dark and entry 1 is light, so their greys must fall on different sides of the one-bit
// threshold.
TEST(ConvertWADepth, PaletteAndGreySourcesReachOneBitThroughTheirGrey) {
    const std::array<PALETTEENTRY, 16> palette = {{{10, 20, 31, 0}, {250, 240, 230, 0}}};
    const Ptr<WA> source = new WA(WA_4BIT, 4, 1, palette.data(), false);
    // Each byte holds two pixels, the left one in the high half: the four indices are 0, 1, 1, 0.
    source->GetAccess()->GetWriteRow(0)[0] = 0x01;
    source->GetAccess()->GetWriteRow(0)[1] = 0x10;
    const Ptr<WA> result = Adopt(ConvertWADepth(source.get(), 1, false, false, nullptr, nullptr));
    ASSERT_NE(result.get(), nullptr);
    // Dark, light, light, dark becomes the bits 0110, which is 0x60 in the high half. The mask
    // drops the four bits beyond the picture's width.
    EXPECT_EQ(result->GetReadAccess()->GetReadRow(0)[0] & 0xF0, 0x60);
}

TEST(ConversionPalette, AnswersThePaletteTheConversionUses) {
    // These colours are blue first, so {0, 0, 90} is a dark red and appears below as the entry
    // {90, 0, 0}.
    const Ptr<WA> three = ColourPicture(6, 2, [](int x, int) {
        const Bgr colours[] = {{250, 250, 250}, {0, 0, 90}, {20, 200, 20}};
        return colours[x % 3];
    });
    std::array<PALETTEENTRY, 256> palette{};
    HistogramHandle histogram;
    // The return value is the number of entries in use, here the three colours and not the 16 that
    // 4 bits allow.
    EXPECT_EQ(ConversionPalette(three.get(), 4, true, palette, histogram), 3);
    EXPECT_NE(histogram, nullptr);
    // Darkest first.
    EXPECT_TRUE(SameDepthEntry(palette[0], {90, 0, 0, 0}));
    EXPECT_TRUE(SameDepthEntry(palette[1], {20, 200, 20, 0}));
    EXPECT_TRUE(SameDepthEntry(palette[2], {250, 250, 250, 0}));
    // With optimisation off the picture's colours do not matter: 8 bits gives the 216 cube colours
    // and 1 bit gives two entries, the second being white.
    EXPECT_EQ(ConversionPalette(three.get(), 8, false, palette, histogram), 216);
    EXPECT_EQ(ConversionPalette(three.get(), 1, false, palette, histogram), 2);
    EXPECT_TRUE(SameDepthEntry(palette[1], {255, 255, 255, 0}));

    const Ptr<WA> wide = new WA(WA_16GRAY, 2, 2, nullptr, false);
    // A 16-bit grey source gets a ramp of 256 greys in which entry 77 is grey 77. No histogram is
    // needed, so the handle used before must be null afterwards.
    EXPECT_EQ(ConversionPalette(wide.get(), 8, true, palette, histogram), 256);
    EXPECT_EQ(histogram, nullptr);
    EXPECT_TRUE(SameDepthEntry(palette[77], {77, 77, 77, 0}));
    const std::array<PALETTEENTRY, 16> own = {{{1, 2, 3, 0}, {4, 5, 6, 0}}};
    const Ptr<WA> nibbles = new WA(WA_4BIT, 2, 2, own.data(), false);
    // A source with a palette of its own answers that palette, so the count is 16 although 8 bits
    // were asked for.
    EXPECT_EQ(ConversionPalette(nibbles.get(), 8, true, palette, histogram), 16);
    EXPECT_TRUE(SameDepthEntry(palette[1], own[1]));
}

// Calls the octree function directly with room for 16 entries. The order is dark blue, green,
// white, whatever order the pixels come in.
TEST(OctreePaletteOfWA, SortsThreeColoursDarkestFirst) {
    const Ptr<WA> three = ColourPicture(3, 3, [](int x, int y) {
        const Bgr colours[] = {{255, 255, 255}, {10, 0, 0}, {0, 128, 0}};
        return colours[(x + y) % 3];
    });
    KDLOGPALETTE palette;
    // A failed count stops the test here, because the entries read below would not be filled in.
    ASSERT_EQ(OctreePaletteOfWA(three.get(), 16, palette), 3);
    EXPECT_EQ(palette.palVersion, 0x300);
    EXPECT_EQ(palette.palNumEntries, 3);
    EXPECT_TRUE(SameDepthEntry(palette.palPalEntry[0], {0, 0, 10, 0}));
    EXPECT_TRUE(SameDepthEntry(palette.palPalEntry[1], {0, 128, 0, 0}));
    EXPECT_TRUE(SameDepthEntry(palette.palPalEntry[2], {255, 255, 255, 0}));
}

} // namespace
} // namespace lacewyn
