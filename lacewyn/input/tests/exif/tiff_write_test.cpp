/*
 * Writes ASCII tags, ratings and copied EXIF data into small picture files made on the spot, then
 * checks them with the reading functions and, for TIFFs, with outside programs. The TIFF tests
 * cover both byte orders and skip themselves when a tool is missing. Pictures come from
 * ImageMagick and tiffcp or, where the directory has to lie ahead of the pixels, from a hand-built
 * file whose offsets are computed here. The last test covers small lookup helpers and runs no
 * outside tool.
 */
#include "exif_fixtures.h"

#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_writer.h>
#include <lacewyn/input/picture_file_extras.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace exiftest;

namespace {

// An uncompressed 4 × 2 RGB TIFF whose IFD0 precedes its strip, as few writers place it.
QByteArray IfdFirstTiff(bool bigEndian) {
    // Two rows of four RGB pixels take 24 bytes, the length that entry 279 declares.
    const QByteArray pixels(4 * 2 * 3, '\x7F');
    // Header 8, IFD0 of 9 entries: 2 + 108 + 4 = 114, bits-per-sample data 6 bytes, then the strip.
    const std::uint32_t strip = 8 + 114 + 6;
    // The entries stand in ascending tag order, as TIFF requires, so 258 is the third and the
    // patch below finds it at index 2.
    const Layout layout{{Long(256, 4), Long(257, 2), Short(258, 8), Short(259, 1), Short(262, 2),
                         Long(273, strip), Short(277, 3), Long(278, 2), Long(279, 24)},
                        {},
                        {},
                        {},
                        {}};
    // The cut below at 122 drops whatever follows IFD0, so the six bytes and the strip appended at
    // the end land at 122 and 128, the offsets the entries name.
    QByteArray tiff = BuildTiff(bigEndian, layout);
    // BitsPerSample: three values, put right after IFD0.
    tiff = tiff.left(8 + 114);
    // Taken after the cut, since changing the array's size could move its bytes and leave the
    // pointer stale.
    auto *data = reinterpret_cast<std::uint8_t *>(tiff.data());
    // Entry 3 (258) becomes count 3 pointing at the 6 bytes after IFD0.
    std::uint8_t *entry = data + 8 + 2 + 12 * 2;
    // An entry is tag (2 bytes), type (2), count (4) and value or offset (4), so the count is at
    // +4 and the value at +8. Three shorts need 6 bytes, more than the 4-byte field holds, so it
    // takes the offset 122 instead.
    ExifPut32(entry + 4, 3, bigEndian);
    ExifPut32(entry + 8, 8 + 114, bigEndian);
    QByteArray bits(6, '\0');
    for (int i = 0; i < 3; ++i)
        ExifPut16(reinterpret_cast<std::uint8_t *>(bits.data()) + 2 * i, 8, bigEndian);
    return tiff + bits + pixels;
}

// Gives -1 where no directory is located, a number that a directory's size cannot be.
int EntryCount(const QString &path) {
    CFileReader reader(path);
    ExifLocation location;
    if (!LocateExif(reader, &location))
        return -1;
    return static_cast<int>(ExifReadDirectory(reader, 0, location.ifd0).size());
}

} // namespace

