/*
 * Checks how the small picture inside an Exif block becomes a bottom-up B, G, R bitmap scaled to
 * fit a box. The tests build JPEG or TIFF bytes and ask for the thumbnail; the box goes in as the
 * limit and comes back as the fitted size, along with the main picture's size and a maker-note
 * flag. A maker-note preview is preferred to the IFD1 thumbnail, yet IFD1 must exist. One test
 * compares the pixels with those of an independent decoder.
 */
#include "exif_fixtures.h"

#include <lacewyn/input/exif/exif_thumbnail.h>
#include <lacewyn/input/exif/exif_writer.h>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace exiftest;

namespace {

QByteArray WithThumbnail(const QByteArray &thumbnail, std::vector<Entry> exif = {Short(37385, 0)}) {
    // The outer JPEG is 64 × 48, which lets a test with a larger thumbnail tell whose size is
    // reported.
    return JpegWithExif(
        BuildTiff(false, {{Ascii(271, "Acme")}, std::move(exif), {}, {Short(259, 6)}, thumbnail}), 64, 48);
}

// A JPEG whose left half is red and right half blue, top to bottom the same.
QByteArray TwoColourJpeg(int width, int height) {
    return EncodeJpegRows(width, height, 95, [&](int, std::uint8_t *rgb) {
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = x < width / 2 ? 255 : 0;
            rgb[3 * x + 1] = 0;
            rgb[3 * x + 2] = x < width / 2 ? 0 : 255;
        }
        return true;
    });
}

} // namespace

TEST(ExifThumbnail, FitsIntoTheBox) {
    // The tighter side sets the scale: 480 × 640 is limited by its height, so the width is 480 *
    // 120 / 640 = 90. A side that would shrink to nothing is held at 1, as 1000 × 1 would give
    // 0.16 rows. A zero in the box or the source gives an empty size.
    EXPECT_EQ(FitExifThumbnail(640, 480, {160, 120}), QSize(160, 120));
    EXPECT_EQ(FitExifThumbnail(480, 640, {160, 120}), QSize(90, 120));
    EXPECT_EQ(FitExifThumbnail(1000, 1, {160, 120}), QSize(160, 1));
    EXPECT_TRUE(FitExifThumbnail(640, 480, {0, 120}).isEmpty());
    EXPECT_TRUE(FitExifThumbnail(0, 480, {160, 120}).isEmpty());
}

TEST(ExifThumbnail, Ifd1ThumbnailsAreFittedWithNearestMapping) {
    QTemporaryDir dir;
    struct Case {
        int width, height;
        QSize fitted;
    } const cases[] = {{640, 480, {160, 120}}, {480, 640, {90, 120}}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(QStringLiteral("t%1.jpg").arg(c.width));
        WriteFile(path, WithThumbnail(TwoColourJpeg(c.width, c.height)));
        // Set again for each case, since the call overwrites it with the fitted size.
        QSize box(160, 120);
        int width = 0, height = 0, makerNote = -1;
        auto dib = GetJpegExifThumbnail(path, &box, &width, &height, &makerNote);
        ASSERT_TRUE(dib);
        EXPECT_EQ(box, c.fitted);
        EXPECT_EQ(dib->Header().biWidth, c.fitted.width());
        EXPECT_EQ(dib->Header().biHeight, c.fitted.height());
        EXPECT_EQ(dib->Header().biXPelsPerMeter, 2835);
        EXPECT_EQ(makerNote, 0);
        EXPECT_EQ(width, 64);
        EXPECT_EQ(height, 48);
        // Stored B, G, R: the left pixel is red, the right one blue.
        const std::uint8_t *row = dib->Bits();
        // Any row would do because the rows are alike; the wide limits leave room for JPEG loss.
        EXPECT_GT(row[2], 200);
        EXPECT_LT(row[0], 50);
        const std::uint8_t *right = row + 3 * (c.fitted.width() - 1);
        EXPECT_GT(right[0], 200);
        EXPECT_LT(right[2], 50);
    }
}

