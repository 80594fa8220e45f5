/*
 * Reads the data of Exif directory entries and turns it into display text. FormatTag sorts the tag
 * into a row, ReadTagValue fetches the data in the form that row expects, and the result goes to a
 * formatter slot or, for GPS tags, straight to a formatter call. Data that cannot be read in the
 * expected form is reported as unsupported. The read methods share one helper that takes the
 * reader's current position as the base of data stored outside the entry, so the reader must stand
 * at that base when they are called.
 */
#include <lacewyn/input/exif/exif_tags.h>

#include <QStringDecoder>

// Keeps the bytes before the first NUL and tries them as UTF-8. If that fails, the same bytes are
// taken as Latin-1, in which every byte is a character: a lone 0xE9 is invalid UTF-8 but becomes
// é.
QString ExifText(const QByteArray &bytes) {
    const qsizetype end = bytes.indexOf('\0');
    const QByteArray text = end < 0 ? bytes : bytes.left(end);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString decoded = utf8.decode(text);
    return utf8.hasError() ? QString::fromLatin1(text) : decoded;
}

namespace {

bool IsType(const ExifIfdEntry &entry, std::uint16_t type) {
    return entry.type == type;
}

// The entry's data (field or outside) as items of `size` bytes, counted from the entry.
bool ExifItems(CFileReader &reader, const ExifIfdEntry &entry, unsigned size, QByteArray *bytes) {
    // Only the copy's type is replaced; the count stays. The byte length therefore follows from
    // `size` and not from the type the file declares: a count of 6 read with size 2 asks for 12
    // bytes. Sizes other than 1, 2 and 4 are read as 8-byte rationals.
    ExifIfdEntry sized = entry;
    sized.type = size == 1 ? 1 : size == 2 ? 3 : size == 4 ? 4 : 5;
    try {
        *bytes = ExifReadEntryBytes(reader, reader.Position(), sized);
        return true;
    } catch (const ExifEof &) {
        // Data running past the end of the file is an ordinary failure for callers; other
        // exceptions pass through.
        return false;
    }
}

} // namespace

// Accepts type 2 only and leaves `text` untouched when it fails.
bool CExifTagReader::ReadAscii(CFileReader &reader, const ExifIfdEntry &entry, QString *text) {
    QByteArray bytes;
    if (!IsType(entry, 2) || !ExifItems(reader, entry, 1, &bytes))
        return false;
    *text = ExifText(bytes);
    return true;
}

// Takes any stored type, since the helper overrides it; the count is then a number of bytes.
bool CExifTagReader::ReadBytes(CFileReader &reader, const ExifIfdEntry &entry, QByteArray *bytes) {
    return ExifItems(reader, entry, 1, bytes);
}

// Does not check the entry's type, so callers that care must do so first. On failure `values`
// keeps its old contents, and a successful read of no bytes gives an empty list with true.
bool CExifTagReader::ReadShorts(CFileReader &reader, const ExifIfdEntry &entry,
                                std::vector<std::uint32_t> *values) {
    QByteArray bytes;
    if (!ExifItems(reader, entry, 2, &bytes))
        return false;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    values->clear();
    // The bound drops an incomplete item at the end instead of reading past the buffer.
    for (qsizetype i = 0; i + 1 < bytes.size(); i += 2)
        values->push_back(ExifGet16(data + i, reader.bigEndian));
    return true;
}

bool CExifTagReader::ReadLongs(CFileReader &reader, const ExifIfdEntry &entry,
                               std::vector<std::uint32_t> *values) {
    QByteArray bytes;
    if (!ExifItems(reader, entry, 4, &bytes))
        return false;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    values->clear();
    for (qsizetype i = 0; i + 3 < bytes.size(); i += 4)
        values->push_back(ExifGet32(data + i, reader.bigEndian));
    return true;
}

