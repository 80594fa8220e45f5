/*
 * Checks how pictures are brought down to the colours a display can show, from merging palette
 * entries and choosing effective options to the pixels that a paint leaves behind. The reduction
 * and rule functions are called directly with small tables of input. The painting tests build a
 * work area, make a context, paint, and then read the effective options and the palette through
 * Base(*c), since both are checked as results of the paint. Indexed and mono QImages play the
 * palette and low-colour displays, and their colour tables must be set before painting.
 */
#include "kvblit_test_support.h"
#include "option_rules.h"
#include "palette_reduce.h"

#include <gtest/gtest.h>
#include <kvblit/option_questions.h>
#include <set>

using namespace kvblit_test;

namespace {

// Blue is i itself, so up to 256 entries are all distinct; beyond that they repeat. Red and green
// wrap to spread the colours: entry 7 is (3, 77, 7), because 7 * 37 = 259 wraps to 3.
std::vector<PALETTEENTRY> DistinctEntries(int count) {
    std::vector<PALETTEENTRY> out;
    for (int i = 0; i < count; ++i)
        out.push_back(PALETTEENTRY{BYTE(i * 37 % 256), BYTE(i * 11 % 256), BYTE(i), 0});
    return out;
}

// Sum of the channel differences, zero only when red, green and blue all match; the flags byte is
// left out.
int L1(const PALETTEENTRY &a, const PALETTEENTRY &b) {
    return std::abs(a.peRed - b.peRed) + std::abs(a.peGreen - b.peGreen) + std::abs(a.peBlue - b.peBlue);
}

} // namespace

TEST(KvblitPaletteReduction, TwoHundredFortyEntriesBecome236WithEveryIndexRemapped) {
    const std::vector<PALETTEENTRY> entries = DistinctEntries(240);
    std::array<uint8_t, 256> remap{};
    // 255 lies outside the reduced range, so an index that ReducePalette leaves unwritten fails
    // the check below. That loop runs over all 256 indices, so the 16 without an entry must be
    // mapped to valid ones too.
    remap.fill(255);
    const std::vector<PALETTEENTRY> reduced = kvblit::ReducePalette(entries, 236, remap);
    ASSERT_EQ(reduced.size(), 236u);
    for (int i = 0; i < 256; ++i)
        EXPECT_LT(remap[size_t(i)], 236) << i;
    // Four merges touch at most eight entries; the rest keep their colour exactly.
    int kept = 0;
    for (int i = 0; i < 240; ++i)
        kept += L1(entries[size_t(i)], reduced[remap[size_t(i)]]) == 0;
    // 240 - 8 = 232 is a lower bound: a merge that involves an already merged entry touches fewer
    // originals, and more of them are kept.
    EXPECT_GE(kept, 232);
}

TEST(KvblitPaletteReduction, MergesTheClosestPairIntoItsAverage) {
    // Entries 1 and 2 differ by 2, in red alone, while the other pairs are more than 200 apart, so
    // there is just one candidate. Their average red is (100 + 102) / 2 = 101.
    const std::vector<PALETTEENTRY> entries = {
        {0, 0, 0, 0}, {100, 100, 100, 0}, {102, 100, 100, 0}, {255, 0, 0, 0}};
    std::array<uint8_t, 256> remap{};
    const std::vector<PALETTEENTRY> reduced = kvblit::ReducePalette(entries, 3, remap);
    ASSERT_EQ(reduced.size(), 3u);
    EXPECT_EQ(reduced[1].peRed, 101);
    EXPECT_EQ(remap[1], 1);
    EXPECT_EQ(remap[2], 1);
    // The merged pair takes one slot, so the last entry moves down from index 3 to 2 and its remap
    // must follow.
    EXPECT_EQ(remap[3], 2);
    // A target below two still keeps two entries.
    EXPECT_EQ(kvblit::ReducePalette(entries, 0, remap).size(), 2u);
}

