/*
 * Reads a picture's description and the date it was taken. Descriptions come from EXIF for a JPEG
 * and from the separately loaded TIFF module for a TIFF, while dates come from EXIF for both.
 * Missing data is an ordinary result here: an empty string or false.
 */
#include <lacewyn/shellutil/image_metadata.h>

#include <lacewyn/shellutil/shell_paths.h>
#include <lacewyn/shellutil/side_module.h>
#include <lacewyn/shellutil/tiff_tags_module.h>

#include <lacewyn/input/exif/exif_tags.h>

#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace lacewyn {

namespace {

QString TiffDescription(const QString &path) {
    // Being static, the module object is shared by later calls, so the library is looked for and
    // loaded only once.
    static SideModule tiffTags(kTiffTagsModule);
    auto *describe = tiffTags.Get<TiffDescriptionFunction>(kTiffDescriptionSymbol);
    QString text;
    if (describe)
        describe(
            QFile::encodeName(path).constData(),
            [](void *context, const char *description) {
                *static_cast<QString *>(context) = QString::fromUtf8(description);
            },
            &text);
    return text;
}

} // namespace

QString GetImageDescription(const QString &path) {
    if (!IsTifOrJpg(path))
        return {};
    // A JPEG keeps its description in its EXIF block.
    return IsJpgPath(path) ? ReadExifAsciiTag(path, kTagDescription) : TiffDescription(path);
}

bool GetImageDate(const QString &path, std::time_t &date) {
    const QString extension = QFileInfo(path).suffix().toUpper();
    if (extension != u"JPG" && extension != u"TIF" && extension != u"TIFF" && extension != u"DNG")
        return false;
    // A missing tag reads as text that does not parse, so it ends in the same false as a malformed
    // date; the caller's date is then left untouched.
    const std::optional<std::time_t> taken = ParseExifDateTime(ReadExifAsciiTag(path, kTagDateTimeOriginal));
    if (!taken)
        return false;
    date = *taken;
    return true;
}

std::optional<std::time_t> ParseExifDateTime(const QString &text) {
    const QByteArray bytes = text.toLatin1().left(64);
    int field[6] = {};
    // All six numbers must be read: "2021:07:04 10:20:30" passes, while a date without a time
    // stops at three and is refused.
    if (std::sscanf(bytes.constData(), "%5d:%3d:%3d %3d:%3d:%3d", &field[0], &field[1], &field[2], &field[3],
                    &field[4], &field[5]) != 6)
        return std::nullopt;
    const auto [year, month, day, hour, minute, second] = field;
    if (year < 1970 || year > 3000 || month < 1 || month > 12 || day < 1 || day > 31 || hour < 0 ||
        hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    std::tm local{};
    // The tm fields count years from 1900 and months from zero, so July 2021 becomes 121 and 6.
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether daylight saving applied on that local date.
    local.tm_isdst = -1;
    const std::time_t time = std::mktime(&local);
    if (time == static_cast<std::time_t>(-1))
        return std::nullopt;
    return time;
}

} // namespace lacewyn
