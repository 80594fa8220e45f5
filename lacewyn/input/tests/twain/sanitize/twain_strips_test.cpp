// Strips made by hand, in the layouts a memory transfer can announce, stored into work areas.
#include <lacewyn/input/twain_strips.h>

#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace twain::test {
namespace {

using lacewyn::TwainStripStore;

// Feeds hand-made memory strips to a TwainStripStore and checks the work area it builds, or the
// error text it refuses them with. Info and Make set up the store, Strip describes bytes held by
// the test, and Store answers null for success or one of the lacewyn error constants. Release then
// hands over the work area, which the test reads and frees with WARelease. Work-area rows run
// bottom-up with pixels as B, G, R, so expected values are flipped and swapped against the strip
// data.
TW_IMAGEINFO Info(int width, int height, TW_INT16 type, std::vector<TW_INT16> bits, int bitsPerPixel,
                  bool planar = false) {
    TW_IMAGEINFO info{};
    info.ImageWidth = width;
    info.ImageLength = height;
    info.PixelType = type;
    info.SamplesPerPixel = TW_INT16(bits.size());
    // BitsPerSample is a fixed array of eight in the TWAIN structure, so a longer list would write
    // past it.
    std::copy(bits.begin(), bits.end(), info.BitsPerSample);
    info.BitsPerPixel = TW_INT16(bitsPerPixel);
    info.Planar = planar;
    return info;
}

// The strip points into the caller's vector instead of copying it, so the vector must outlive the
// Store call. Length comes from the vector but BytesWritten from bytesPerRow * rows, which lets a
// test make the two disagree.
TW_IMAGEMEMXFER Strip(std::vector<uint8_t> &data, int bytesPerRow, int columns, int rows, int y = 0) {
    TW_IMAGEMEMXFER strip{};
    strip.BytesPerRow = TW_UINT32(bytesPerRow);
    strip.Columns = TW_UINT32(columns);
    strip.Rows = TW_UINT32(rows);
    // A negative y wraps to a huge unsigned value: -1 is sent as 0xFFFFFFFF, and the store has to
    // read it back as signed.
    strip.YOffset = TW_UINT32(y);
    strip.BytesWritten = TW_UINT32(bytesPerRow * rows);
    strip.Memory = {TWMF_APPOWNS | TWMF_POINTER, TW_UINT32(data.size()), data.data()};
    return strip;
}

// The stored store's work area, row `imageRow` counted from the top.
std::vector<uint8_t> Row(TwainStripStore &store, int imageRow) {
    // Release takes the work area out of the store and it is freed below, so a test calls this
    // once per store and keeps the returned copy.
    KvWA2000::ReadWriteWA *wa = store.Release();
    WAINFO info{};
    WAGetInfo(wa, &info);
    WAPIX *pix = WAPixCreate(wa, 0);
    // Address 0 is the bottom row: in a picture of height 3, image row 0 is found at address 2.
    const uint8_t *row = WAPixRowAddress(info.height - 1 - imageRow, pix);
    std::vector<uint8_t> bytes(row, row + info.bytesPerLine);
    WAPixDelete(pix);
    WARelease(wa);
    return bytes;
}

std::unique_ptr<TwainStripStore> Make(const TW_IMAGEINFO &info, const TW_PALETTE8 *palette = nullptr,
                                      bool rgb = false) {
    // Starting from a non-null text tells a Create that failed without setting an error ("unset")
    // from one that set it to null (empty).
    const char *error = "unset";
    auto store = TwainStripStore::Create(info, palette, rgb, &error);
    // EXPECT does not stop the test, so a null store is still returned; callers that go on to use
    // it assert on it first.
    EXPECT_TRUE(store) << (error ? error : "");
    return store;
}

TEST(TwainStrips, PlanarRowsPlaceEachPlaneAfterThePaddedOneBefore) {
    auto store = Make(Info(10, 1, TWPT_RGB, {8, 8, 8}, 24, true));
    ASSERT_TRUE(store);
    // One row of three 12-byte planes is 36 bytes, and that whole sum is what the strip announces
    // as BytesPerRow.
    std::vector<uint8_t> data(36);
    for (int c = 0; c < 10; ++c) {
        data[c] = uint8_t(10 + c);      // red
        data[12 + c] = uint8_t(40 + c); // green: 10 columns padded to 12 bytes
        data[24 + c] = uint8_t(70 + c); // blue
    }
    EXPECT_EQ(store->Store(Strip(data, 36, 10, 1)), nullptr);
    EXPECT_EQ(store->WorkAreaType(), WA_RGB);
    const std::vector<uint8_t> row = Row(*store, 0);
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(row[c * 3], 70 + c);
        EXPECT_EQ(row[c * 3 + 1], 40 + c);
        EXPECT_EQ(row[c * 3 + 2], 10 + c);
    }
}

