/*
 * Tests the EXIF readers on files built in memory and, in the last test, on files tagged by
 * exiftool. TextOf puts one entry into a JPEG and returns one formatted text, which lets a table
 * of cases run in both byte orders. The numeric ids select the text to produce and are separate
 * from the TIFF tag numbers in the entries. Most tests read bytes through a CFileReader; those
 * that need a path write into a temporary folder.
 */
#include "exif_fixtures.h"

#include <lacewyn/input/exif/exif_tags.h>

#include <QDateTime>
#include <QLocale>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

using namespace exiftest;

namespace {

// The text ReadExifTags gives one tag in a hand-built file's EXIF directory.
QString TextOf(bool bigEndian, const Entry &entry, int stringId) {
    // The entry goes into the EXIF directory even for tags such as 271, which a later test puts
    // into IFD0, so the reader has to find it in either place.
    CFileReader reader(JpegWithExif(BuildTiff(bigEndian, {{}, {entry}, {}, {}, {}})));
    QStringList values;
    ReadExifTagsFrom(reader, {stringId}, &values);
    // value(0) gives an empty string if the list is empty, so a missing result does not index out
    // of range.
    return values.value(0);
}

} // namespace

TEST(ExifRead, FormattersGiveTheirTextsInBothByteOrders) {
    // Exposure 10/2500 prints as 1/250, but 2/1 prints as a plain 2. The signed -2/3 prints with
    // six significant digits. Some values have words of their own, such as "Off" for a zoom of
    // 0/0, while orientation 9 lies outside the defined 1 to 8 and gives an empty text. Month 13
    // fails the range check, so the date is returned as it stands; 30 February passes it but is no
    // real date and becomes "Invalid DateTime".
    struct Case {
        Entry entry;
        int stringId;
        const char *text;
    } const cases[] = {
        {Rational(33434, {10, 2500}), 22, "1/250"},
        {Rational(33434, {2, 1}), 22, "2"},
        {Rational(33434, {0, 10}), 22, ""},
        {Rational(33434, {5, 0}), 22, ""}, // a zero denominator reads 0/1
        {Rational(33437, {28, 10}), 23, "2.8"},
        {Rational(41988, {0, 0}), 37, "Off"},
        {Rational(41988, {3, 2}), 37, "1.5"},
        {Short(41989, 0), 38, "Unknown"},
        {Short(41989, 50), 38, "50"},
        {Short(274, 6), 18, " 90 left"},
        {Short(274, 5), 18, "Horzizontal flip + 90 left"},
        {Short(274, 9), 18, ""},
        {Short(34855, 400), 24, "400"},
        {Short(37385, 1), 30, ""},
        {Long(40962, 4000), 33, "4000"},
        {Short(40963, 3000), 34, "3000"},
        {SRational(37380, {static_cast<std::uint32_t>(-2), 3}), 26, "-0.666667"},
        {Ascii(271, "Acme"), 16, "Acme"},
        {Ascii(271, "Caf\xe9"), 16, "Caf\u00e9"}, // not UTF-8: Latin-1
        {Ascii(271, "Caf\xc3\xa9"), 16, "Caf\u00e9"},
        {Ascii(306, "2023:13:01 10:00:00"), 20, "2023:13:01 10:00:00"},
        {Ascii(306, "2023:02:30 10:00:00"), 20, "Invalid DateTime"},
        {Short(271, 5), 16, ""}, // a text tag of another type
        {Ascii(33434, "fast"), 22, ""},
    };
    for (const bool bigEndian : {false, true})
        for (const Case &c : cases)
            EXPECT_EQ(TextOf(bigEndian, c.entry, c.stringId), QString::fromUtf8(c.text))
                << "tag " << c.entry.tag << (bigEndian ? " MM" : " II");
}

TEST(ExifRead, DatesPrintInTheLocalesShortForm) {
    // The expected text is made with the same system locale, so the test holds on machines with
    // different date formats.
    const QString expected =
        QLocale::system().toString(QDateTime(QDate(2021, 6, 5), QTime(14, 3, 9)), QLocale::ShortFormat);
    EXPECT_EQ(TextOf(false, Ascii(306, "2021:06:05 14:03:09"), 20), expected);
    // 24:00 and second 60 pass the range check but are no time of day.
    EXPECT_EQ(TextOf(true, Ascii(306, "2021:06:05 24:00:00"), 20), "Invalid DateTime");
}

