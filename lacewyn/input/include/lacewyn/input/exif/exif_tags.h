#pragma once
// EXIF tags as display texts: the 27 named tags, their formatters, GPS position and flash.
#include <lacewyn/input/exif/exif_directory.h>

#include <QString>
#include <QStringList>

#include <cstdint>
#include <vector>

// A known tag's value as read, before it is formatted: the text of an ASCII value, else the
// numbers (SHORT and LONG values, or the numerators with their denominators).
struct ExifTagValue {
    std::uint16_t tag = 0;
    QString text;
    std::vector<std::uint32_t> numbers;
    std::vector<std::uint32_t> denominators;
};

// The 40 known tags, in the order of their notification hooks.
const std::vector<std::uint16_t> &ExifHookTags();
// The hook number of a tag (its index in ExifHookTags()), -1 for tags without one.
int ExifHookOf(std::uint16_t tag);

// Formatter slots: 0 to 39 format the known tags (33437 and 37386 share 0; 1, a further "%g"
// rational formatter, formats none); the last three are the general ones.
enum ExifFormatSlot : int { kExifSlotText = 40, kExifSlotNothing = 41, kExifSlotUnsupported = 42 };
// The formatter slot of a known tag, -1 for others.
int ExifFormatSlotOf(std::uint16_t tag);

// Turns values into texts; every formatter can be replaced in a derived class.
class CExifTagFormat {
public:
    virtual ~CExifTagFormat() = default;
    // Formatter `slot` on a value: each slot calls the formatter of its tag's kind below.
    virtual QString FormatSlot(int slot, const ExifTagValue &value);
    // 33434: empty for n 0, "1/%u" of d / n below 1, else "%3g" without its padding.
    virtual QString FormatExposure(std::uint32_t numerator, std::uint32_t denominator);
    // 41988: "%g", or "Off" when either part is 0.
    virtual QString FormatZoom(std::uint32_t numerator, std::uint32_t denominator);
    // 37377: "%g" of d / n, empty for n 0.
    virtual QString FormatShutterSpeed(std::int32_t numerator, std::int32_t denominator);
    // 274: the orientation names of 1 to 8, else empty.
    virtual QString FormatOrientation(unsigned value);
    // 41989: "%u", "Unknown" for 0.
    virtual QString FormatFocalLength35(unsigned value);
    // 18246: "%u", empty for 0.
    virtual QString FormatRating(unsigned value);
    // GPS time of day from three rationals.
    virtual QString FormatGpsTime(const std::vector<std::uint32_t> &numerators,
                                  const std::vector<std::uint32_t> &denominators);
    // "%d:%d:%d %d:%d:%d" as the locale's short date and time; other texts unchanged.
    virtual QString FormatDate(const QString &text);
    // The letter after the first "%" chooses: g floating, d signed, u unsigned quotient.
    virtual QString FormatRational(std::uint32_t numerator, std::uint32_t denominator, const char *format);
    virtual QString FormatSignedRational(std::int32_t numerator, std::int32_t denominator,
                                         const char *format);
    virtual QString FormatValue(std::int64_t value, const char *format);
    virtual QString FormatText(const QString &text) { return text; }
    virtual QString FormatNothing() { return {}; }
    virtual QString FormatUnsupported() { return {}; }
};

// Reads an entry's value by its type and hands it to the formatter.
class CExifTagReader {
public:
    virtual ~CExifTagReader() = default;
    // The reader is positioned at the base.
    virtual QString FormatTag(CFileReader &reader, const ExifIfdEntry &entry, CExifTagFormat &format);
    virtual QString FormatOther(CFileReader &reader, const ExifIfdEntry &entry, CExifTagFormat &format);
    virtual QString FormatUnsupported(CFileReader &reader, const ExifIfdEntry &entry, CExifTagFormat &format);
    // Notification hook `hook` (see ExifHookOf): the value just read, before it is formatted.
    // Empty here; a derived reader collects values through it.
    virtual void OnTagValue(int hook, const ExifTagValue &value) {
        (void)hook;
        (void)value;
    }

    // Reads a tag of the formatter table by its row's type and count; false when it does not fit.
    virtual bool ReadTagValue(CFileReader &reader, const ExifIfdEntry &entry, ExifTagValue *value);
    // Value readers: false when the data cannot be read or the type does not fit.
    virtual bool ReadAscii(CFileReader &reader, const ExifIfdEntry &entry, QString *text);
    virtual bool ReadBytes(CFileReader &reader, const ExifIfdEntry &entry, QByteArray *bytes);
    virtual bool ReadShorts(CFileReader &reader, const ExifIfdEntry &entry,
                            std::vector<std::uint32_t> *values);
    virtual bool ReadLongs(CFileReader &reader, const ExifIfdEntry &entry,
                           std::vector<std::uint32_t> *values);
    // A zero denominator reads as 0/1.
    virtual bool ReadRationals(CFileReader &reader, const ExifIfdEntry &entry,
                               std::vector<std::uint32_t> *numerators,
                               std::vector<std::uint32_t> *denominators);
};

// "ANSI" text of a tag: UTF-8 when valid, else Latin-1, ended at the first zero.
QString ExifText(const QByteArray &bytes);

// Fills values (one per wanted id, empty for all 27 names) and answers how many were found;
// -1 when the file cannot be opened.
int ReadExifTags(const QString &path, const std::vector<int> &wantedIds, QStringList *values,
                 CExifTagFormat *format = nullptr, CExifTagReader *reader = nullptr);
// The same over an open reader (a memory block, for instance).
int ReadExifTagsFrom(CFileReader &reader, const std::vector<int> &wantedIds, QStringList *values,
                     CExifTagFormat *format = nullptr, CExifTagReader *tagReader = nullptr);
// The text of the tag with that display name (exact), empty when absent or unknown.
QString GetExifTagValue(const QString &path, const QString &displayName);
// Appends the 27 display names in table order.
void GetExifTagNames(QStringList *names);
// The display name of a string id (the names and the value texts).
QString ExifString(int id);
// The string id of each named tag, in table order.
const std::vector<int> &ExifTagStringIds();

// 1 when both latitude and longitude were found (degrees, unsigned; the flags give the sides).
int GetExifGpsPosition(const QString &path, int *north, double *latitude, int *east, double *longitude);
int GetExifGpsPositionFrom(CFileReader &reader, int *north, double *latitude, int *east, double *longitude);
// The reader stands at an APP1 length field (Block) or at a TIFF file's start (Directory); 1 when
// the flash fired. A short read throws ExifEof.
int IsFlashFiredInBlock(CFileReader &reader);
int IsFlashFiredInDirectory(CFileReader &reader);
// The text of an ASCII tag in IFD0 or the EXIF directory, unformatted; empty when absent.
QString ReadExifAsciiTag(const QString &path, std::uint16_t tag);
// The first value of a tag in IFD0 or the EXIF directory; false when absent.
bool ReadExifNumber(CFileReader &reader, std::uint16_t tag, std::uint32_t *value);
