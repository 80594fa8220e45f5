/*
 * Turns raw EXIF numbers and dates into text for display. The functions for a particular kind of
 * value deal with its special cases first, and those for exposure, zoom and shutter speed then
 * pass the fraction to the rational formatters. These and FormatValue look up the conversion
 * letter in the caller's format and convert the number to the C type that letter expects. No state
 * is kept between calls.
 */
#include <lacewyn/input/exif/exif_tags.h>

#include <QDateTime>
#include <QLocale>

#include <cstdio>
#include <cstring>

namespace {

// The conversion letter after the first "%".
char ConversionOf(const char *format) {
    const char *percent = format ? std::strchr(format, '%') : nullptr;
    if (!percent)
        return 0;
    // Width and precision are passed over, so "%2.2f" gives 'f'. A length modifier is a letter
    // too: "%lu" gives 'l', which the formatters answer with the unknown type text.
    for (const char *p = percent + 1; *p; ++p)
        if ((*p >= 'a' && *p <= 'z') || (*p >= 'A' && *p <= 'Z'))
            return *p;
    return 0;
}

QString UnknownType() {
    return QStringLiteral("Unknown type!");
}

} // namespace

QString CExifTagFormat::FormatExposure(std::uint32_t numerator, std::uint32_t denominator) {
    if (numerator == 0)
        return {};
    // Below one second the text is a whole-number fraction, with the remainder dropped: 10/600
    // gives "1/60". A zero denominator cannot enter this branch and ends as empty text in
    // FormatRational.
    if (numerator < denominator)
        return QString::asprintf("1/%u", denominator / numerator);
    // "%3g" pads short numbers; the text carries no padding.
    return FormatRational(numerator, denominator, "%3g").trimmed();
}

QString CExifTagFormat::FormatZoom(std::uint32_t numerator, std::uint32_t denominator) {
    if (numerator == 0 || denominator == 0)
        return QStringLiteral("Off");
    return FormatRational(numerator, denominator, "%g");
}

QString CExifTagFormat::FormatShutterSpeed(std::int32_t numerator, std::int32_t denominator) {
    if (numerator == 0)
        return {};
    // The fraction is turned over, so 1/125 is shown as "125".
    return FormatSignedRational(denominator, numerator, "%g");
}

QString CExifTagFormat::FormatOrientation(unsigned value) {
    // Values 1 to 8 map to the strings 42 to 49; others give empty text.
    return value >= 1 && value <= 8 ? ExifString(41 + static_cast<int>(value)) : QString();
}

QString CExifTagFormat::FormatFocalLength35(unsigned value) {
    return value == 0 ? ExifString(50) : QString::asprintf("%u", value);
}

QString CExifTagFormat::FormatRating(unsigned value) {
    return value == 0 ? QString() : QString::asprintf("%u", value);
}

QString CExifTagFormat::FormatGpsTime(const std::vector<std::uint32_t> &numerators,
                                      const std::vector<std::uint32_t> &denominators) {
    if (numerators.size() < 3 || denominators.size() < 3)
        return {};
    const auto part = [&](size_t i) { return static_cast<double>(numerators[i]) / denominators[i]; };
    // Hours and minutes lose their fraction while seconds keep two decimals: 12/1, 30/1 and
    // 1550/100 give "12:30:15.50".
    return QString::asprintf("%d:%d:%2.2f", static_cast<int>(part(0)), static_cast<int>(part(1)), part(2));
}

QString CExifTagFormat::FormatDate(const QString &text) {
    int f[6] = {};
    const QByteArray bytes = text.toLatin1().left(64);
    // All six numbers must be found, as in "2023:07:05 14:03:09"; other text is shown unchanged.
    if (std::sscanf(bytes.constData(), "%d:%d:%d %d:%d:%d", &f[0], &f[1], &f[2], &f[3], &f[4], &f[5]) != 6)
        return text;
    // This is only a coarse check, and a date outside it, such as one of all zeros, is returned as
    // it was stored.
    if (f[0] < 1970 || f[0] > 3000 || f[1] < 1 || f[1] > 12 || f[2] < 1 || f[2] > 31 || f[3] < 0 ||
        f[3] > 24 || f[4] < 0 || f[4] > 60 || f[5] < 0 || f[5] > 60)
        return text;
    const QDate date(f[0], f[1], f[2]);
    const QTime time(f[3], f[4], f[5]);
    // Some values pass the ranges above and still name no real moment, such as 30 February or hour
    // 24.
    if (!date.isValid() || !time.isValid())
        return QStringLiteral("Invalid DateTime");
    return QLocale::system().toString(QDateTime(date, time), QLocale::ShortFormat);
}

QString CExifTagFormat::FormatRational(std::uint32_t numerator, std::uint32_t denominator,
                                       const char *format) {
    if (denominator == 0)
        return {};
    // The argument's type has to match the conversion, or asprintf would misread it. For 7/2, "%g"
    // prints 3.5 while "%d" and "%u" print 3.
    switch (ConversionOf(format)) {
    case 'g':
    case 'f':
        return QString::asprintf(format, static_cast<double>(numerator) / denominator);
    case 'd':
        return QString::asprintf(format, static_cast<int>(numerator / denominator));
    case 'u':
        return QString::asprintf(format, numerator / denominator);
    default:
        return UnknownType();
    }
}

QString CExifTagFormat::FormatSignedRational(std::int32_t numerator, std::int32_t denominator,
                                             const char *format) {
    if (denominator == 0)
        return {};
    // Divided in 64 bits because -2147483648 / -1 does not fit in 32, where the division would be
    // undefined.
    const std::int64_t quotient = std::int64_t{numerator} / denominator;
    switch (ConversionOf(format)) {
    case 'g':
    case 'f':
        return QString::asprintf(format, static_cast<double>(numerator) / denominator);
    case 'd':
        return QString::asprintf(format, static_cast<int>(quotient));
    case 'u':
        return QString::asprintf(format, static_cast<unsigned>(quotient));
    default:
        return UnknownType();
    }
}

QString CExifTagFormat::FormatValue(std::int64_t value, const char *format) {
    switch (ConversionOf(format)) {
    case 'g':
    case 'f':
        return QString::asprintf(format, static_cast<double>(value));
    case 'd':
        return QString::asprintf(format, static_cast<int>(value));
    case 'u':
        // Only the low 32 bits are kept, so -1 prints as 4294967295.
        return QString::asprintf(format, static_cast<unsigned>(value));
    default:
        return UnknownType();
    }
}