TEST(TwainStrips, ASixteenBitFieldAtBitEightSpansTwoWords) {
    // The fields take 8 + 16 + 8 = 32 bits, read from the top of each little-endian word
    // downwards. One field wider than 8 bits is enough to make the whole picture 48-bit, so the
    // 8-bit fields are widened by repeating their byte: 0x34 becomes 0x3434.
    auto store = Make(Info(1, 1, TWPT_RGB, {8, 16, 8}, 32));
    ASSERT_TRUE(store);
    std::vector<uint8_t> data = {0x12, 0x34, 0x56, 0x78}; // words 0x3412, 0x7856
    EXPECT_EQ(store->Store(Strip(data, 4, 1, 1)), nullptr);
    EXPECT_EQ(store->WorkAreaType(), WA_48RGB);
    const std::vector<uint8_t> row = Row(*store, 0);
    uint16_t bgr[3];
    std::memcpy(bgr, row.data(), 6);
    EXPECT_EQ(bgr[2], 0x3434); // red: the word's high byte, widened
    EXPECT_EQ(bgr[1], 0x1278); // green: the low byte of word 0, then the high byte of word 1
    EXPECT_EQ(bgr[0], 0x5656); // blue: the low byte of word 1, widened
}

TEST(TwainStrips, PalettesChooseTheirWorkAreaType) {
    struct Case {
        const char *name;
        int colours;
        TW_UINT16 type;
        bool ramp;
        int expected;
    };
    // An RGB palette whose channels are equal becomes grey, up to sixteen colours fit 4 bits, and
    // the rest take 8 bits. The last count exceeds the 256 entries a TW_PALETTE8 holds and must
    // still be accepted.
    const Case cases[] = {
        {"grey ramp", 256, TWPA_RGB, true, WA_GRAY},
        {"sixteen entries", 16, TWPA_RGB, false, WA_4BIT},
        {"two hundred entries", 200, TWPA_RGB, false, WA_8BIT},
        {"three hundred entries", 300, TWPA_RGB, false, WA_8BIT},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TW_PALETTE8 palette{};
        palette.NumColors = TW_UINT16(c.colours);
        palette.PaletteType = c.type;
        // All 256 entries are filled whatever NumColors says. Without the ramp the third channel
        // runs backwards, so entry 0 is (0, 0, 255) and the palette cannot pass for grey.
        for (int i = 0; i < 256; ++i)
            palette.Colors[i] = {uint8_t(i), uint8_t(i), uint8_t(c.ramp ? i : 255 - i), uint8_t(i)};
        auto store = Make(Info(4, 1, TWPT_PALETTE, {8}, 8), &palette);
        ASSERT_TRUE(store);
        EXPECT_EQ(store->WorkAreaType(), c.expected);
        EXPECT_EQ(store->MessageType(), 4);
        // Index 200 lies outside both the sixteen and the two hundred entry palettes, yet the
        // strip must be stored without an error.
        std::vector<uint8_t> data = {1, 2, 3, 200};
        EXPECT_EQ(store->Store(Strip(data, 4, 4, 1)), nullptr);
        const std::vector<uint8_t> row = Row(*store, 0);
        if (c.expected == WA_4BIT)
            EXPECT_EQ(row[0], 0x12); // indices masked to a nibble, even columns high
        else
            EXPECT_EQ(row[0], 1);
    }
}

TEST(TwainStrips, ACmyPaletteIsInverted) {
    TW_PALETTE8 palette{};
    palette.NumColors = 2;
    palette.PaletteType = TWPA_CMY;
    palette.Colors[0] = {0, 0, 255, 10};
    palette.Colors[1] = {1, 255, 0, 20};
    // The final true asks for RGB output, so the palette is applied while storing and each index
    // becomes three bytes.
    auto store = Make(Info(2, 1, TWPT_PALETTE, {8}, 8), &palette, true);
    ASSERT_TRUE(store);
    // Only the first two bytes are pixels; the other two pad the row to the 4 bytes announced.
    std::vector<uint8_t> data = {0, 1, 0, 0};
    EXPECT_EQ(store->Store(Strip(data, 4, 2, 1)), nullptr);
    const std::vector<uint8_t> row = Row(*store, 0);
    EXPECT_EQ((std::vector<uint8_t>(row.begin(), row.begin() + 6)),
              (std::vector<uint8_t>{245, 0, 255, 235, 255, 0})); // B, G, R of 255 - value
}