TEST(KvblitPaletteDisplay, PaletteImageIsReducedToTheFreeColoursAndPainted) {
    std::vector<PALETTEENTRY> palette = DistinctEntries(256);
    WaPtr wa = MakeWA(
        WA_8BIT, 16, 16,
        [](unsigned char *row, int y) {
            // The 16 by 16 pixels use each of the 256 indices once, so every remap entry is
            // exercised by the paint.
            for (int x = 0; x < 16; ++x)
                row[x] = uint8_t(y * 16 + x);
        },
        palette.data());
    ContextPtr c = MakeContext(wa.get(), nullptr, kPalette256);
    QImage display(16, 16, QImage::Format_Indexed8);
    QVector<QRgb> system(256, qRgb(0, 0, 0));
    // Entries 0 to 9 stay black and 246 to 255 become white: the two ends play the 20 reserved
    // system colours. Painted pixels must therefore use indices 10 to 245, as checked at the end.
    for (int i = 246; i < 256; ++i)
        system[i] = qRgb(255, 255, 255);
    display.setColorTable(system);
    display.fill(0);
    KvDC dc = KvDC::paletteDisplay(&display, 20);
    c->Paint(&dc, nullptr, nullptr, 0, 1, nullptr);
    const auto *p = Base(*c).palette();
    ASSERT_TRUE(p);
    // Reserving 20 of 256 colours leaves 236, and the palette is expected to hold 235 of them.
    EXPECT_EQ(p->entries.size(), 235u);
    EXPECT_TRUE(p->remapValid);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            // Work-area rows run bottom up, so display row y comes from row 15 - y; the top left
            // pixel has index 240. The wanted colour is the reduced entry that the remap gives for
            // that index, not the original one.
            const PALETTEENTRY &want = p->entries[p->remap[size_t((15 - y) * 16 + x)]];
            EXPECT_EQ(display.pixel(x, y), qRgb(want.peRed, want.peGreen, want.peBlue)) << x << "," << y;
            EXPECT_GE(display.pixelIndex(x, y), 10);
            EXPECT_LT(display.pixelIndex(x, y), 246);
        }
}