TEST(ExifThumbnail, MakerNotePreviewComesFirstButNeedsIfd1) {
    QTemporaryDir dir;
    const QByteArray preview = TwoColourJpeg(320, 240);
    const QString path = dir.filePath("m.jpg");
    WriteFile(path, WithThumbnail(TwoColourJpeg(160, 120), {Undefined(37500, preview)}));
    QSize box(100, 100);
    int width = 0, height = 0, makerNote = 0;
    auto dib = GetJpegExifThumbnail(path, &box, &width, &height, &makerNote);
    ASSERT_TRUE(dib);
    // The preview and the IFD1 thumbnail are both 4:3 and would both fit as 100 × 75, so the flag
    // is what tells which was used.
    EXPECT_EQ(makerNote, 1);
    EXPECT_EQ(box, QSize(100, 75));
    // Without IFD1 nothing is given, the maker note's preview included.
    const QString noIfd1 = dir.filePath("n.jpg");
    WriteFile(noIfd1,
              JpegWithExif(BuildTiff(true, {{Ascii(271, "A")}, {Undefined(37500, preview)}, {}, {}, {}})));
    box = QSize(160, 120);
    EXPECT_FALSE(GetJpegExifThumbnail(noIfd1, &box, &width, &height, &makerNote));
}

TEST(ExifThumbnail, UnusableThumbnailsGiveNone) {
    QTemporaryDir dir;
    const QByteArray good = WithThumbnail(TwoColourJpeg(64, 48));
    struct Case {
        const char *name;
        QByteArray file;
    } const cases[] = {
        {"a.jpeg", good},
        {"b.jpg", JpegWithExif(BuildTiff(false, {{Ascii(271, "A")}, {}, {}, {}, {}}))},
        // Uncompressed, but the length is not width × height × 3.
        {"c.jpg",
         JpegWithExif(BuildTiff(
             false, {{}, {}, {}, {Short(256, 4), Short(257, 4), Short(259, 1)}, QByteArray(47, 'x')}))},
        {"d.jpg",
         JpegWithExif(BuildTiff(false, {{}, {}, {}, {Short(259, 6), Long(513, 8), Long(514, 0)}, {}}))},
        {"e.jpg", WithThumbnail(QByteArray("\xFF\xD8 not a jpeg at all"))},
    };
    // The first file has usable contents and fails by its .jpeg name. The third holds 47 bytes
    // where 4 × 4 × 3 = 48 are due, the fourth gives a thumbnail length of 0, and the last starts
    // like a JPEG but cannot be decoded.
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name);
        WriteFile(path, c.file);
        QSize box(160, 120);
        int width = 0, height = 0, makerNote = 0;
        EXPECT_FALSE(GetJpegExifThumbnail(path, &box, &width, &height, &makerNote)) << c.name;
    }
    QSize none(0, 120);
    int width = 0, height = 0, makerNote = 0;
    const QString path = dir.filePath("f.jpg");
    WriteFile(path, good);
    // The same bytes under a .jpg name, so the box of zero width is the reason for the refusal.
    EXPECT_FALSE(GetJpegExifThumbnail(path, &none, &width, &height, &makerNote));
}

TEST(ExifThumbnail, UncompressedThumbnailsAreRead) {
    // Sixteen pixels of three bytes make exactly the 48 that a 4 × 4 uncompressed thumbnail needs.
    // With one colour throughout, whichever pixels are picked in scaling down to 2 × 2 give the
    // same bytes.
    QByteArray rgb;
    for (int i = 0; i < 4 * 4; ++i)
        rgb += QByteArray("\x10\x80\xF0", 3);
    CFileReader reader(
        JpegWithExif(BuildTiff(true, {{}, {}, {}, {Short(256, 4), Short(257, 4), Short(259, 1)}, rgb})));
    QSize box(2, 2);
    int width = 0, height = 0, makerNote = 0;
    auto dib = GetJpegExifThumbnailFrom(reader, &box, &width, &height, &makerNote);
    ASSERT_TRUE(dib);
    EXPECT_EQ(box, QSize(2, 2));
    EXPECT_EQ(dib->Bits()[0], 0xF0);
    EXPECT_EQ(dib->Bits()[2], 0x10);
}

