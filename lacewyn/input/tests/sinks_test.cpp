/*
 * Drives the sinks and sources by hand, in the order a reader or writer would: size, format,
 * palette or resolution, then rows. The receiving sinks are checked for what they build from the
 * rows, a work area or a QImage, and for what they answer when no picture can be made. The sources
 * are checked for what they report about a work area and for their answer when they have none. In
 * these calls 0 means success and 1 failure.
 */
#include <lacewyn/input/sinks.h>

#include "picture_fixtures.h"

#include <gtest/gtest.h>
#include <wahelpers/wa_helpers.h>

#include <numeric>

using picturefiles::test::PictureEnvironment;
using picturefiles::test::WorkAreaRow;

namespace {

// One picture type and width with the row length expected for it, padding included where the type
// has any.
struct RowCase {
    const char *name;
    int type;
    int width;
    int rowBytes;
};

class SinkRowLength : public ::testing::TestWithParam<RowCase> {};

TEST_P(SinkRowLength, CopiesExactlyTheRowLengthOfItsType) {
    const RowCase c = GetParam();
    EXPECT_EQ(lacewyn::input::SinkRowBytes(c.type, c.width), c.rowBytes);
    CReadFileWA sink;
    sink.SetSize(0, 0, c.width, 2);
    sink.SetFormat(0, 0, c.type);
    // The 16 extra bytes of 0xAB would show up in the stored row if the sink copied too much. The
    // row itself counts up from 1, so none of its bytes looks like untouched zero memory.
    std::vector<uint8_t> row(static_cast<size_t>(c.rowBytes) + 16, 0xAB);
    std::iota(row.begin(), row.begin() + c.rowBytes, uint8_t{1});
    ASSERT_EQ(sink.PutRow(0, 0, 1, row.data()), 0);
    const std::vector<uint8_t> stored = WorkAreaRow(*sink.Picture(), 1);
    ASSERT_GE(stored.size(), static_cast<size_t>(c.rowBytes));
    EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + c.rowBytes, row.begin()));
    // Whatever lies beyond the row length (the padding of a 48-bit row) stays untouched.
    for (size_t i = static_cast<size_t>(c.rowBytes); i < stored.size(); ++i)
        EXPECT_EQ(stored[i], 0) << "byte " << i;
}

