/*
 * Checks the import of device-independent bitmaps into work areas, from packed bytes that hold
 * header, colour table and rows in one run. Inputs are built by hand through Packed or come from
 * QImage through PackedDibFromImage, and one parameterised test compares with an external
 * converter if it is installed. Results are checked by work area type and by pixels, read either
 * as raw rows, which run from the bottom up, or through TopDownPixel, which converts to colour
 * first. The last argument of the import, when 1, asks for a WA_RGB result whatever the bit count.
 */
#include <lacewyn/document/doc/dib_import.h>

#include <lacewyn/picture/rgb_picture.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cstring>

namespace lacewyn {
namespace {

constexpr char kConvert[] = "convert-im6.q16";

// A packed bitmap of the given form: header, table, rows as given (stored order).
std::vector<uint8_t> Packed(int width, int height, int bits, const std::vector<RGBQUAD> &table,
                            const std::vector<uint8_t> &rows, uint32_t compression = 0, int32_t ppm = 0,
                            uint32_t coloursUsed = 0) {
    // Rows must come already padded to four bytes, as they are appended unchanged. A zero
    // coloursUsed stands for the full table, 256 entries at 8 bits, even if fewer are supplied.
    BITMAPINFOHEADER header{};
    header.biSize = 40;
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bits);
    header.biCompression = compression;
    header.biXPelsPerMeter = header.biYPelsPerMeter = ppm;
    header.biClrUsed = coloursUsed;
    std::vector<uint8_t> out(sizeof header);
    std::memcpy(out.data(), &header, sizeof header);
    for (const RGBQUAD &e : table)
        out.insert(out.end(), {e.rgbBlue, e.rgbGreen, e.rgbRed, 0});
    out.insert(out.end(), rows.begin(), rows.end());
    return out;
}

std::vector<RGBQUAD> GreyRamp() {
    std::vector<RGBQUAD> table(256);
    for (int i = 0; i < 256; ++i)
        table[i] = {uint8_t(i), uint8_t(i), uint8_t(i), 0};
    return table;
}

// Pixel (x, y) of a work area, y counted from the top, as 0xRRGGBB.
uint32_t TopDownPixel(const KvWA2000::WA &wa, int x, int y) {
    // Each call converts the whole picture again, so keep pictures small. rgb owns the copy, which
    // keeps the row behind p alive while its bytes are read.
    static thread_local OwnedWorkArea rgb;
    rgb = RgbCopyOf(&wa);
    // Work area rows count from the bottom and a pixel is stored blue, green, red: in a picture 3
    // high, y 0 reads row 2.
    const uint8_t *p = rgb->GetReadAccess()->GetReadRow(wa.GetH() - 1 - y) + 3 * x;
    return uint32_t{p[2]} << 16 | uint32_t{p[1]} << 8 | p[0];
}

struct MagickCase {
    const char *name;
    const char *options;
    int bits;
    int type;
};

class DibImportAgainstImageMagick : public ::testing::TestWithParam<MagickCase> {};

TEST_P(DibImportAgainstImageMagick, GivesThePixelsImageMagickReads) {
    if (QStandardPaths::findExecutable(kConvert).isEmpty())
        GTEST_SKIP() << "ImageMagick is not installed";
    const MagickCase &c = GetParam();
    QTemporaryDir dir;
    const QString file = dir.filePath("f.bmp");
    // The width makes rows need padding at every tested depth: 37 * 3 = 111 bytes becomes 112, and
    // 37 one-bit pixels become 8 bytes. The fixed seed repeats the same picture.
    QStringList args = {"-size", "37x23", "-seed", "3", "plasma:fractal"};
    args += QString(c.options).split(' ', Qt::SkipEmptyParts);
    args += {"-compress", "none", "BMP3:" + file};
    ASSERT_EQ(QProcess::execute(kConvert, args), 0);
    QFile bmp(file);
    ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
    const QByteArray bytes = bmp.readAll();
    ASSERT_GT(bytes.size(), 54);
    // The import takes the bytes after the 14-byte file header, which a bitmap has only as a file.
    std::span<const uint8_t> packed(reinterpret_cast<const uint8_t *>(bytes.constData()) + 14,
                                    bytes.size() - 14);
    // Byte 14 of the header is the low byte of the bit count. Stopping here tells a converter that
    // chose another depth from a faulty import.
    ASSERT_EQ(packed[14], c.bits);
    const WAPtr wa = CreateWAFromGlobalDib(packed, 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), c.type);
    EXPECT_EQ(wa->GetW(), 37);
    EXPECT_EQ(wa->GetH(), 23);