TEST(TiffWrite, AsciiTagsAndRatingsKeepTiffsSound) {
    if (!HaveTools({"convert", "tiffcp", "tiffinfo", "compare", "exiftool"}))
        GTEST_SKIP() << "ImageMagick, libtiff-tools and exiftool are needed";
    QTemporaryDir dir;
    const QString made = dir.filePath("made.tif");
    ASSERT_FALSE(RunTool("convert", {"-size", "33x17", "gradient:red-blue", made}).isNull());
    struct Case {
        const char *name;
        QStringList tiffcp; // empty: the hand-made IFD-first file
        bool bigEndian;
    } const cases[] = {{"ii.tif", {"-L"}, false},
                       {"mm.tif", {"-B"}, true},
                       {"first-ii.tif", {}, false},
                       {"first-mm.tif", {}, true}};
    for (const Case &c : cases) {
        const QString path = dir.filePath(c.name),
                      before = dir.filePath(QStringLiteral("before-%1").arg(c.name));
        if (c.tiffcp.isEmpty())
            WriteFile(path, IfdFirstTiff(c.bigEndian));
        else
            ASSERT_FALSE(RunTool("tiffcp", c.tiffcp + QStringList{made, path}).isNull());
        // The untouched copy is the reference for the pixel comparison at the end of the loop.
        QFile::copy(path, before);
        // The first write makes sure that tag 305 is there, whether or not the file came with one,
        // so the count taken next includes it. The second text needs 14 bytes with its terminator
        // against 6 for the first, so it cannot fit in the same space, yet the number of entries
        // must stay the same.
        ASSERT_EQ(SetTiffAsciiTag(path, 305, "First"), 1) << c.name;
        const int entries = EntryCount(path);
        ASSERT_EQ(SetTiffAsciiTag(path, 305, "Second writer"), 1);
        EXPECT_EQ(EntryCount(path), entries) << "305 is replaced, not added again";
        ASSERT_TRUE(WritePictureRating(path, 4));
        EXPECT_EQ(ReadPictureRating(path), 4);
        int exit = -1;
        // tiffinfo reports warnings on standard error; the shell joins them to the output so that
        // the search below sees them.
        const QByteArray info = RunTool("sh", {"-c", QStringLiteral("tiffinfo '%1' 2>&1").arg(path)}, &exit);
        EXPECT_EQ(exit, 0);
        // libtiff names no rating tag; any other warning is a fault of the file.
        EXPECT_FALSE(
            QString::fromUtf8(info).remove("Warning, Unknown field with tag 18246").contains("Warning"))
            << info.constData();
        EXPECT_TRUE(info.contains("Second writer")) << info.constData();
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-Rating", path}).trimmed(), "4");
        EXPECT_EQ(RunTool("exiftool", {"-s3", "-Software", path}).trimmed(), "Second writer");
        // compare prints its metric on standard error too. AE counts the pixels that differ, so 0
        // means that the two tag writes and the rating left the picture itself unchanged.
        const QByteArray ae = RunTool(
            "sh", {"-c", QStringLiteral("compare -quiet -metric AE '%1' '%2' null: 2>&1").arg(before, path)},
            &exit);
        EXPECT_EQ(ae.trimmed(), "0") << c.name;
    }
}

TEST(TiffWrite, CopyExifToABigEndianTarget) {
    if (!HaveTools({"convert", "tiffcp", "exiftool"}))
        GTEST_SKIP() << "ImageMagick, libtiff-tools and exiftool are needed";
    QTemporaryDir dir;
    const QString made = dir.filePath("made.tif"), source = dir.filePath("src.tif"),
                  target = dir.filePath("dst.tif");
    ASSERT_FALSE(RunTool("convert", {"-size", "40x30", "xc:orange", made}).isNull());
    // The source is little-endian and the target big-endian, so multi-byte values have to be
    // converted while they are copied.
    ASSERT_FALSE(RunTool("tiffcp", {"-L", made, source}).isNull());
    ASSERT_FALSE(RunTool("tiffcp", {"-B", made, target}).isNull());
    ASSERT_FALSE(
        RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Acme Cameras", "-Model=Cam9",
                             "-ExposureTime=0.004", "-FNumber=2.8", "-ISO=200", "-InteropIndex=R98", source})
            .isNull());
    ASSERT_EQ(CopyExifToTiff(target, source), 1);
    const QString listed =
        QString::fromUtf8(RunTool("exiftool", {"-s", "-n", "-ExposureTime", "-FNumber", "-ISO", "-Make",
                                               "-Model", "-Software", target}));
    // With -n exiftool prints plain numbers, hence 0.004 here, while GetExifTagValue below gives
    // the same time as a fraction: 1 / 0.004 = 250.
    EXPECT_TRUE(listed.contains(QRegularExpression("ExposureTime\\s*: 0.004"))) << qPrintable(listed);
    EXPECT_TRUE(listed.contains(QRegularExpression("FNumber\\s*: 2.8")));
    EXPECT_TRUE(listed.contains(QRegularExpression("ISO\\s*: 200")));
    EXPECT_TRUE(listed.contains(QRegularExpression("Make\\s*: Acme Cameras")));
    EXPECT_TRUE(listed.contains("Software"));
    EXPECT_EQ(GetExifTagValue(target, "Exposure"), "1/250");
    // A source without an EXIF directory copies nothing and leaves the target alone.
    const QByteArray kept = ReadFile(target);
    EXPECT_EQ(CopyExifToTiff(target, made), 0);
    EXPECT_EQ(ReadFile(target), kept);
}

