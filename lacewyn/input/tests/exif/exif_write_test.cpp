/*
 * Checks what saving a picture as JPEG does with the Exif block of the file it came from. The
 * block is carried over in its own byte order, its size tags are set to the new picture, and its
 * previews are made anew unless the caller keeps them or they would overflow the segment. The
 * tests build a source, let SaveJpegFile write a target, and read tags or the raw segment back
 * from disk. A failed save must leave the old target as it was.
 */
#include "exif_fixtures.h"
#include "qimage_source.h"

#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_thumbnail.h>
#include <lacewyn/input/exif/exif_writer.h>
#include <lacewyn/input/picture_file_extras.h>

#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exiftest;
using lacewyn::exiftool::QImageSource;

namespace {

QImage Gradient(int width, int height) {
    QImage image(width, height, QImage::Format_RGB888);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x * 255 / width, y * 255 / height, 128));
    return image;
}

// A camera-like source: Make, a date, the picture size, a maker-note preview and a thumbnail.
QByteArray CameraJpeg(bool bigEndian) {
    // The tags say 64 × 48, a size none of the saved pictures has, so a tag left as it was fails
    // the checks.
    const Layout layout{{Ascii(271, "Acme"), Ascii(272, "Cam9")},
                        {Ascii(36867, "2020:01:02 03:04:05"), Long(40962, 64), Long(40963, 48),
                         Undefined(37500, SolidJpeg(64, 48, 0, 255, 0)), Rational(33434, {1, 250})},
                        {},
                        {Short(259, 6)},
                        SolidJpeg(160, 120, 255, 0, 0)};
    return JpegWithExif(BuildTiff(bigEndian, layout), 64, 48);
}

std::uint32_t NumberTag(const QString &path, std::uint16_t tag) {
    CFileReader reader(path);
    std::uint32_t value = 0;
    ReadExifNumber(reader, tag, &value);
    return value;
}

QByteArray ExifSegmentOf(const QString &path) {
    QByteArray block;
    ReadExifBlock(&block, path);
    return block;
}

} // namespace

TEST(ExifWrite, ResaveCarriesTheBlockRefreshed) {
    QTemporaryDir dir;
    for (const bool bigEndian : {false, true}) {
        const QString source = dir.filePath("src.jpg"), target = dir.filePath("out.jpg");
        WriteFile(source, CameraJpeg(bigEndian));
        const QImageSource picture(Gradient(200, 100));
        // The fourth argument is 0 to have new previews made; the next test passes 1 to keep the
        // old thumbnail.
        ASSERT_EQ(SaveJpegFile(&picture, target, source, 0, 90), 1);
        EXPECT_EQ(GetExifTagValue(target, "Manufacturer"), "Acme");
        EXPECT_EQ(ReadExifAsciiTag(target, 36867), "2020:01:02 03:04:05");
        EXPECT_EQ(NumberTag(target, 40962), 200u);
        EXPECT_EQ(NumberTag(target, 40963), 100u);
        const QByteArray block = ExifSegmentOf(target);
        ASSERT_FALSE(block.isEmpty());
        // Two marker bytes, two length bytes and the six of "Exif" with its zeros come first, so
        // the TIFF byte order mark is at 10.
        EXPECT_TRUE(block.mid(10, 2) == (bigEndian ? "MM" : "II"));
        // The length is big-endian in either case and counts itself but not the marker, hence size
        // - 2. The casts stop a byte of 0x80 or more from being sign-extended.
        EXPECT_EQ((std::uint8_t(block[2]) << 8 | std::uint8_t(block[3])), block.size() - 2);
        QSize box(320, 320);
        int width = 0, height = 0, makerNote = 0;
        auto preview = GetJpegExifThumbnail(target, &box, &width, &height, &makerNote);
        ASSERT_TRUE(preview);
        EXPECT_EQ(makerNote, 1);
        // The new picture is 2:1; the old 4:3 preview could not give this shape.
        EXPECT_EQ(box, QSize(320, 160)); // the new 320 × 160 preview
    }
}

TEST(ExifWrite, KeepCopiesTheOldThumbnailBytes) {
    QTemporaryDir dir;
    const QString source = dir.filePath("src.jpg"), target = dir.filePath("out.jpg");
    WriteFile(source, CameraJpeg(false));
    const QByteArray oldThumbnail = SolidJpeg(160, 120, 255, 0, 0);
    const QImageSource picture(Gradient(40, 30));
    ASSERT_EQ(SaveJpegFile(&picture, target, source, 1, 90), 1);
    // A byte-for-byte match, which relies on SolidJpeg giving the same bytes for the same
    // arguments.
    EXPECT_TRUE(ExifSegmentOf(target).contains(oldThumbnail));
    EXPECT_EQ(NumberTag(target, 40962), 40u);
}

