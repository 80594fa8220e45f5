#pragma once
// Hand-built EXIF data for the tests: TIFF structures in either byte order, JPEGs around them,
// and the outside tools the results are checked against.
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

namespace exiftest {

struct Entry {
    std::uint16_t tag;
    std::uint16_t type;
    std::vector<std::uint32_t> numbers; // SHORT, LONG, RATIONAL (numerator, denominator pairs)
    QByteArray bytes;                   // ASCII (zero added), BYTE, UNDEFINED
};

Entry Ascii(std::uint16_t tag, const char *text);
Entry Short(std::uint16_t tag, std::uint32_t value);
Entry Long(std::uint16_t tag, std::uint32_t value);
Entry Rational(std::uint16_t tag, std::vector<std::uint32_t> pairs);
Entry SRational(std::uint16_t tag, std::vector<std::uint32_t> pairs);
Entry Undefined(std::uint16_t tag, const QByteArray &bytes);

struct Layout {
    std::vector<Entry> ifd0;
    std::vector<Entry> exif; // a 34665 pointer joins IFD0 when not empty
    std::vector<Entry> gps;  // a 34853 pointer joins IFD0 when not empty
    std::vector<Entry> ifd1; // IFD1 exists when not empty or a thumbnail is given
    QByteArray thumbnail;    // 513 and 514 join IFD1
};

// TIFF data: header, directories in the order IFD0, EXIF, GPS, IFD1, then every outside value.
QByteArray BuildTiff(bool bigEndian, const Layout &layout);
// A w × h JPEG of one colour from the program's coder.
QByteArray SolidJpeg(int width, int height, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
// A JPEG carrying the TIFF data as its EXIF segment.
QByteArray JpegWithExif(const QByteArray &tiff, int width = 16, int height = 16);

void WriteFile(const QString &path, const QByteArray &bytes);
QByteArray ReadFile(const QString &path);
// Runs a program; its standard output, or a null array when it could not run or failed.
QByteArray RunTool(const QString &program, const QStringList &args, int *exitCode = nullptr);
// True when every named program is on the PATH.
bool HaveTools(const QStringList &programs);
QString ExifdumpPath();

} // namespace exiftest