TEST(TiffWrite, JpegRatingsRoundTrip) {
    QTemporaryDir dir;
    const QString tagged = dir.filePath("tagged.jpg"), plain = dir.filePath("plain.jpg");
    WriteFile(tagged, JpegWithExif(BuildTiff(true, {{Ascii(271, "Acme")}, {Short(37385, 1)}, {}, {}, {}})));
    WriteFile(plain, SolidJpeg(8, 8, 1, 2, 3));
    for (const QString &path : {tagged, plain}) {
        EXPECT_EQ(ReadPictureRating(path), 0);
        ASSERT_TRUE(WritePictureRating(path, 3));
        EXPECT_EQ(ReadPictureRating(path), 3);
        // The second rating has to replace the first: 5 is read back, not 3.
        ASSERT_TRUE(WritePictureRating(path, 5));
        EXPECT_EQ(ReadPictureRating(path), 5);
        if (HaveTools({"exiftool"})) {
            EXPECT_EQ(RunTool("exiftool", {"-s3", "-Rating", path}).trimmed(), "5");
        }
    }
    // The maker's tag, present before the ratings, has survived both writes.
    EXPECT_EQ(GetExifTagValue(tagged, "Manufacturer"), "Acme");
    WriteFile(dir.filePath("note.txt"), "not a picture");
    EXPECT_FALSE(WritePictureRating(dir.filePath("note.txt"), 2));
    EXPECT_EQ(ReadFile(dir.filePath("note.txt")), "not a picture");
}

TEST(PictureFileExtras, Helpers) {
    QTemporaryDir dir;
    const QString jpg = dir.filePath("a.JPG");
    WriteFile(jpg, SolidJpeg(8, 8, 1, 2, 3));
    // Case is ignored but the whole extension must match: JPG fits jpg, while "pg" does not,
    // though the name ends in it. A file that does not exist matches nothing.
    EXPECT_TRUE(HasListedExtension(jpg, "jpg|jpeg"));
    EXPECT_FALSE(HasListedExtension(jpg, "pg|jpeg"));
    EXPECT_FALSE(HasListedExtension(dir.filePath("missing.jpg"), "jpg"));
    // The count is the byte length divided by the size of the type: 24 bytes hold 3 rationals of
    // 8, 12 shorts of 2, 6 longs of 4 or 24 characters.
    EXPECT_EQ(PropertyItemCount(5, 24), 3u);
    EXPECT_EQ(PropertyItemCount(3, 24), 12u);
    EXPECT_EQ(PropertyItemCount(4, 24), 6u);
    EXPECT_EQ(PropertyItemCount(2, 24), 24u);
    const std::uint8_t bytes[4] = {0x34, 0x12, 0, 0};
    // The bytes are read as little-endian, so 0x34, 0x12 gives 0x1234. One byte is too few for a
    // short and gives 0, as does type 5 with these four bytes.
    EXPECT_EQ(PropertyItemValue(3, bytes, 2), 0x1234u);
    EXPECT_EQ(PropertyItemValue(3, bytes, 1), 0u);
    EXPECT_EQ(PropertyItemValue(1, bytes, 1), 0x34u);
    EXPECT_EQ(PropertyItemValue(5, bytes, 4), 0u);
    QString classId;
    EXPECT_GE(FindImageEncoder("image/png", &classId), 0);
    EXPECT_EQ(classId, "png");
    EXPECT_EQ(FindImageEncoder("image/x-none", &classId), -1);
}
