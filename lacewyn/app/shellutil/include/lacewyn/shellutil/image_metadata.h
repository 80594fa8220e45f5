#pragma once
// Image metadata of TIFF and JPEG files: the description text and the date taken.
#include <QString>

#include <ctime>
#include <optional>

namespace lacewyn {

// The image description (tag 270) of a ".TIF" or ".JPG" file, or "". JPEG files keep it in
// an EXIF block; until an EXIF reader lands they answer "".
QString GetImageDescription(const QString &path);
// The date taken of a ".JPG", ".TIF", ".TIFF" or ".DNG" file as a calendar time. No EXIF
// reader has landed yet, so no file gives a date and this answers false.
bool GetImageDate(const QString &path, std::time_t &date);
// An EXIF date "%d:%d:%d %d:%d:%d" of local time, when year 1970 to 3000, month 1 to 12, day 1
// to 31, hour 0 to 23 and minute and second 0 to 59 hold.
std::optional<std::time_t> ParseExifDateTime(const QString &text);

} // namespace lacewyn