TEST(ExifRead, FormatterRationalsChooseByTheirLetter) {
    CExifTagFormat format;
    // The format's letter picks the arithmetic: u and d divide as whole numbers, so 7/2 gives 3,
    // and g gives 3.5. Another letter yields the error text, and a zero denominator an empty one.
    EXPECT_EQ(format.FormatRational(7, 2, "%u"), "3");
    EXPECT_EQ(format.FormatRational(7, 2, "%d"), "3");
    EXPECT_EQ(format.FormatRational(7, 2, "%g"), "3.5");
    EXPECT_EQ(format.FormatRational(7, 2, "%x"), "Unknown type!");
    EXPECT_EQ(format.FormatRational(7, 0, "%g"), "");
    EXPECT_EQ(format.FormatValue(12, "%u"), "12");
}

TEST(ExifRead, NamesAndLookupByName) {
    QStringList names;
    GetExifTagNames(&names);
    ASSERT_EQ(names.size(), 27);
    EXPECT_EQ(names.front(), "Image title");
    EXPECT_EQ(names[9], "Exposure program");
    EXPECT_EQ(names.back(), "Sharpness");
    QTemporaryDir dir;
    const QString path = dir.filePath("a.jpg");
    WriteFile(path, JpegWithExif(BuildTiff(true, {{Ascii(271, "Acme")}, {Short(37385, 1)}, {}, {}, {}})));
    EXPECT_EQ(GetExifTagValue(path, "Manufacturer"), "Acme");
    // Names are matched with their case, so the lower-case spelling finds nothing.
    EXPECT_EQ(GetExifTagValue(path, "manufacturer"), "");
    EXPECT_EQ(GetExifTagValue(path, "flash"), "");
    // The name is right and the tag is in the file, but flash has no text form, as the table test
    // shows for id 30.
    EXPECT_EQ(GetExifTagValue(path, "Flash"), "");
    QStringList values;
    // A file that cannot be opened gives -1, unlike a readable file without EXIF data, which gives
    // 0.
    EXPECT_EQ(ReadExifTags(dir.filePath("missing.jpg"), {}, &values), -1);
    // The count covers tags 271 and 37385, so flash counts although its text is empty. The list
    // still has a slot for each of the 27 names.
    EXPECT_EQ(ReadExifTags(path, {}, &values), 2);
    EXPECT_EQ(values.size(), 27);
}

TEST(ExifRead, GpsPositionAndFlash) {
    for (const bool bigEndian : {false, true}) {
        // Each coordinate is three rationals for degrees, minutes and seconds; 2964/100 stands for
        // 29.64 seconds. Flash value 0x19 has its lowest bit set, which means the flash fired.
        const Layout layout{{},
                            {Short(37385, 0x19)},
                            {Ascii(1, "S"), Rational(2, {48, 1, 51, 1, 2964, 100}), Ascii(3, "E"),
                             Rational(4, {2, 1, 17, 1, 4020, 100})},
                            {},
                            {}};
        CFileReader reader(JpegWithExif(BuildTiff(bigEndian, layout)));
        // Starting at -1 shows that the call really wrote both flags, since south is reported as
        // 0.
        int north = -1, east = -1;
        double latitude = 0, longitude = 0;
        ASSERT_EQ(GetExifGpsPositionFrom(reader, &north, &latitude, &east, &longitude), 1);
        EXPECT_EQ(north, 0);
        EXPECT_EQ(east, 1);
        EXPECT_NEAR(latitude, 48 + 51 / 60.0 + 29.64 / 3600, 1e-9);
        EXPECT_NEAR(longitude, 2 + 17 / 60.0 + 40.2 / 3600, 1e-9);
        // The flash check reads from the current position, so the reader must first be moved to
        // the segment.
        reader.Seek(FindJpegExifSegment(reader));
        EXPECT_EQ(IsFlashFiredInBlock(reader), 1);
    }
    // A zero denominator leaves the value unknown.
    CFileReader broken(JpegWithExif(BuildTiff(
        false, {{}, {}, {Rational(2, {48, 0, 1, 1, 1, 1}), Rational(4, {2, 1, 1, 1, 1, 1})}, {}, {}})));
    int north = 0, east = 0;
    double latitude = 0, longitude = 0;
    EXPECT_EQ(GetExifGpsPositionFrom(broken, &north, &latitude, &east, &longitude), 0);
    // The unknown latitude is marked with -1, and the call as a whole returns 0.
    EXPECT_EQ(latitude, -1);
}

TEST(ExifRead, OnlyTheFirstApp1SegmentCounts) {
    const QByteArray exif =
        JpegWithExif(BuildTiff(false, {{Ascii(271, "Acme")}, {Short(37385, 1)}, {}, {}, {}}));
    // A foreign APP1 segment: its length field of 0x20 counts itself but not the two marker bytes,
    // so the whole segment takes 0x22 bytes. The literal supplies 33 of these and resize adds the
    // last.
    QByteArray xmp("\xFF\xE1\0\x20http://ns.adobe.com/xap/1.0/\0", 33);
    xmp.resize(0x22);
    // Inserted after the two-byte start marker, which puts it ahead of the EXIF segment.
    const QByteArray xmpFirst = exif.left(2) + xmp + exif.mid(2);
    CFileReader reader(xmpFirst);
    // The EXIF segment is still in the file, but the search stops at the first APP1 and returns 0
    // for not found.
    EXPECT_EQ(FindJpegExifSegment(reader), 0u);
    QStringList values;
    EXPECT_EQ(ReadExifTagsFrom(reader, {}, &values), 0);
    // The unchanged file shows that the insertion alone caused the result above.
    CFileReader plain(exif);
    EXPECT_NE(FindJpegExifSegment(plain), 0u);
}