TEST(TwainStrips, OneBitWhiteIsFullWhite) {
    auto store = Make(Info(8, 1, TWPT_GRAY, {1}, 1));
    ASSERT_TRUE(store);
    // 0xF0 is four set bits and then four clear ones, highest bit first. Each must grow to a whole
    // grey byte, 0xFF and not 1.
    std::vector<uint8_t> data = {0xF0, 0, 0, 0};
    EXPECT_EQ(store->Store(Strip(data, 4, 8, 1)), nullptr);
    EXPECT_EQ(store->WorkAreaType(), WA_GRAY);
    const std::vector<uint8_t> row = Row(*store, 0);
    EXPECT_EQ((std::vector<uint8_t>(row.begin(), row.begin() + 8)),
              (std::vector<uint8_t>{0xFF, 0xFF, 0xFF, 0xFF, 0, 0, 0, 0}));
}

TEST(TwainStrips, BlackAndWhiteKeepsItsBits) {
    // The same one-bit layout as the grey test, but the TWPT_BW type keeps it packed: eight pixels
    // stay in one byte.
    auto store = Make(Info(8, 1, TWPT_BW, {1}, 1));
    ASSERT_TRUE(store);
    std::vector<uint8_t> data = {0xA5, 0, 0, 0};
    EXPECT_EQ(store->Store(Strip(data, 4, 8, 1)), nullptr);
    EXPECT_EQ(store->WorkAreaType(), WA_1BIT);
    EXPECT_EQ(Row(*store, 0)[0], 0xA5);
}

TEST(TwainStrips, CompressionIsRefusedWithItsOwnText) {
    TW_IMAGEINFO info = Info(4, 1, TWPT_GRAY, {8}, 8);
    info.Compression = 1;
    const char *error = nullptr;
    EXPECT_FALSE(TwainStripStore::Create(info, nullptr, false, &error));
    EXPECT_STREQ(error, lacewyn::kTwainCompressed);
    // Compression is announced per picture and again per strip, so a store created from
    // uncompressed information must still check each strip.
    auto store = Make(Info(4, 1, TWPT_GRAY, {8}, 8));
    std::vector<uint8_t> data(4);
    TW_IMAGEMEMXFER strip = Strip(data, 4, 4, 1);
    strip.Compression = 1;
    EXPECT_STREQ(store->Store(strip), lacewyn::kTwainCompressed);
}