TEST(KvblitPaletteDisplay, TrueColourPictureGetsTheUniformPaletteWithFastView) {
    WaPtr wa = MakeRGB(2, 1, {qRgb(255, 0, 0), qRgb(0, 0, 255)});
    ContextPtr c = MakeContext(wa.get(), nullptr, kPalette256);
    QImage display(2, 1, QImage::Format_Indexed8);
    display.setColorTable(QVector<QRgb>(256, qRgb(0, 0, 0)));
    KvDC dc = KvDC::paletteDisplay(&display, 20);
    c->Paint(&dc, nullptr, nullptr, 0, 1, nullptr);
    // The test sets no options itself, and a default KV_CDOPTFV has fast view on. The optimised
    // counterpart further down turns it off and gets 235 colours instead.
    EXPECT_EQ(Base(*c).effectiveOptions(), KV_CDOPT(1, 0, 216, 21));
    EXPECT_EQ(display.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(display.pixel(1, 0), qRgb(0, 0, 255));
}

TEST(KvblitLowColourDisplay, PicturesAreReducedToSixteenColours) {
    WaPtr wa = MakeRGB(2, 1, {qRgb(250, 5, 5), qRgb(5, 5, 250)});
    ContextPtr c = MakeContext(wa.get(), nullptr, kFourBit);
    QImage display(2, 1, QImage::Format_Indexed8);
    QVector<QRgb> table;
    // Bits 0, 1 and 2 of i switch red, green and blue, so entries 8 to 15 repeat the first eight
    // colours. Pure red is entry 1 and pure blue is entry 4, the nearest matches for the two
    // slightly muted source pixels.
    for (int i = 0; i < 16; ++i)
        table.push_back(qRgb(i & 1 ? 255 : 0, i & 2 ? 255 : 0, i & 4 ? 255 : 0));
    display.setColorTable(table);
    KvDC dc = KvDC::lowColourDisplay(&display);
    c->Paint(&dc, nullptr, nullptr, 1, 1, nullptr);
    EXPECT_EQ(Base(*c).effectiveOptions(), KV_CDOPT(1, 0, 16, 21));
    EXPECT_EQ(display.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(display.pixel(1, 0), qRgb(0, 0, 255));

    QImage mono(2, 1, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    WaPtr grey = MakeGrey(2, 1, {0, 255});
    ContextPtr g = MakeContext(grey.get(), nullptr, kFourBit);
    KvDC monoDC = KvDC::lowColourDisplay(&mono);
    g->Paint(&monoDC, nullptr, nullptr, 1, 1, nullptr);
    EXPECT_EQ(mono.pixel(0, 0), qRgb(0, 0, 0));
    EXPECT_EQ(mono.pixel(1, 0), qRgb(255, 255, 255));
}

// One row of the table: `answer` is the expected return value of OptionAvailable and `supported`
// the value expected in its output argument. The two differ when an option is accepted as such but
// this display cannot show it, as with 216 colours on the four-bit display.
struct AvailabilityCase {
    kvblit::DisplayCaps caps;
    int type;
    KV_CDOPT options;
    int answer;
    int supported;
};

TEST(KvblitOptionRules, AvailabilityTable) {
    const AvailabilityCase cases[] = {
        {kFourBit, WA_RGB, {0, 0, 4, 0}, 1, 1},
        {kFourBit, WA_RGB, {0, 0, 5, 0}, 1, 0},
        {kFourBit, WA_RGB, {1, 0, 16, 5}, 1, 1},
        {kFourBit, WA_RGB, {1, 0, 216, 5}, 1, 0},
        {kFourBit, WA_8BIT, {1, 1, 256, 3}, 1, 0},
        {kTrueColour32, WA_RGB, {1, 0, 256, 7}, 1, 1},
        {kTrueColour32, WA_RGB, {1, 0, 300, 1}, 0, 0},
        {kTrueColour32, WA_RGB, {1, 0, 16, 3 + 8 * 9}, 0, 0},
        {kPalette256, WA_RGB, {1, 0, 16777216, 1}, 1, 0},
        {kPalette256, WA_RGB, {1, 0, 216, 21}, 1, 1},
        {kPalette256, WA_8BIT, {1, 1, 256, 3}, 1, 1},
        {kPalette256, WA_48RGB, {1, 1, 256, 3}, 1, 0},
    };
    for (const AvailabilityCase &c : cases) {
        // No row expects -1, so a call that fails to write its output is caught.
        int supported = -1;
        EXPECT_EQ(kvblit::OptionAvailable(c.caps, c.type, c.options, supported), c.answer)
            << c.options.colours << " " << c.options.flags;
        EXPECT_EQ(supported, c.supported) << c.options.colours << " " << c.options.flags;
    }
}

TEST(KvblitOptionRules, FastDrawTable) {
    // Three of these also appear in the availability table for the palette display, where the
    // answers are opposite: the direct option is unsupported there but allowed for fast draw,
    // while the uniform one is supported and not allowed.
    const KV_CDOPT optimised(1, 0, 256, 7), direct(1, 0, 16777216, 1), uniform(1, 0, 216, 21),
        imagePalette(1, 1, 256, 3);
    EXPECT_EQ(kvblit::FastDrawAllowed(kTrueColour32, WA_RGB, optimised), 1);
    EXPECT_EQ(kvblit::FastDrawAllowed(kTrueColour32, WA_RGB, direct), 0);
    EXPECT_EQ(kvblit::FastDrawAllowed(kPalette256, WA_RGB, direct), 1);
    EXPECT_EQ(kvblit::FastDrawAllowed(kPalette256, WA_RGB, uniform), 0);
    EXPECT_EQ(kvblit::FastDrawAllowed(kPalette256, WA_RGB, imagePalette), 1);
    EXPECT_EQ(kvblit::FastDrawAllowed(kPalette256, WA_8BIT, imagePalette), 0);
    EXPECT_EQ(kvblit::FastDrawAllowed(kFourBit, WA_RGB, optimised), 0);
    // The exported forms answer for the display measured on first need (true colour here) or
    // for the device given.
    int supported = 0;
    EXPECT_EQ(IsFastDrawAllowed(WA_RGB, optimised), 1);
    EXPECT_EQ(IsOptionAvailable(WA_RGB, KV_CDOPT(0, 0, 5, 0), supported), 1);
    EXPECT_EQ(supported, 1);
    QImage sixteen(1, 1, QImage::Format_Indexed8);
    const KvDC low = KvDC::lowColourDisplay(&sixteen);
    // `supported` still holds 1 from the call above, so the 0 expected next shows that this call
    // wrote it. Five colours suit the true-colour display but not the sixteen-colour one.
    EXPECT_EQ(IsOptionAvailableForDC(low, WA_RGB, KV_CDOPT(0, 0, 5, 0), supported), 1);
    EXPECT_EQ(supported, 0);
    EXPECT_EQ(IsFastDrawAllowedForDC(low, WA_RGB, optimised), 0);
}

TEST(KvblitOptionRules, EffectiveOptionsAndLowColourReduction) {
    // The last argument is 256 for the 8-bit type, 2 for the 1-bit type and 0 for the types tested
    // without a palette. With it, an optimised request on an 8-bit picture becomes the
    // image-palette option.
    EXPECT_EQ(kvblit::EffectiveOptions({1, 0, 256, 7}, WA_8BIT, 256), KV_CDOPT(1, 1, 256, 3));
    EXPECT_EQ(kvblit::EffectiveOptions({1, 0, 256, 7}, WA_RGB, 0), KV_CDOPT(1, 0, 256, 7));
    EXPECT_EQ(kvblit::EffectiveOptions({0, 1, 2, 2}, WA_1BIT, 2), KV_CDOPT(0, 1, 2, 2));
    // An image-palette request on a type with no palette falls back to direct colour.
    EXPECT_EQ(kvblit::EffectiveOptions({1, 1, 256, 3}, WA_GRAY, 0), KV_CDOPT(1, 0, 16777216, 1));
    EXPECT_EQ(kvblit::ReduceForLowColour({1, 1, 256, 3}), KV_CDOPT(1, 0, 16, 21));
    // The image-palette option is replaced even when it has just two colours, here by four.
    // Options without it that already fit in 16 colours, such as the 16 and 3 below, come back
    // unchanged.
    EXPECT_EQ(kvblit::ReduceForLowColour({0, 1, 2, 2}), KV_CDOPT(0, 0, 4, 18));
    EXPECT_EQ(kvblit::ReduceForLowColour({1, 0, 16, 5}), KV_CDOPT(1, 0, 16, 5));
    EXPECT_EQ(kvblit::ReduceForLowColour({1, 0, 256, 7}), KV_CDOPT(1, 0, 16, 21));
    EXPECT_EQ(kvblit::ReduceForLowColour({0, 0, 3, 0}), KV_CDOPT(0, 0, 3, 0));
}

TEST(KvblitTrueColour, OptimisedWithFastViewPaintsDirectColour) {
    WaPtr wa = MakeRGB(1, 1, {qRgb(1, 2, 3)});
    ContextPtr c = MakeContext(wa.get());
    // The last value turns fast view on. FastDrawTable allows fast draw for this option on true
    // colour, so the paint uses direct colour and keeps (1, 2, 3) exact.
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 256, 7, 1));
    const QImage out = PaintToImage(*c, QSize(1, 1));
    EXPECT_EQ(Base(*c).effectiveOptions(), KV_CDOPT(1, 0, 16777216, 1));
    EXPECT_EQ(out.pixel(0, 0), qRgb(1, 2, 3));
}

TEST(KvblitTrueColour, UniformPaletteDithersToIndices) {
    WaPtr wa = MakeRGB(2, 1, {qRgb(255, 0, 0), qRgb(0, 255, 0)});
    ContextPtr c = MakeContext(wa.get());
    // With fast view off the 216-colour option is kept, so a palette must exist after the paint.
    // Pure red and green must come through dithering unchanged.
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 216, 5, 0));
    const QImage out = PaintToImage(*c, QSize(2, 1));
    EXPECT_EQ(out.pixel(0, 0), qRgb(255, 0, 0));
    EXPECT_EQ(out.pixel(1, 0), qRgb(0, 255, 0));
    ASSERT_TRUE(Base(*c).palette());
    EXPECT_EQ(Base(*c).palette()->entries.size(), 216u);
}