    QProcess text;
    text.start(kConvert, {file, "txt:-"});
    ASSERT_TRUE(text.waitForFinished());
    const QRegularExpression line(R"((\d+),(\d+): .*#([0-9A-F]{6}))");
    int compared = 0;
    for (const QString &row : QString::fromLatin1(text.readAllStandardOutput()).split('\n')) {
        // Lines without coordinates and a six-digit colour, such as the leading one, do not match;
        // the count below catches output that never matches.
        const auto match = line.match(row);
        if (!match.hasMatch())
            continue;
        const int x = match.captured(1).toInt(), y = match.captured(2).toInt();
        ASSERT_EQ(TopDownPixel(*wa, x, y), match.captured(3).toUInt(nullptr, 16)) << x << "," << y;
        ++compared;
    }
    EXPECT_EQ(compared, 37 * 23);
    const WAPtr forced = CreateWAFromGlobalDib(packed, 1);
    ASSERT_TRUE(forced);
    EXPECT_EQ(forced->GetType(), WA_RGB);
    EXPECT_EQ(TopDownPixel(*forced, 5, 7), TopDownPixel(*wa, 5, 7));
}

INSTANTIATE_TEST_SUITE_P(Bmp3, DibImportAgainstImageMagick,
                         ::testing::Values(MagickCase{"bilevel", "-type Bilevel", 1, WA_1BIT},
                                           MagickCase{"colors16", "-colors 16", 4, WA_4BIT},
                                           MagickCase{"colors200", "-colors 200", 8, WA_8BIT},
                                           MagickCase{"truecolor", "-type TrueColor", 24, WA_RGB}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(DibImport, GreyRampGivesGreyAndAnyOtherTableAPalette) {
    // Three 8-bit pixels take 4 bytes per row, so index 4 starts the second stored row, which is
    // row 1 of the work area.
    std::vector<uint8_t> rows(8, 0);
    rows[0] = 10;
    rows[4] = 200;
    auto table = GreyRamp();
    WAPtr grey = CreateWAFromGlobalDib(Packed(3, 2, 8, table, rows), 0);
    ASSERT_TRUE(grey);
    EXPECT_EQ(grey->GetType(), WA_GRAY);
    EXPECT_EQ(grey->GetReadAccess()->GetReadRow(1)[0], 200);
    // The choice rests on the table, not on the pixels: no pixel uses entry 77, yet changing its
    // red to 1 gives WA_8BIT.
    table[77].rgbRed = 1;
    WAPtr palette = CreateWAFromGlobalDib(Packed(3, 2, 8, table, rows), 0);
    ASSERT_TRUE(palette);
    EXPECT_EQ(palette->GetType(), WA_8BIT);
    PALETTEENTRY entry{};
    palette->GetPaletteEntries(77, 1, &entry);
    EXPECT_EQ(entry.peRed, 1);
}

TEST(DibImport, TopDownRowsAreTurnedOver) {
    const std::vector<uint8_t> rows = {1, 2, 3, 0, 4, 5, 6, 0};
    // Height -2 means two rows stored from the top, so the importer must reverse them to keep row
    // 0 at the bottom.
    auto packed = Packed(1, -2, 24, {}, rows);
    const WAPtr wa = CreateWAFromGlobalDib(packed, 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetReadAccess()->GetReadRow(0)[0], 4) << "the first stored row is the top";
    EXPECT_EQ(wa->GetReadAccess()->GetReadRow(1)[0], 1);
}

TEST(DibImport, ResolutionFromPixelsPerMetre) {
    struct Case {
        int32_t ppm;
        int dpi;
    } cases[] = {{11811, 300}, {2835, 72}, {0, 72}, {-5, 72}, {2000000000, 72}};
    // Values become dots per inch by 0.0254: 11811 gives 299.9994, rounded to 300. Zero, negative
    // and absurdly large values give 72.
    for (const Case &c : cases) {
        const WAPtr wa = CreateWAFromGlobalDib(Packed(1, 1, 24, {}, {0, 0, 0, 0}, 0, c.ppm), 0);
        ASSERT_TRUE(wa);
        EXPECT_EQ(wa->GetXRes(), c.dpi) << c.ppm;
        EXPECT_EQ(wa->GetYRes(), c.dpi) << c.ppm;
    }
}

TEST(DibImport, OneBitTables) {
    // The top bits 1, 0, 1 are the three pixels; the other three bytes pad the row to four.
    const std::vector<uint8_t> rows = {0b10100000, 0, 0, 0};
    const RGBQUAD black{0, 0, 0, 0}, white{255, 255, 255, 0}, red{0, 0, 200, 0};
    const WAPtr plain = CreateWAFromGlobalDib(Packed(3, 1, 1, {black, white}, rows), 0);
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetType(), WA_1BIT);
    EXPECT_EQ(TopDownPixel(*plain, 0, 0), 0xFFFFFFu & 0xFFFFFF);
    // With white first, index 1 means black. The type stays WA_1BIT, so the swapped meaning has to
    // survive in the work area.
    const WAPtr inverted = CreateWAFromGlobalDib(Packed(3, 1, 1, {white, black}, rows), 0);
    ASSERT_TRUE(inverted);
    EXPECT_EQ(inverted->GetType(), WA_1BIT);
    EXPECT_EQ(TopDownPixel(*inverted, 0, 0), 0u);
    EXPECT_EQ(TopDownPixel(*inverted, 1, 0), 0xFFFFFFu);
    const WAPtr coloured = CreateWAFromGlobalDib(Packed(3, 1, 1, {white, red}, rows), 0);
    ASSERT_TRUE(coloured);
    EXPECT_EQ(coloured->GetType(), WA_RGB);
    EXPECT_EQ(TopDownPixel(*coloured, 0, 0), 0xC80000u);
    EXPECT_EQ(TopDownPixel(*coloured, 1, 0), 0xFFFFFFu);
}

TEST(DibImport, ColoursUsedPlacesThePixelsAfterTheShortTable) {
    const std::vector<uint8_t> rows = {0x12, 0, 0, 0};
    // The three entries take 12 bytes, so pixels start at byte 52, not at 104 as after a full
    // 16-entry table. Nibble 1 picks b, whose blue, green, red of 4, 5, 6 read as 060504.
    const RGBQUAD a{1, 2, 3, 0}, b{4, 5, 6, 0}, c{7, 8, 9, 0};
    const WAPtr wa = CreateWAFromGlobalDib(Packed(2, 1, 4, {a, b, c}, rows, 0, 0, 3), 1);
    ASSERT_TRUE(wa);
    EXPECT_EQ(TopDownPixel(*wa, 0, 0), 0x060504u);
    EXPECT_EQ(TopDownPixel(*wa, 1, 0), 0x090807u);
}

TEST(DibImport, CoreHeader) {
    // A 12-byte header with 16-bit width 2 and height 1; its table entries are three bytes,
    // without the fourth of the longer form. It has no resolution field, and the result is 300
    // rather than 72.
    std::vector<uint8_t> packed = {12, 0, 0, 0, 2, 0, 1, 0, 1, 0, 8, 0};
    for (int i = 0; i < 256; ++i)
        packed.insert(packed.end(), {uint8_t(i), uint8_t(i), uint8_t(i)});
    packed.insert(packed.end(), {9, 250, 0, 0});
    const WAPtr wa = CreateWAFromGlobalDib(packed, 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_GRAY);
    EXPECT_EQ(wa->GetXRes(), 300);
    EXPECT_EQ(wa->GetReadAccess()->GetReadRow(0)[1], 250);
    // One row byte is left where two pixels need two.
    packed.resize(packed.size() - 3);
    EXPECT_FALSE(CreateWAFromGlobalDib(packed, 0));
}

TEST(DibImport, MalformedInputsAnswerNull) {
    const std::vector<uint8_t> rows(8, 0);
    const std::vector<std::vector<uint8_t>> bad = {
        {},
        {40, 0, 0},
        Packed(2, 2, 24, {}, {0, 0, 0, 0}),             // rows missing
        Packed(2, 1, 8, GreyRamp(), rows, 1),           // run-length compressed
        Packed(0, 1, 24, {}, rows),                     // no width
        Packed(-2, 1, 24, {}, rows),                    // negative width
        Packed(2, 1, 16, {}, rows),                     // bit count outside the table
        Packed(2, 1, 8, {{0, 0, 0, 0}}, rows, 0, 0, 0), // table runs past the data
        Packed(2, 1, 4, {}, rows, 0, 0, 300),           // more colours than the bits allow
        std::vector<uint8_t>(60, 0xFF),
    };
    for (size_t i = 0; i < bad.size(); ++i) {
        EXPECT_FALSE(CreateWAFromGlobalDib(bad[i], 0)) << i;
        EXPECT_FALSE(CreateWAFromGlobalDib(bad[i], 1)) << i;
    }
    // One 24-bit pixel per row takes 4 bytes, so two rows need 8: 7 are refused and 8 accepted.
    const auto good = Packed(1, 2, 24, {}, rows);
    EXPECT_FALSE(CreateWAFromDib(std::span(good).first(40), std::span(good).subspan(40, 7), 0));
    EXPECT_TRUE(CreateWAFromDib(std::span(good).first(40), std::span(good).subspan(40, 8), 0));
}

TEST(DibImport, ImagesThroughThePackedAdapter) {
    QImage mono(9, 3, QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.fill(0);
    mono.setPixel(2, 0, 1);
    WAPtr wa = CreateWAFromGlobalDib(PackedDibFromImage(mono), 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_1BIT);
    EXPECT_EQ(TopDownPixel(*wa, 2, 0), 0xFFFFFFu);
    EXPECT_EQ(TopDownPixel(*wa, 2, 1), 0u);

    QImage grey(4, 2, QImage::Format_Grayscale8);
    grey.fill(0);
    grey.setPixel(1, 1, qRgb(77, 77, 77));
    wa = CreateWAFromGlobalDib(PackedDibFromImage(grey), 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_GRAY);
    EXPECT_EQ(wa->GetReadAccess()->GetReadRow(0)[1], 77);

    QImage indexed(3, 3, QImage::Format_Indexed8);
    indexed.setColorTable({qRgb(10, 20, 30), qRgb(40, 50, 60)});
    indexed.fill(1);
    wa = CreateWAFromGlobalDib(PackedDibFromImage(indexed), 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_8BIT);
    EXPECT_EQ(TopDownPixel(*wa, 0, 0), 0x28323Cu);

    QImage colour(5, 2, QImage::Format_ARGB32);
    colour.fill(qRgb(1, 2, 3));
    colour.setPixel(4, 0, qRgb(200, 100, 50));
    colour.setDotsPerMeterX(11811);
    colour.setDotsPerMeterY(11811);
    wa = CreateWAFromGlobalDib(PackedDibFromImage(colour), 0);
    ASSERT_TRUE(wa);
    EXPECT_EQ(wa->GetType(), WA_RGB);
    EXPECT_EQ(TopDownPixel(*wa, 4, 0), 0xC86432u);
    EXPECT_EQ(TopDownPixel(*wa, 4, 1), 0x010203u);
    EXPECT_EQ(wa->GetXRes(), 300);
}

} // namespace
} // namespace lacewyn