TEST(TwainStrips, BadStripsAreRefused) {
    struct Case {
        const char *name;
        std::function<void(TW_IMAGEMEMXFER &)> spoil;
    };
    // Each case spoils one field of a good strip of 3 rows of 12 bytes. Two bytes cannot hold four
    // 3-byte pixels, 11 bytes are less than a single row, and 100 written bytes exceed the 36 in
    // memory.
    const Case cases[] = {
        {"no bytes per row", [](TW_IMAGEMEMXFER &s) { s.BytesPerRow = 0; }},
        {"columns past the row", [](TW_IMAGEMEMXFER &s) { s.BytesPerRow = 2; }},
        {"short length", [](TW_IMAGEMEMXFER &s) { s.Memory.Length = 11; }},
        {"more written than held", [](TW_IMAGEMEMXFER &s) { s.BytesWritten = 100; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto store = Make(Info(4, 3, TWPT_RGB, {8, 8, 8}, 24));
        std::vector<uint8_t> data(36);
        TW_IMAGEMEMXFER strip = Strip(data, 12, 4, 3);
        c.spoil(strip);
        EXPECT_STREQ(store->Store(strip), lacewyn::kTwainIncompatible);
    }
}

// A source that calls a palette picture planar does not excuse its pixel size: a negative one
// once stepped the reader far outside the strip.
TEST(TwainStrips, NonColourPixelsNarrowerThanTheirFieldsAreRefusedEvenWhenPlanar) {
    TW_PALETTE8 palette{};
    palette.NumColors = 16;
    // The one sample is 4 bits wide, so -1, 0 and 3 are all too narrow to hold it.
    for (const int bitsPerPixel : {-1, 0, 3}) {
        SCOPED_TRACE(bitsPerPixel);
        for (const TW_INT16 type : {TW_INT16(TWPT_PALETTE), TW_INT16(TWPT_GRAY)}) {
            const char *error = nullptr;
            EXPECT_FALSE(
                TwainStripStore::Create(Info(4, 1, type, {4}, bitsPerPixel, true), &palette, false, &error));
            EXPECT_STREQ(error, lacewyn::kTwainIncompatible);
        }
    }
}

TEST(TwainStrips, OffsetsPlaceStripsAndANegativeRowOffsetSkipsRows) {
    auto store = Make(Info(2, 3, TWPT_GRAY, {8}, 8));
    // Rows of two bytes: {1, 2}, {3, 4} and {5, 6}. With a row offset of -1 the first is dropped,
    // the second becomes image row 0 and the third image row 1.
    std::vector<uint8_t> data = {1, 2, 3, 4, 5, 6};
    EXPECT_EQ(store->Store(Strip(data, 2, 2, 3, -1)), nullptr); // strip row 0 lies above the picture
    std::vector<uint8_t> more = {9, 9};
    TW_IMAGEMEMXFER last = Strip(more, 2, 2, 1, 2);
    // The strip's second column would land in column 2 of a picture two wide; it is left out and
    // the strip still counts as stored.
    last.XOffset = 1; // column 0 of the strip lands in column 1
    EXPECT_EQ(store->Store(last), nullptr);
    KvWA2000::ReadWriteWA *wa = store->Release();
    WAPIX *pix = WAPixCreate(wa, 0);
    EXPECT_EQ(WAPixRowAddress(2, pix)[0], 3); // image row 0
    EXPECT_EQ(WAPixRowAddress(1, pix)[1], 6); // image row 1
    EXPECT_EQ(WAPixRowAddress(0, pix)[1], 9); // image row 2, column 1
    WAPixDelete(pix);
    WARelease(wa);
}

// The memory of a dropped picture of the same size, filled with 0xEE, is there for the next one.
void LeaveDirtyMemory(int type, int width, int height) {
    KvWA2000::ReadWriteWA *wa = WACreate(type, width, height, nullptr);
    WAPIX *pix = WAPixCreate(wa, 1);
    for (int y = 0; y < height; ++y)
        std::memset(WAPixRowAddress(y, pix), 0xEE, size_t(wa->GetBPLine()));
    WAPixDelete(pix);
    WARelease(wa);
}

TEST(TwainStrips, RowsNeverSentColumnsNotCoveredAndRowPaddingAreZero) {
    // Type and size match the store made next, so leftover 0xEE bytes would show up wherever the
    // store fails to clear its memory.
    LeaveDirtyMemory(WA_RGB, 5, 6);
    auto store = Make(Info(5, 6, TWPT_RGB, {8, 8, 8}, 24));
    // The three strips use separate value ranges, from 1, 100 and 200, so a misplaced row can be
    // recognised by its numbers.
    std::vector<uint8_t> two(30), one(15), part(6);
    for (size_t i = 0; i < two.size(); ++i)
        two[i] = uint8_t(1 + i);
    for (size_t i = 0; i < one.size(); ++i)
        one[i] = uint8_t(100 + i);
    for (size_t i = 0; i < part.size(); ++i)
        part[i] = uint8_t(200 + i);
    EXPECT_EQ(store->Store(Strip(two, 15, 5, 2, 0)), nullptr); // rows 0 and 1 whole
    TW_IMAGEMEMXFER columns = Strip(part, 6, 2, 1, 3);
    columns.XOffset = 2; // row 3, columns 2 and 3 only
    EXPECT_EQ(store->Store(columns), nullptr);
    EXPECT_EQ(store->Store(Strip(one, 15, 5, 1, 4)), nullptr); // row 4 whole; rows 2 and 5 never come
    KvWA2000::ReadWriteWA *wa = store->Release();
    // Five pixels of 3 bytes make 15, rounded up to 16, which leaves one padding byte to check.
    // The row helpers below rely on this width.
    ASSERT_EQ(wa->GetBPLine(), 16);
    WAPIX *pix = WAPixCreate(wa, 0);
    // Work-area bytes (B, G, R) of each picture row, padding byte last.
    auto row = [&](int r) {
        const uint8_t *at = WAPixRowAddress(5 - r, pix);
        return std::vector<uint8_t>(at, at + 16);
    };
    // Builds the expected row from zeros, so columns outside the strip and the padding byte are
    // checked too. For the part strip, column 2 starts at byte 6 and holds 202, 201, 200.
    auto swapped = [](const uint8_t *rgb, int first, int count) {
        std::vector<uint8_t> bgr(16, 0);
        for (int c = first; c < first + count; ++c)
            for (int k = 0; k < 3; ++k)
                bgr[size_t(c * 3 + k)] = rgb[(c - first) * 3 + 2 - k];
        return bgr;
    };
    const std::vector<uint8_t> zero(16, 0);
    EXPECT_EQ(row(0), swapped(two.data(), 0, 5));
    EXPECT_EQ(row(1), swapped(two.data() + 15, 0, 5));
    EXPECT_EQ(row(2), zero);
    EXPECT_EQ(row(3), swapped(part.data(), 2, 2));
    EXPECT_EQ(row(4), swapped(one.data(), 0, 5));
    EXPECT_EQ(row(5), zero);
    WAPixDelete(pix);
    WARelease(wa);
}

} // namespace
} // namespace twain::test
