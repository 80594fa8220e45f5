/*
 * Checks pixel conversion between work area types at three levels: the row converters found by
 * type pair, the copy of a rectangle, and the conversion of a whole picture. PixelNine supplies a
 * black row with one known pixel, so a wrong offset reads 0 and fails. Whole-picture conversion to
 * a palette type takes another path, through a hook held in global state, so a test that installs
 * one must remove it again.
 */
#include <lacewyn/picture/depth_conversion_hook.h>
#include <lacewyn/picture/wa_convert.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

// A one-row picture of the type, 12 pixels wide, black but for pixel 9: colour R 30, G 20, B 10
// for the palette and 24-bit types, grey 77 (8-bit) or 0x4D12 (16-bit), and R 0x1E34, G 0x1456,
// B 0x0A78 for 48-bit.
Ptr<WA> PixelNine(int type) {
    PALETTEENTRY palette[256] = {};
    palette[1] = {30, 20, 10, 0};
    Ptr<WA> wa = new WA(type, 12, 1, palette, false);
    uint8_t *row = wa->GetAccess()->GetWriteRow(0);
    // The rest of the row must be 0 so that reading any other pixel gives a visibly wrong answer.
    std::memset(row, 0, wa->GetBPLine());
    const uint8_t wide[6] = {0x78, 0x0A, 0x56, 0x14, 0x34, 0x1E};
    switch (type) {
    case 1:
        row[1] = 0x40; // pixel 9 is bit 6 of byte 1
        break;
    case 2:
        // Type 2 packs two pixels into a byte with the even one in the high half, so pixel 9 is
        // the low half of byte 4 and holds index 1.
        row[4] = 0x01;
        break;
    case 4:
        row[9] = 1;
        break;
    case 8:
        row[9] = 77;
        break;
    case 16:
        // Three bytes per pixel put pixel 9 at byte 27, stored blue, green, red.
        row[27] = 10, row[28] = 20, row[29] = 30;
        break;
    case 32:
        // Two bytes per pixel put it at byte 18, low byte first, which makes 0x4D12.
        row[18] = 0x12, row[19] = 0x4D;
        break;
    default:
        // Six bytes per pixel put it at byte 54, as three words in the order blue, green, red,
        // each with its low byte first.
        std::memcpy(row + 54, wide, 6);
        break;
    }
    return wa;
}

// The destination pixel's samples: one for grey, blue, green and red for colour.
std::vector<unsigned> Samples(const uint8_t *p, int type) {
    auto word = [p](int i) { return unsigned(p[2 * i]) | unsigned(p[2 * i + 1]) << 8; };
    switch (type) {
    case 8:
        return {p[0]};
    case 16:
        return {p[0], p[1], p[2]};
    case 32:
        return {word(0)};
    default:
        return {word(0), word(1), word(2)};
    }
}

// The types to convert from and to, the flag that takes grey from blue alone, and the expected
// samples in the order Samples returns them.
struct ConvertCase {
    int from;
    int to;
    bool blueOnly;
    std::vector<unsigned> samples;
};

// Grey is 30% red, 59% green and 11% blue, cut down to an integer: (900 + 1180 + 110) / 100 = 21.
// For 16-bit grey that byte is widened afterwards, 21 x 256 = 5376, so the lost fraction does not
// return; 48-bit sources keep full precision and give 5685. With blueOnly the blue 10 is used
// directly, as 10 or 2560, while colour destinations ignore the flag.
const ConvertCase kConvertCases[] = {
    // Palette entries (the same for types 1, 2 and 4) and 24-bit pixels.
    {4, 8, false, {21}},
    {4, 8, true, {10}},
    {4, 16, false, {10, 20, 30}},
    {4, 32, false, {21 << 8}},
    {4, 32, true, {2560}},
    {4, 64, false, {2560, 5120, 7680}},
    {1, 8, false, {21}},
    {1, 16, true, {10, 20, 30}},
    {1, 32, true, {2560}},
    {1, 64, false, {2560, 5120, 7680}},
    {2, 8, true, {10}},
    {2, 16, false, {10, 20, 30}},
    {2, 32, false, {5376}},
    {2, 64, true, {2560, 5120, 7680}},
    {16, 8, false, {21}},
    {16, 8, true, {10}},
    {16, 16, false, {10, 20, 30}},
    {16, 32, false, {5376}},
    {16, 32, true, {2560}},
    {16, 64, false, {2560, 5120, 7680}},
    // Grey keeps its value whatever the flag.
    {8, 8, true, {77}},
    {8, 16, true, {77, 77, 77}},
    {8, 32, false, {77 << 8}},
    {8, 64, true, {19712, 19712, 19712}},
    {32, 8, true, {0x4D}},
    {32, 16, false, {77, 77, 77}},
    {32, 32, true, {0x4D12}},
    {32, 64, false, {0x4D12, 0x4D12, 0x4D12}},
    // 48-bit: (30 x 7732 + 59 x 5206 + 11 x 2680) = 568594.
    {64, 8, false, {568594 / 25600}},
    {64, 8, true, {0x0A}},
    {64, 16, true, {10, 20, 30}},
    {64, 32, false, {568594 / 100}},
    {64, 32, true, {0x0A78}},
    {64, 64, false, {0x0A78, 0x1456, 0x1E34}},
};