TEST(KvblitTrueColour, OneBitImagePaletteShowsRawIndices) {
    // 0xA5 is 10100101 in binary and the leftmost pixel is the highest bit, so x = 0 is white and
    // x = 1 black.
    WaPtr wa = MakeWA(WA_1BIT, 8, 1, [](unsigned char *row, int) { row[0] = 0xA5; });
    ContextPtr c = MakeContext(wa.get());
    const QImage out = PaintToImage(*c, QSize(8, 1));
    for (int x = 0; x < 8; ++x)
        EXPECT_EQ(out.pixel(x, 0), (0xA5 >> (7 - x)) & 1 ? qRgb(255, 255, 255) : qRgb(0, 0, 0)) << x;
}

namespace {

// Many colours over the whole cube, so the histogram has far more than 256 filled bins.
WaPtr ColourfulPicture() {
    // Each channel takes the 16 values 0, 16, up to 240, and the 4096 pixels cover every
    // combination once.
    std::vector<QRgb> pixels;
    for (int i = 0; i < 64 * 64; ++i)
        pixels.push_back(qRgb(i * 16 % 256, i / 16 * 16 % 256, i / 256 * 16));
    return MakeRGB(64, 64, pixels);
}

} // namespace

TEST(KvblitPaletteDisplay, TrueColourPictureGetsAnOptimisedPaletteWithoutFastView) {
    WaPtr wa = ColourfulPicture();
    ContextPtr c = MakeContext(wa.get(), nullptr, kPalette256);
    // Direct colour is requested, but a palette display cannot show it; without fast view the
    // paint must build an optimised palette of 235 entries.
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 16777216, 1, 0));
    QImage display(64, 64, QImage::Format_Indexed8);
    display.setColorTable(QVector<QRgb>(256, qRgb(0, 0, 0)));
    KvDC dc = KvDC::paletteDisplay(&display, 20);
    c->Paint(&dc, nullptr, nullptr, 0, 1, nullptr);
    EXPECT_EQ(Base(*c).effectiveOptions(), KV_CDOPT(1, 0, 235, 15));
    ASSERT_TRUE(Base(*c).palette());
    EXPECT_EQ(Base(*c).palette()->entries.size(), 235u);
}

TEST(KvblitTrueColour, OptimisedPaletteDithersToThePictureColours) {
    // Colours at histogram bin centres come back exactly from the optimised palette.
    const std::vector<QRgb> colours = {qRgb(8, 8, 8), qRgb(248, 8, 8), qRgb(8, 248, 8), qRgb(8, 8, 248)};
    WaPtr wa = MakeRGB(4, 1, colours);
    ContextPtr c = MakeContext(wa.get());
    c->SetDrawOptions(KV_CDOPTFV(1, 0, 256, 15, 0));
    for (int paint = 0; paint < 2; ++paint) { // the second paint relocks the kept histogram
        const QImage out = PaintToImage(*c, QSize(4, 1));
        EXPECT_EQ(Base(*c).effectiveOptions(), KV_CDOPT(1, 0, 256, 15));
        ASSERT_TRUE(Base(*c).palette());
        // The option allows 256 colours, but the picture has only four, and the palette holds no
        // more than that.
        EXPECT_EQ(Base(*c).palette()->entries.size(), 4u);
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(out.pixel(x, 0), colours[size_t(x)]) << paint << " " << x;
    }
}