TEST(ExifThumbnail, MatchesDjpegOfExiftoolsThumbnail) {
    if (!HaveTools({"exiftool", "convert", "djpeg"}))
        GTEST_SKIP() << "exiftool, ImageMagick and libjpeg-turbo-progs are needed";
    QTemporaryDir dir;
    const QString photo = dir.filePath("a.jpg"), thumb = dir.filePath("t.jpg");
    ASSERT_FALSE(RunTool("convert", {"-size", "640x480", "gradient:red-blue", photo}).isNull());
    // Sampling 1x1 keeps the colour at full resolution, so the two decoders cannot differ in how
    // they enlarge it.
    ASSERT_FALSE(RunTool("convert", {"-size", "320x240", "-seed", "3", "plasma:fractal", "-sampling-factor",
                                     "1x1", thumb})
                     .isNull());
    ASSERT_FALSE(
        RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Acme", "-ThumbnailImage<=" + thumb, photo})
            .isNull());
    const QString ppm = dir.filePath("t.ppm");
    ASSERT_FALSE(
        RunTool("sh", {"-c", QStringLiteral(
                                 "exiftool -b -ThumbnailImage '%1' | djpeg -nosmooth -dct float -pnm > '%2'")
                                 .arg(photo, ppm)})
            .isNull());
    const QImage reference(ppm);
    ASSERT_FALSE(reference.isNull());
    QSize box(160, 120);
    int width = 0, height = 0, makerNote = 0;
    auto dib = GetJpegExifThumbnail(photo, &box, &width, &height, &makerNote);
    ASSERT_TRUE(dib);
    ASSERT_EQ(box, QSize(160, 120));
    EXPECT_EQ(width, 640);
    int worst = 0;
    for (int g = 0; g < box.height(); ++g) {
        // The bitmap is stored bottom row first, while the reference counts from the top: g = 0 is
        // bitmap row 119.
        const std::uint8_t *row = dib->Bits() + dib->Stride() * (box.height() - 1 - g);
        for (int k = 0; k < box.width(); ++k) {
            // Nearest mapping without blending: going from 320 to 160 columns, k = 5 takes
            // reference column 10.
            const QRgb expected =
                reference.pixel(k * reference.width() / box.width(), g * reference.height() / box.height());
            worst = std::max({worst, std::abs(row[3 * k + 2] - qRed(expected)),
                              std::abs(row[3 * k + 1] - qGreen(expected)),
                              std::abs(row[3 * k] - qBlue(expected))});
        }
    }
    // A difference of up to 2 per channel is let through for rounding in the two decoders.
    EXPECT_LE(worst, 2);
}

TEST(ExifThumbnail, TiffThumbnailsComeFromIfd1) {
    QTemporaryDir dir;
    // Here the TIFF is the file itself, so the main size comes from tags 256 and 257 and not from
    // a JPEG frame.
    const QByteArray tiff = BuildTiff(
        true,
        {{Long(256, 640), Long(257, 480)}, {Short(37385, 0)}, {}, {Short(259, 6)}, TwoColourJpeg(160, 120)});
    for (const char *name : {"a.tif", "b.DNG", "c.tiff"}) {
        const QString path = dir.filePath(name);
        WriteFile(path, tiff);
        QSize box(80, 80);
        int width = 0, height = 0, flag = -1;
        auto dib = GetTiffExifThumbnail(path, &box, &width, &height, &flag);
        // .DNG in capitals is accepted, but .tiff is refused although the bytes are the same. The
        // flag starts at -1, so the 0 shows that it is written in the refused case as well.
        EXPECT_EQ(static_cast<bool>(dib), QByteArray(name) != "c.tiff") << name;
        EXPECT_EQ(flag, 0);
        if (dib) {
            EXPECT_EQ(box, QSize(80, 60));
            EXPECT_EQ(width, 640);
            EXPECT_EQ(height, 480);
        }
    }
}