// Fills two lists of equal length, one pair for each 8 bytes. Unlike the short and long readers it
// fails when there is no pair, so after true index 0 exists in both lists.
bool CExifTagReader::ReadRationals(CFileReader &reader, const ExifIfdEntry &entry,
                                   std::vector<std::uint32_t> *numerators,
                                   std::vector<std::uint32_t> *denominators) {
    QByteArray bytes;
    if (!ExifItems(reader, entry, 8, &bytes))
        return false;
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    numerators->clear();
    denominators->clear();
    for (qsizetype i = 0; i + 7 < bytes.size(); i += 8) {
        const std::uint32_t denominator = ExifGet32(data + i + 4, reader.bigEndian);
        // A pair with a zero denominator becomes 0/1, so 5/0 reads as 0 and later divisions stay
        // defined.
        numerators->push_back(denominator == 0 ? 0 : ExifGet32(data + i, reader.bigEndian));
        denominators->push_back(denominator == 0 ? 1 : denominator);
    }
    return !numerators->empty();
}

// Handles tags without a row: ASCII data is shown as it stands, while other types and failed reads
// print as nothing.
QString CExifTagReader::FormatOther(CFileReader &reader, const ExifIfdEntry &entry, CExifTagFormat &format) {
    QString text;
    if (IsType(entry, 2) && ReadAscii(reader, entry, &text))
        return format.FormatText(text);
    return format.FormatNothing();
}

QString CExifTagReader::FormatUnsupported(CFileReader &, const ExifIfdEntry &, CExifTagFormat &format) {
    return format.FormatUnsupported();
}

namespace {

// Groups tags that are stored and printed alike. The row picks the reading method and, for GPS
// tags, the format as well.
enum class ExifRow {
    Text,
    Date,
    Empty,
    Exposure,
    RationalG,
    RationalU,
    Zoom,
    ShutterSpeed,
    SignedD,
    SignedG,
    GpsTime,
    GpsSpeed,
    GpsDegrees,
    Orientation,
    FocalLength35,
    Rating,
    ShortEmpty,
    Iso,
    Dimension,
    Other
};

// Looks at the number alone and not at the directory the entry came from. A tag added here outside
// the GPS group also needs a formatter slot, because FormatTag sends slotless tags to
// FormatGpsTag.
ExifRow RowOf(std::uint16_t tag) {
    switch (tag) {
    case 270:
    case 271:
    case 272:
    case 305:
        return ExifRow::Text;
    case 306:
    case 36867:
    case 36868:
        return ExifRow::Date;
    case 1:
    case 3:
    case 10:
    case 12:
    case 14:
    case 16:
    case 2:
    case 4:
    case 6:
        return ExifRow::Empty;
    case 33434:
        return ExifRow::Exposure;
    case 33437:
    case 37386:
    case 37378:
    case 37381:
    case 41483:
        return ExifRow::RationalG;
    case 282:
    case 283:
    case 37122:
    case 41486:
    case 41487:
    case 41493:
        return ExifRow::RationalU;
    case 41988:
        return ExifRow::Zoom;
    case 37377:
        return ExifRow::ShutterSpeed;
    case 37379:
        return ExifRow::SignedD;
    case 37380:
    case 37382:
        return ExifRow::SignedG;
    case 7:
        return ExifRow::GpsTime;
    case 13:
        return ExifRow::GpsSpeed;
    case 15:
    case 17:
        return ExifRow::GpsDegrees;
    case 274:
        return ExifRow::Orientation;
    case 41989:
        return ExifRow::FocalLength35;
    case 18246:
        return ExifRow::Rating;
    case 531:
    case 34850:
    case 37383:
    case 37384:
    case 37385:
    case 40961:
    case 41986:
    case 41987:
    case 41990:
    case 41994:
        return ExifRow::ShortEmpty;
    case 34855:
        return ExifRow::Iso;
    case 40962:
    case 40963:
        return ExifRow::Dimension;
    default:
        return ExifRow::Other;
    }
}

// Empty is included, so such a tag must still be stored as readable ASCII; otherwise it prints as
// unsupported and not as an empty string.
bool IsAsciiRow(ExifRow row) {
    return row == ExifRow::Text || row == ExifRow::Date || row == ExifRow::Empty;
}

bool IsShortRow(ExifRow row) {
    return row == ExifRow::Orientation || row == ExifRow::FocalLength35 || row == ExifRow::Rating ||
           row == ExifRow::ShortEmpty;
}

// These rows need type 10, the signed rational, where the other rational rows need type 5.
bool IsSignedRow(ExifRow row) {
    return row == ExifRow::ShutterSpeed || row == ExifRow::SignedD || row == ExifRow::SignedG;
}

} // namespace