// The types up to 24 bits round up to 4 bytes: 33 one-bit pixels need 5 bytes and take 8, 5
// four-bit pixels need 3 and take 4, 3 RGB pixels need 9 and take 12. The 16-bit types count
// without padding: 3 grey samples are 6 bytes, 3 pixels of 48 bits are 18.
INSTANTIATE_TEST_SUITE_P(
    Types, SinkRowLength,
    ::testing::Values(RowCase{"OneBitWidth33", WA_1BIT, 33, 8}, RowCase{"FourBitWidth5", WA_4BIT, 5, 4},
                      RowCase{"GreyWidth5", WA_GRAY, 5, 8}, RowCase{"RgbWidth3", WA_RGB, 3, 12},
                      RowCase{"Grey16Width3", WA_16GRAY, 3, 6}, RowCase{"Rgb48OddWidth", WA_48RGB, 3, 18}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(SinkRowLength, UnknownTypeOrEmptyWidthHasNone) {
    EXPECT_EQ(lacewyn::input::SinkRowBytes(3, 10), 0);
    EXPECT_EQ(lacewyn::input::SinkRowBytes(WA_RGB, 0), 0);
}

TEST(ReadFileWA, FourBitPictureTakesTheSixteenAnnouncedEntries) {
    CReadFileWA sink;
    // Entries are 4 bytes long with red, green and blue first. All 256 are filled although 16 are
    // announced, so taking too many would change the palette size checked below.
    std::vector<uint8_t> palette(1024);
    for (int i = 0; i < 256; ++i) {
        palette[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(i * 3);
        palette[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(255 - i);
        palette[static_cast<size_t>(i * 4 + 2)] = static_cast<uint8_t>(i);
    }
    sink.SetSize(0, 0, 4, 1);
    sink.SetFormat(0, 0, WA_4BIT);
    sink.SetPalette(0, 0, palette.data(), 16);
    const uint8_t row[4] = {0x01, 0x23, 0, 0};
    ASSERT_EQ(sink.PutRow(0, 0, 0, row), 0);
    EXPECT_EQ(sink.Picture()->GetPaletteSize(), 16);
    PALETTEENTRY entries[16];
    sink.Picture()->GetPaletteEntries(0, 16, entries);
    for (int i = 0; i < 16; ++i) {
        EXPECT_EQ(entries[i].peRed, i * 3);
        EXPECT_EQ(entries[i].peGreen, 255 - i);
        EXPECT_EQ(entries[i].peBlue, i);
    }
}

TEST(ReadFileWA, FailureBeforeTheFirstRowLeavesNoPicture) {
    CReadFileWA sink;
    sink.SetSize(0, 0, 10, 10);
    sink.SetFormat(0, 0, WA_RGB);
    // Size and format alone give nothing to take; the picture can be had once a row has been put.
    EXPECT_FALSE(sink.TakePicture());
}

TEST(ReadFileWA, UncreatablePictureFailsEveryRow) {
    CReadFileWA sink;
    sink.SetSize(0, 0, 10, 10);
    sink.SetFormat(0, 0, 3); // no such type
    const std::vector<uint8_t> row(64, 0);
    // The bad type shows in the answer to PutRow, and the second row must fail like the first
    // instead of writing into a missing picture.
    EXPECT_EQ(sink.PutRow(0, 0, 0, row.data()), 1);
    EXPECT_EQ(sink.PutRow(0, 0, 1, row.data()), 1);
    EXPECT_EQ(sink.Picture(), nullptr);
}

TEST(ReadFileWA, TakenPictureOutlivesTheSinkWithOneReference) {
    KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture;
    {
        CReadFileWA sink;
        sink.SetSize(0, 0, 2, 2);
        sink.SetFormat(0, 0, WA_RGB);
        const std::vector<uint8_t> row(8, 7);
        ASSERT_EQ(sink.PutRow(0, 0, 0, row.data()), 0);
        picture = sink.TakePicture();
        ASSERT_TRUE(picture);
        // Taking the picture does not detach it from the sink: both hold a reference until the
        // sink goes out of scope, after which only this one is left.
        EXPECT_TRUE(picture->IsShared());
    }
    EXPECT_FALSE(picture->IsShared());
    EXPECT_EQ(WorkAreaRow(*picture, 0)[0], 7);
}

TEST(WriteFileWA, GreySourceGivesTheRampAndColourSourceNoPalette) {
    struct Case {
        int type;
        bool ramp;
    };
    for (const Case c : {Case{WA_GRAY, true}, Case{WA_RGB, false}}) {
        KvWA2000::ReadWriteWA *picture = WACreate(c.type, 3, 2, nullptr);
        ASSERT_NE(picture, nullptr);
        CWriteFileWA source(picture);
        WARelease(picture);
        // The 0xEE filling shows whether GetPalette wrote anything: a colour source answers 0 as
        // well but leaves the checked bytes alone.
        std::vector<uint8_t> entries(1024, 0xEE);
        EXPECT_EQ(source.GetPalette(0, 0, entries.data()), 0);
        for (int i = 0; i < 256; ++i) {
            const uint8_t expected = c.ramp ? static_cast<uint8_t>(i) : 0xEE;
            EXPECT_EQ(entries[static_cast<size_t>(i * 4)], expected);
            EXPECT_EQ(entries[static_cast<size_t>(i * 4 + 2)], expected);
        }
    }
}

TEST(WriteFileWA, SourceOverAPictureReportsItAndCopiesRows) {
    KvWA2000::ReadWriteWA *picture = WACreate(WA_RGB, 3, 2, nullptr);
    picture->SetDPI(300, 150, nullptr, nullptr);
    WAPIX *pixels = WAPixCreate(picture, 1);
    WAPixRowAddress(1, pixels)[0] = 42;
    WAPixDelete(pixels);
    // The source holds on to the picture by itself, so the reference of the test can be released
    // before the source is asked anything.
    CWriteFileWA source(picture);
    WARelease(picture);
    int width = 0, height = 0, format = 0, x = 0, y = 0, one = 0;
    EXPECT_EQ(source.GetSize(0, 0, &width, &height), 0);
    EXPECT_EQ(source.GetFormat(0, 0, &format), 0);
    EXPECT_EQ(source.GetResolution(0, 0, &x, &y), 0);
    EXPECT_EQ(source.Reserved1(&one), 0);
    EXPECT_EQ(std::vector<int>({width, height, format, x, y, one}),
              std::vector<int>({3, 2, WA_RGB, 300, 150, 1}));
    std::vector<uint8_t> row(12, 0);
    EXPECT_EQ(source.GetRow(0, 0, 1, row.data()), 0);
    EXPECT_EQ(row[0], 42);
    // The picture has rows 0 and 1, so 2 is the first row past the end, and a negative row is
    // refused as well.
    EXPECT_EQ(source.GetRow(0, 0, 2, row.data()), 1);
    EXPECT_EQ(source.GetRow(0, 0, -1, row.data()), 1);
}

TEST(WriteFileWA, SourceWithoutAPictureAnswersOne) {
    CWriteFileWA source(nullptr);
    // The outputs are real buffers, so the answer 1 can only come from the missing picture.
    int a = 0, b = 0;
    uint8_t buffer[1024];
    EXPECT_EQ(source.GetSize(0, 0, &a, &b), 1);
    EXPECT_EQ(source.GetFormat(0, 0, &a), 1);
    EXPECT_EQ(source.GetPalette(0, 0, buffer), 1);
    EXPECT_EQ(source.GetResolution(0, 0, &a, &b), 1);
    EXPECT_EQ(source.GetRow(0, 0, 0, buffer), 1);
    EXPECT_EQ(source.Reserved1(&a), 1);
}

TEST(ReadFilePlus, BuildsAnUprightImageAndKeepsHighBytesOfWideSamples) {
    CReadFilePlus sink;
    sink.SetSize(0, 0, 2, 2);
    sink.SetFormat(0, 0, WA_48RGB);
    sink.SetResolution(0, 0, 254, 254);
    const uint16_t bottom[6] = {0x1100, 0x2200, 0x3300, 0x4400, 0x5500, 0x6600};
    const uint16_t top[6] = {0x7700, 0x8800, 0x9900, 0xAA00, 0xBB00, 0xCC00};
    ASSERT_EQ(sink.PutRow(0, 0, 0, reinterpret_cast<const uint8_t *>(bottom)), 0);
    ASSERT_EQ(sink.PutRow(0, 0, 1, reinterpret_cast<const uint8_t *>(top)), 0);
    const QImage &image = sink.Image();
    EXPECT_EQ(image.pixel(0, 1), qRgb(0x33, 0x22, 0x11)); // blue, green, red samples
    EXPECT_EQ(image.pixel(1, 0), qRgb(0xCC, 0xBB, 0xAA));
    // 254 dots per inch are 100 per centimetre, hence 10000 per metre.
    EXPECT_EQ(image.dotsPerMeterX(), 10000);
}

TEST(ReadFilePlus, FourBitRowsUnpackIntoIndexes) {
    CReadFilePlus sink;
    sink.SetSize(0, 0, 3, 1);
    sink.SetFormat(0, 0, WA_4BIT);
    std::vector<uint8_t> palette(64, 0);
    // This is the red byte of entry 2, the entry which the middle pixel uses.
    palette[4 * 2] = 200;
    sink.SetPalette(0, 0, palette.data(), 16);
    // The high half of a byte is the left pixel: 0x12 0x30 unpacks to 1, 2, 3, and the last half
    // byte lies beyond the width.
    const uint8_t row[4] = {0x12, 0x30, 0, 0};
    ASSERT_EQ(sink.PutRow(0, 0, 0, row), 0);
    EXPECT_EQ(sink.Image().pixelIndex(0, 0), 1);
    EXPECT_EQ(sink.Image().pixelIndex(1, 0), 2);
    EXPECT_EQ(sink.Image().pixelIndex(2, 0), 3);
    EXPECT_EQ(sink.Image().pixel(1, 0), qRgb(200, 0, 0));
}

TEST(MyProgress, GoesOnUntilCancelledAndCarriesItsCaption) {
    PictureEnvironment environment;
    CMyProgress progress(61443);
    EXPECT_EQ(progress.Caption(), "Untitled");
    EXPECT_EQ(progress.Step(0, 10), 1);
    // Step answers 1 to go on and 0 to stop, so cancelling takes effect at the next step and
    // interrupts nothing by itself.
    progress.Cancel();
    EXPECT_EQ(progress.Step(1, 10), 0);
}

} // namespace