TEST(RowConverters, EveryPairFromPixelNine) {
    for (const ConvertCase &c : kConvertCases) {
        const Ptr<WA> source = PixelNine(c.from);
        const lacewyn::RowConverter convert = lacewyn::FindRowConverter(c.to, c.from);
        ASSERT_NE(convert, nullptr) << c.from << " to " << c.to;
        // The converter takes the palette it is given (a one-bit work area keeps black and white).
        PALETTEENTRY palette[256] = {};
        palette[1] = {30, 20, 10, 0};
        uint8_t out[6] = {};
        // Converts one pixel starting at source column 9. The output buffer has room for a single
        // pixel of the widest type, six bytes, so a larger count would overrun it.
        convert(out, source->GetReadAccess()->GetReadRow(0), palette, 1, 9, c.blueOnly);
        EXPECT_EQ(Samples(out, c.to), c.samples) << c.from << " to " << c.to << (c.blueOnly ? " blue" : "");
    }
}

TEST(RowConverters, NoneIntoPaletteTypes) {
    for (int to : {1, 2, 4, 5})
        EXPECT_EQ(lacewyn::FindRowConverter(to, 16), nullptr) << to;
}

TEST(CopyWAConvert, PointsBeyondThePictureClampToItsLastPixel) {
    const Ptr<WA> source = PixelNine(16);
    const Ptr<WA> grey = new WA(8, 4, 3, nullptr, false);
    // The copy touches part of the picture, so the rest needs a known value for the checks against
    // 0.
    for (int y = 0; y < 3; ++y)
        std::memset(grey->GetAccess()->GetWriteRow(y), 0, grey->GetBPLine());
    // The destination point (40, 40) is pulled back to (3, 2), the last pixel of the 4 by 3
    // picture, and the 5 by 5 size is cut to what fits. That pixel gets the grey 21 of source
    // pixel 9, and its neighbours stay 0.
    ASSERT_EQ(lacewyn::CopyWAConvert(grey.get(), {40, 40}, source.get(), {9, 0}, 5, 5, false), 1);
    const auto read = grey->GetReadAccess();
    EXPECT_EQ(read->GetReadRow(2)[3], 21);
    EXPECT_EQ(read->GetReadRow(2)[2], 0);
    EXPECT_EQ(read->GetReadRow(1)[3], 0);
}

TEST(CopyWAConvert, RefusesNullAndPaletteDestinations) {
    const Ptr<WA> source = PixelNine(16);
    const Ptr<WA> palette = PixelNine(4);
    EXPECT_EQ(lacewyn::CopyWAConvert(nullptr, {0, 0}, source.get(), {0, 0}, 1, 1, false), 0);
    EXPECT_EQ(lacewyn::CopyWAConvert(palette.get(), {0, 0}, source.get(), {0, 0}, 1, 1, false), 0);
}

TEST(ConvertWAType, RowByRowWithProgressAndStop) {
    const Ptr<WA> source = PixelNine(16);
    int counter = 0, range = 1, cancelled = 0;
    const lacewyn::OwnedWorkArea grey = lacewyn::ConvertWAType(
        8, source.get(), [](int, int) { return 1; }, &counter, &range, &cancelled, false);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->GetType(), 8);
    EXPECT_EQ(grey->GetReadAccess()->GetReadRow(0)[9], 21);
    // The picture has one row, so the counter ends at 1.
    EXPECT_EQ(counter, 1);
    // A callback answering 0 yields no picture and sets cancelled, which lets a caller tell a stop
    // from another failure.
    EXPECT_FALSE(lacewyn::ConvertWAType(
        8, source.get(), [](int, int) { return 0; }, &counter, &range, &cancelled, false));
    EXPECT_EQ(cancelled, 1);
}

TEST(ConvertWAType, PaletteTypesGoThroughTheInstalledDepthConversion) {
    const Ptr<WA> source = PixelNine(16);
    lacewyn::SetDepthConversion(nullptr);
    // With no conversion installed, a palette type cannot be produced and the result is null.
    EXPECT_FALSE(lacewyn::ConvertWAType(2, source.get(), {}, nullptr, nullptr, nullptr, false));
    // Static, so that the hook can write to it without a capture; a lambda with captures would not
    // convert to a plain function pointer.
    static int askedBits = 0;
    lacewyn::SetDepthConversion([](WA *, int bits, bool, bool, KDHISTOGRAM, const PALETTEENTRY *) -> WA * {
        askedBits = bits;
        return new WA(2, 1, 1, nullptr, true);
    });
    const lacewyn::OwnedWorkArea four =
        lacewyn::ConvertWAType(2, source.get(), {}, nullptr, nullptr, nullptr, false);
    // The hook is removed before the assertions, as a failing ASSERT leaves the test at once and
    // would keep it installed for later tests.
    lacewyn::SetDepthConversion(nullptr);
    ASSERT_TRUE(four);
    // The hook is asked for a bit depth, not a work area type: type 2 has 4 bits per pixel.
    EXPECT_EQ(askedBits, 4);
}

} // namespace