namespace {

// Tags without a formatter slot: the GPS ones.
QString FormatGpsTag(ExifRow row, const ExifTagValue &value, CExifTagFormat &format) {
    // Index 0 is valid in the GPS cases because ReadRationals has refused an empty list before
    // this is reached.
    switch (row) {
    case ExifRow::GpsTime:
        return format.FormatGpsTime(value.numbers, value.denominators);
    case ExifRow::GpsSpeed:
        return format.FormatRational(value.numbers[0], value.denominators[0], "%.2f");
    case ExifRow::GpsDegrees:
        return format.FormatRational(value.numbers[0], value.denominators[0], "%.2f") + QChar(0xB0);
    default:
        return {};
    }
}

} // namespace

// Returns false when type, count or data do not suit the tag's row; only value->tag is certain to
// be set then. The row Other has no branch of its own and would be treated as an unsigned
// rational, which is why FormatTag filters it out first.
bool CExifTagReader::ReadTagValue(CFileReader &reader, const ExifIfdEntry &entry, ExifTagValue *value) {
    const ExifRow row = RowOf(entry.tag);
    value->tag = entry.tag;
    if (IsAsciiRow(row))
        return ReadAscii(reader, entry, &value->text);
    if (IsShortRow(row) || row == ExifRow::Iso) {
        // Exactly one value is required, except for Iso, where several may be stored and the
        // formatter slot prints the first.
        if ((row != ExifRow::Iso && entry.count != 1) || !ReadShorts(reader, entry, &value->numbers))
            return false;
        // A rating stored as LONG is one 32-bit number.
        if (row == ExifRow::Rating && entry.type == 4 && !value->numbers.empty())
            value->numbers = {entry.value};
        return true;
    }
    if (row == ExifRow::Dimension) {
        // The stored type chooses the item width, as picture dimensions may be SHORT or LONG;
        // other types are refused.
        const bool read = entry.count == 1 && (entry.type == 3   ? ReadShorts(reader, entry, &value->numbers)
                                               : entry.type == 4 ? ReadLongs(reader, entry, &value->numbers)
                                                                 : false);
        return read && !value->numbers.empty();
    }
    return IsType(entry, IsSignedRow(row) ? 10 : 5) &&
           ReadRationals(reader, entry, &value->numbers, &value->denominators);
}

QString CExifTagReader::FormatTag(CFileReader &reader, const ExifIfdEntry &entry, CExifTagFormat &format) {
    const ExifRow row = RowOf(entry.tag);
    if (row == ExifRow::Other)
        return FormatOther(reader, entry, format);
    ExifTagValue value;
    if (!ReadTagValue(reader, entry, &value))
        return FormatUnsupported(reader, entry, format);
    const int slot = ExifFormatSlotOf(entry.tag);
    // Every row but Other and the GPS ones has a slot, and Other has returned above, so a missing
    // slot means a GPS tag.
    if (slot < 0)
        return FormatGpsTag(row, value, format);
    // The hook runs before formatting and only for values that were read; GPS tags do not reach
    // it.
    OnTagValue(ExifHookOf(entry.tag), value);
    return format.FormatSlot(slot, value);
}