TEST(ExifRead, MatchesExiftoolOnTaggedJpegsAndATiff) {
    if (!HaveTools({"exiftool", "convert", "tiffcp"}))
        GTEST_SKIP() << "exiftool, ImageMagick and libtiff-tools are needed";
    QTemporaryDir dir;
    for (const char *order : {"MM", "II"}) {
        const QString jpg = dir.filePath(QStringLiteral("%1.jpg").arg(order));
        ASSERT_FALSE(RunTool("convert", {"-size", "64x48", "gradient:red-blue", jpg}).isNull());
        // The expected dump follows from these values: 0.004 seconds prints as 1/250, and flash 25
        // is odd, so its lowest bit reports a fired flash. The longitude is west, which tests the
        // sign handling below.
        ASSERT_FALSE(
            RunTool("exiftool",
                    {"-q", "-overwrite_original", QStringLiteral("-ExifByteOrder=%1").arg(order),
                     "-Make=Acme", "-Model=Cam9", "-ExposureTime=0.004", "-FNumber=2.8", "-ISO=200",
                     "-DateTimeOriginal=2020:01:02 03:04:05", "-ExifIFD:Flash#=25", "-GPSLatitude=48.8582",
                     "-GPSLatitudeRef=N", "-GPSLongitude=2.2945", "-GPSLongitudeRef=W", jpg})
                .isNull());
        const QString dump = QString::fromUtf8(RunTool(ExifdumpPath(), {jpg}));
        EXPECT_TRUE(dump.contains("Manufacturer=Acme\n")) << qPrintable(dump);
        EXPECT_TRUE(dump.contains("Model=Cam9\n"));
        EXPECT_TRUE(dump.contains("Exposure=1/250\n"));
        EXPECT_TRUE(dump.contains("F Number=2.8\n"));
        EXPECT_TRUE(dump.contains("ISO speed ratings=200\n"));
        EXPECT_TRUE(dump.contains("FlashFired=1\n"));
        // The text reader returns the stored characters, without the locale formatting applied to
        // dates elsewhere.
        EXPECT_EQ(ReadExifAsciiTag(jpg, 36867), "2020:01:02 03:04:05");
        // With -n exiftool prints plain numbers and with -s3 only the values, one per line in the
        // order asked: latitude, longitude, flash.
        const QStringList reference = QString::fromUtf8(RunTool("exiftool", {"-n", "-s3", "-GPSLatitude",
                                                                             "-GPSLongitude", "-Flash", jpg}))
                                          .split('\n', Qt::SkipEmptyParts);
        // Guards the three index accesses below.
        ASSERT_EQ(reference.size(), 3);
        int north = 0, east = 0;
        double latitude = 0, longitude = 0;
        ASSERT_TRUE(GetExifGpsPosition(jpg, &north, &latitude, &east, &longitude));
        // The program returns a magnitude with a direction flag, while exiftool's number carries a
        // sign. West clears the east flag, so 2.2945 is compared as -2.2945.
        EXPECT_NEAR(north ? latitude : -latitude, reference[0].toDouble(), 1e-6);
        EXPECT_NEAR(east ? longitude : -longitude, reference[1].toDouble(), 1e-6);
        EXPECT_TRUE(dump.contains(QStringLiteral("FlashFired=%1\n").arg(reference[2].toInt() & 1)));
    }
    const QString tif = dir.filePath("t.tif");
    ASSERT_FALSE(RunTool("convert", {"-size", "32x16", "xc:green", dir.filePath("s.tif")}).isNull());
    // tiffcp -B rewrites the file in big-endian order, so this part covers a bare TIFF in that
    // order instead of a JPEG segment.
    ASSERT_FALSE(RunTool("tiffcp", {"-B", dir.filePath("s.tif"), tif}).isNull());
    ASSERT_FALSE(RunTool("exiftool", {"-q", "-overwrite_original", "-Make=Tiffco", "-ExposureTime=0.5", tif})
                     .isNull());
    const QString dump = QString::fromUtf8(RunTool(ExifdumpPath(), {tif}));
    EXPECT_TRUE(dump.contains("Manufacturer=Tiffco\n")) << qPrintable(dump);
    EXPECT_TRUE(dump.contains("Exposure=1/2\n"));
}