TEST(ExifWrite, SourcesWithoutExifGivePlainJpegs) {
    QTemporaryDir dir;
    const QString png = dir.filePath("a.png"), target = dir.filePath("out.jpg");
    ASSERT_TRUE(Gradient(20, 10).save(png));
    const QImageSource picture(Gradient(20, 10));
    ASSERT_EQ(SaveJpegFile(&picture, target, png, 0, 90), 1);
    EXPECT_TRUE(ExifSegmentOf(target).isEmpty());
    EXPECT_EQ(QImage(target).size(), QSize(20, 10));
    // The same for a JPEG whose first APP1 is XMP.
    QByteArray xmp("\xFF\xE1\0\x08XMP\0\0\0", 10);
    // The segment length of 8 counts its own two bytes and the six of "XMP" with three zeros. It
    // goes in at offset 2, right after the start marker, which makes it the first segment. The
    // array size of 10 is given because the text contains zeros.
    WriteFile(dir.filePath("x.jpg"), SolidJpeg(8, 8, 1, 2, 3).insert(2, xmp));
    ASSERT_EQ(SaveJpegFile(&picture, target, dir.filePath("x.jpg"), 0, 90), 1);
    EXPECT_TRUE(ExifSegmentOf(target).isEmpty());
}

TEST(ExifWrite, FailuresLeaveTheOldTarget) {
    QTemporaryDir dir;
    const QString source = dir.filePath("src.jpg"), target = dir.filePath("out.jpg");
    WriteFile(source, CameraJpeg(true));
    WriteFile(target, "old contents");
    QImageSource failing(Gradient(30, 30));
    // A picture that fails part-way must not cost the old file, so the target may be replaced only
    // after the whole encode has succeeded.
    failing.FailFrom(10);
    EXPECT_EQ(SaveJpegFile(&failing, target, source, 0, 90), 0);
    EXPECT_EQ(ReadFile(target), "old contents");
    // A plain file stands where the folder would be, so the target cannot be created at all.
    WriteFile(dir.filePath("file"), "a file, not a folder");
    const QImageSource picture(Gradient(30, 30));
    EXPECT_EQ(SaveJpegFile(&picture, dir.filePath("file/out.jpg"), source, 0, 90), 0);
    EXPECT_EQ(ReadFile(dir.filePath("file")), "a file, not a folder");
}

TEST(ExifWrite, OversizedBlocksKeepTheirOldPreviews) {
    // A maker note that nearly fills the segment: new previews would not fit, so the old stay.
    QByteArray bulky = SolidJpeg(8, 8, 9, 9, 9);
    // The length field limits a segment to 65535 bytes, or 65537 with its marker, so 60000 of
    // filler leave less than 5535 for the rest.
    bulky += QByteArray(60000, '\x55');
    QByteArray block = MakeExifSegment(BuildTiff(
        false,
        {{Ascii(271, "A")}, {Undefined(37500, bulky)}, {}, {Short(259, 6)}, SolidJpeg(16, 16, 0, 0, 0)}));
    ASSERT_FALSE(block.isEmpty());
    const QImageSource picture(Gradient(640, 480));
    // Still a success: keeping the old previews is a fallback and not an error.
    ASSERT_EQ(RefreshExifBlock(&block, &picture, 0), 1);
    EXPECT_TRUE(block.contains(bulky));
    EXPECT_LE(block.size(), 65537);
}

TEST(ExifWrite, ResaveIsCleanForExiftool) {
    if (!HaveTools({"exiftool", "convert", "djpeg", "identify"}))
        GTEST_SKIP() << "exiftool, ImageMagick and libjpeg-turbo-progs are needed";
    QTemporaryDir dir;
    for (const char *order : {"MM", "II"}) {
        const QString a = dir.filePath("a.jpg"), t = dir.filePath("t.jpg"), b = dir.filePath("b.jpg");
        ASSERT_FALSE(RunTool("convert", {"-size", "640x480", "gradient:red-blue", a}).isNull());
        ASSERT_FALSE(RunTool("convert", {"-size", "160x120", "xc:red", t}).isNull());
        // The false sizes of 999 must give way to 640 and 480 in the resaved file.
        ASSERT_FALSE(
            RunTool("exiftool", {"-q", "-overwrite_original", QStringLiteral("-ExifByteOrder=%1").arg(order),
                                 "-Make=Acme", "-DateTimeOriginal=2020:01:02 03:04:05", "-ExifImageWidth=999",
                                 "-ExifImageHeight=999", "-ThumbnailImage<=" + t, a})
                .isNull());
        ASSERT_FALSE(RunTool(ExifdumpPath(), {"--resave", a, b}).isNull());
        int exit = 0;
        const QByteArray warnings = RunTool("exiftool", {"-validate", "-warning", "-a", "-s3", b}, &exit);
        EXPECT_EQ(warnings.trimmed(), "OK");
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-Make", b}).trimmed(), "Acme");
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-DateTimeOriginal", b}).trimmed(), "2020:01:02 03:04:05");
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-n", "-ExifImageWidth", b}).trimmed(), "640");
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-n", "-ExifImageHeight", b}).trimmed(), "480");
        // arg replaces %1 and leaves %w and %h for identify. Passing the thumbnail through djpeg
        // shows that it decodes, and not just that its tags are present.
        const QByteArray size =
            RunTool("sh", {"-c", QStringLiteral("exiftool -b -ThumbnailImage '%1' | djpeg | "
                                                "identify -format '%wx%h' -")
                                     .arg(b)});
        EXPECT_EQ(size, "160x120");
    }
}
