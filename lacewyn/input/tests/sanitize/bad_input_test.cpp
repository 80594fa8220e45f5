/*
 * Feeds damaged, empty and oversized picture files to the readers, and senseless values straight
 * to the sinks. The file cases must give no picture from either ReadImageFile or
 * LoadScaledPicture, with and without the codec factory, and leave a message behind. The sink
 * tests skip the readers and call PutRow, SetPalette and SetResolution themselves, since those
 * must hold for whatever a converter announces. In PutRow a 1 means the row was refused and a 0
 * that it was taken.
 */
#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/picture_files.h>

#include "path_sink.h"
#include "picture_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include <climits>

using namespace picturefiles::test;

namespace {

// A PNG signature and header chunk claiming the given size, and nothing after it.
QByteArray PngHeaderOnly(uint32_t width, uint32_t height) {
    QByteArray bytes("\x89PNG\r\n\x1a\n", 8);
    QByteArray chunk("IHDR", 4);
    // PNG numbers are stored high byte first: 60000 becomes 00 00 EA 60.
    for (uint32_t value : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            chunk.append(static_cast<char>((value >> shift) & 0xFF));
    // Bit depth 8, colour type 2 for RGB, then compression, filter and interlace all 0. The length
    // is passed because the zeros would otherwise end the string.
    chunk.append("\x08\x02\x00\x00\x00", 5);
    // The chunk length 13 counts two sizes of four bytes and these five, but not the name IHDR.
    // Four zero bytes stand in the place of the checksum.
    bytes.append(QByteArray("\x00\x00\x00\x0d", 4)).append(chunk).append(QByteArray(4, '\0'));
    return bytes;
}

// The contents come from a function and not from stored bytes, because the truncated JPEG first
// needs a folder to save its whole picture in.
struct BadCase {
    const char *name;
    QByteArray (*contents)(PictureEnvironment &);
    bool reported; // the reader said why, in imgxio's error box
};

QByteArray TruncatedJpeg(PictureEnvironment &env) {
    TestPicture(64, 64).save(env.Path("whole.jpg"), "JPEG", 90);
    const QByteArray whole = ReadBytes(env.Path("whole.jpg"));
    return whole.left(whole.size() / 3);
}

// A GIF of a few dozen bytes declaring 260 x 63741: refused before Qt fills that picture.
QByteArray GifDeclaringMoreThanItsData(PictureEnvironment &) {
    return QByteArray::fromHex("474946383961"
                               "0401fdf8800000"
                               "000000ffffff" // screen, two colours
                               "2c00000000"
                               "0401fdf800" // the image, as large
                               "0204848fa90b00"
                               "3b");
}

const BadCase kBadCases[] = {
    {"truncated.jpg", TruncatedJpeg, true},
    {"huge.png", [](PictureEnvironment &) { return PngHeaderOnly(60000, 60000); }, true},
    {"empty.png", [](PictureEnvironment &) { return QByteArray(); }, true},
    {"noise.jpg", [](PictureEnvironment &) { return QByteArray("\xff\xd8\xff\xe0 not really", 16); }, true},
    {"noise.png", [](PictureEnvironment &) { return QByteArray("\x89PNG\r\n\x1a\nrubbish", 15); }, true},
    {"declared_huge.gif", GifDeclaringMoreThanItsData, true},
};

class BadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadInput, GivesNothingWithoutCrash) {
    PictureEnvironment env;
    const BadCase c = GetParam();
    WriteBytes(env.Path(c.name), c.contents(env));
    // The pass without the codec has to come first, as the factory stays in place once created.
    for (bool withCodec : {false, true}) {
        if (withCodec)
            CreateCodecFactory();
        PathSink sink;
        EXPECT_EQ(ReadImageFile(&sink, nullptr, env.Path(c.name), WA_RGB, nullptr, nullptr, 0), 0) << c.name;
        EXPECT_FALSE(sink.TakePicture());
        int width = 0, height = 0, bits = 0;
        EXPECT_EQ(LoadScaledPicture(env.Path(c.name), {50, 50}, &width, &height, &bits), nullptr);
    }
    // Gives the next case a start without the factory again.
    ReleaseCodecFactory();
    // Looks at the reports of both passes together, so one message from either of them is enough.
    EXPECT_EQ(!env.reports.empty(), c.reported);
}

INSTANTIATE_TEST_SUITE_P(Files, BadInput, ::testing::ValuesIn(kBadCases), [](const auto &info) {
    // Test names may hold only letters, digits and underscores, so truncated.jpg becomes
    // truncated_jpg.
    std::string name = info.param.name;
    std::replace(name.begin(), name.end(), '.', '_');
    return name;
});

TEST(BadInputFolder, FolderGivesNothing) {
    PictureEnvironment env;
    // The folder has a picture's extension, so the name alone cannot give it away.
    QDir().mkpath(env.Path("folder.jpg"));
    PathSink sink;
    EXPECT_EQ(ReadImageFile(&sink, nullptr, env.Path("folder.jpg"), WA_RGB, nullptr, nullptr, 0), 0);
    EXPECT_FALSE(IsGdiplusImageFile(env.Path("folder.jpg")));
}

TEST(SinkRows, RowsOutsideThePictureAnswerOne) {
    for (int type : {WA_1BIT, WA_4BIT, WA_GRAY, WA_RGB, WA_16GRAY, WA_48RGB}) {
        CReadFileWA sink;
        sink.SetSize(0, 0, 5, 3);
        sink.SetFormat(0, 0, type);
        // 64 bytes cover the widest row here, 5 pixels of 6 bytes each, so the one accepted call
        // does not read past the end.
        const std::vector<uint8_t> row(64, 1);
        // With height 3 the rows are 0 to 2, which makes 3 the first one outside. A null row is
        // refused even at a valid number.
        EXPECT_EQ(sink.PutRow(0, 0, 3, row.data()), 1);
        EXPECT_EQ(sink.PutRow(0, 0, -1, row.data()), 1);
        EXPECT_EQ(sink.PutRow(0, 0, 1000000, row.data()), 1);
        EXPECT_EQ(sink.PutRow(0, 0, 0, nullptr), 1);
        EXPECT_EQ(sink.PutRow(0, 0, 2, row.data()), 0);
    }
}

TEST(SinkRows, PaletteCountIsClamped) {
    CReadFileWA sink;
    // Room for 256 entries of four bytes. A count of 100000 taken at its word would read far
    // beyond it, and a negative one must not turn into a huge size.
    std::vector<uint8_t> palette(1024, 9);
    EXPECT_EQ(sink.SetPalette(0, 0, palette.data(), 100000), 0);
    EXPECT_EQ(sink.SetPalette(0, 0, palette.data(), -5), 0);
    CReadFilePlus plus;
    EXPECT_EQ(plus.SetPalette(0, 0, palette.data(), 100000), 0);
}

TEST(SinkRows, AnyAnnouncedResolutionBecomesDotsPerMetreWithinInt) {
    struct {
        const char *name;
        int dpi;
        int perMetre; // 0: the picture keeps its default
    } const cases[] = {
        {"usual", 254, 10000},
        {"largest", INT_MAX, INT_MAX},
        {"most_negative", INT_MIN, 0},
        {"zero", 0, 0},
    };
    // Asked from a fresh image, because Qt's default resolution can differ with the platform.
    const int defaultPerMetre = QImage(1, 1, QImage::Format_RGB32).dotsPerMeterX();
    const uint8_t row[4] = {};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        CReadFilePlus plus;
        plus.SetSize(0, 0, 1, 1);
        plus.SetFormat(0, 0, WA_RGB);
        plus.SetResolution(0, 0, c.dpi, c.dpi);
        // One RGB pixel takes 3 bytes, padded to the 4 that row has. Size, format and resolution
        // are announced before the first row, in the order a reader would use.
        ASSERT_EQ(plus.PutRow(0, 0, 0, row), 0);
        EXPECT_EQ(plus.Image().dotsPerMeterX(), c.perMetre ? c.perMetre : defaultPerMetre);
        EXPECT_EQ(plus.Image().dotsPerMeterY(), c.perMetre ? c.perMetre : defaultPerMetre);
    }
}

} // namespace
