/*
 * Answers questions about a picture's Exif data: lists of named tags, the GPS position, whether
 * the flash fired, and single numbers or texts. Most lookups pass WalkExifDirectories a callback
 * and a search struct; the callback gets the struct back as a void pointer, stores matches in it
 * and returns 0 once nothing more is wanted. The flash test reads its two directories itself.
 * Functions that take a path open the file and turn exceptions into a failure result such as -1, 0
 * or an empty string.
 */
#include <lacewyn/input/exif/exif_tags.h>

#include <algorithm>
#include <array>
#include <cmath>

namespace {

// The text is UTF-8, as ExifString decodes it that way.
struct ExifStringEntry {
    int id;
    const char *text;
};

// The same texts join the program's string table.
constexpr ExifStringEntry kExifStrings[] = {
#define LW_STRING(id, text) {id, text},
#include "strings.inc"
#undef LW_STRING
};

struct NamedTag {
    std::uint16_t tag;
    int stringId;
};

// This order is the order of GetExifTagNames and of the values for an empty wanted list, so the
// two lists match index by index. String ids are looked up and need not ascend: 41 stands between
// 23 and 24.
constexpr std::array<NamedTag, 27> kNamedTags = {{
    {270, 15},   {271, 16},   {272, 17},   {274, 18},   {305, 19},   {306, 20},   {531, 21},
    {33434, 22}, {33437, 23}, {34850, 41}, {34855, 24}, {37122, 25}, {37380, 26}, {37381, 27},
    {37383, 28}, {37384, 29}, {37385, 30}, {37386, 31}, {40961, 32}, {40962, 33}, {40963, 34},
    {41986, 35}, {41987, 36}, {41988, 37}, {41989, 38}, {41990, 39}, {41994, 40},
}};

// Tags and values are parallel, so a hit on tags[i] goes to values[i]. The pointers are borrowed
// and must outlive the walk.
struct TagSearch {
    std::vector<std::uint16_t> tags;
    QStringList *values;
    CExifTagFormat *format;
    CExifTagReader *reader;
    int found = 0;
};

int CollectWantedTag(CFileReader &reader, const ExifIfdEntry &entry, void *userData) {
    auto *search = static_cast<TagSearch *>(userData);
    // Counts down with an unsigned index: the test sees i before the decrement, so the loop ends
    // after index 0 without wrapping. Since it stops at the first match, an id wanted twice gets
    // its text at the later position.
    for (size_t i = search->tags.size(); i-- > 0;) {
        if (search->tags[i] != entry.tag)
            continue;
        (*search->values)[static_cast<qsizetype>(i)] =
            search->reader->FormatTag(reader, entry, *search->format);
        ++search->found;
        break;
    }
    // Becomes 0, which ends the walk, when the number of hits equals the number of wanted tags.
    return search->found != static_cast<int>(search->tags.size());
}

} // namespace

// An unknown id gives a null string.
QString ExifString(int id) {
    for (const ExifStringEntry &entry : kExifStrings)
        if (entry.id == id)
            return QString::fromUtf8(entry.text);
    return {};
}

// The list is built on the first call and shared afterwards, so the reference stays valid.
const std::vector<int> &ExifTagStringIds() {
    static const std::vector<int> ids = [] {
        std::vector<int> all;
        for (const NamedTag &named : kNamedTags)
            all.push_back(named.stringId);
        return all;
    }();
    return ids;
}

// Appends to the list without clearing it.
void GetExifTagNames(QStringList *names) {
    for (const NamedTag &named : kNamedTags)
        names->append(ExifString(named.stringId));
}

// Ids that name no tag are dropped, which moves later values forward: {15, 999, 16} gives two
// values, for ids 15 and 16. An empty list asks for all named tags. The result is the number of
// hits counted by the callback.
int ReadExifTagsFrom(CFileReader &reader, const std::vector<int> &wantedIds, QStringList *values,
                     CExifTagFormat *format, CExifTagReader *tagReader) {
    // The defaults live in this frame because the search keeps pointers to them during the walk.
    CExifTagFormat defaultFormat;
    CExifTagReader defaultReader;
    TagSearch search{{}, values, format ? format : &defaultFormat, tagReader ? tagReader : &defaultReader};
    for (const int id : wantedIds.empty() ? ExifTagStringIds() : wantedIds) {
        const auto named = std::ranges::find(kNamedTags, id, &NamedTag::stringId);
        if (named != kNamedTags.end())
            search.tags.push_back(named->tag);
    }
    // The callback assigns by index, so the list needs its full length beforehand; tags that are
    // not found keep their empty string.
    values->clear();
    for (size_t i = 0; i < search.tags.size(); ++i)
        values->append(QString());
    try {
        WalkExifDirectories(reader, &CollectWantedTag, &search);
    } catch (...) {
        // A replaced reader or formatter that throws ends the walk with what was found.
    }
    return search.found;
}

// Gives -1 when the file cannot be opened, which differs from 0 for a file without any of the
// tags.
int ReadExifTags(const QString &path, const std::vector<int> &wantedIds, QStringList *values,
                 CExifTagFormat *format, CExifTagReader *reader) {
    try {
        CFileReader file(path);
        return ReadExifTagsFrom(file, wantedIds, values, format, reader);
    } catch (...) {
        return -1;
    }
}

// The name is compared with the text in the string table, so it must match exactly, case included.
// A missing tag, an unreadable file and an unknown name all give a null string.
QString GetExifTagValue(const QString &path, const QString &displayName) {
    for (const NamedTag &named : kNamedTags) {
        if (ExifString(named.stringId) != displayName)
            continue;
        QStringList values;
        if (ReadExifTags(path, {named.stringId}, &values) > 0 && !values.isEmpty())
            return values.front();
        return {};
    }
    return {};
}

namespace {

// A coordinate of -1 means not found; real ones are not negative, because the hemisphere is kept
// in the two flags.
struct GpsSearch {
    int *north;
    int *east;
    double latitude = -1;
    double longitude = -1;
};

// Adds degrees, minutes and seconds, dividing each by 1, 60 and 3600. The rationals 48/1, 30/1 and
// 36/1 give 48 + 0.5 + 0.01 = 48.51. Any failure gives -1.
double Degrees(CFileReader &reader, const ExifIfdEntry &entry) {
    // The loop below reads three rationals, 24 bytes, so fewer than three must be refused here.
    if (entry.type != 5 || entry.count < 3)
        return -1;
    QByteArray bytes;
    try {
        bytes = ExifReadEntryBytes(reader, reader.Position(), entry);
    } catch (const ExifEof &) {
        return -1;
    }
    const auto *data = reinterpret_cast<const std::uint8_t *>(bytes.constData());
    double degrees = 0;
    for (int i = 0, scale = 1; i < 3; ++i, scale *= 60) {
        const std::uint32_t denominator = ExifGet32(data + 8 * i + 4, reader.bigEndian);
        if (denominator == 0)
            return -1;
        degrees += double(ExifGet32(data + 8 * i, reader.bigEndian)) / denominator / scale;
    }
    return degrees;
}

// Always asks for the walk to go on, as the four tags may come in any order; if one is repeated,
// the later entry wins.
int CollectGps(CFileReader &reader, const ExifIfdEntry &entry, void *userData) {
    auto *search = static_cast<GpsSearch *>(userData);
    if (entry.tag == 1 || entry.tag == 3) {
        QString text;
        CExifTagReader values;
        // A reference that is not readable ASCII leaves its flag at the earlier value, initially
        // 0.
        if (values.ReadAscii(reader, entry, &text))
            *(entry.tag == 1 ? search->north : search->east) = text.startsWith(entry.tag == 1 ? u'N' : u'E');
    } else if (entry.tag == 2) {
        search->latitude = Degrees(reader, entry);
    } else if (entry.tag == 4) {
        search->longitude = Degrees(reader, entry);
    }
    return 1;
}

} // namespace

// Returns 1 only if both coordinates were found. South and west show as a flag of 0 beside a
// positive coordinate.
int GetExifGpsPositionFrom(CFileReader &reader, int *north, double *latitude, int *east, double *longitude) {
    *north = *east = 0;
    GpsSearch search{north, east};
    WalkExifDirectories(reader, &CollectGps, &search);
    *latitude = search.latitude;
    *longitude = search.longitude;
    return search.latitude >= 0 && search.longitude >= 0;
}

int GetExifGpsPosition(const QString &path, int *north, double *latitude, int *east, double *longitude) {
    *latitude = *longitude = -1;
    try {
        CFileReader reader(path);
        return GetExifGpsPositionFrom(reader, north, latitude, east, longitude);
    } catch (...) {
        return 0;
    }
}

namespace {

// Bit 0 of the flash tag in IFD0 or, failing that, in the EXIF directory.
int FlashFiredAt(CFileReader &reader, std::uint64_t base) {
    // The header is read from the current position, while directory offsets count from base, so
    // the reader has to stand at base first.
    reader.Seek(base);
    // ExifCheckHeader and ExifRead32 take no reader, so the scope must be set up before they are
    // called and live on while they are used.
    ExifReaderScope scope(reader);
    ExifCheckHeader();
    const std::uint32_t ifd0 = ExifRead32();
    std::uint32_t exif = 0;
    for (const ExifIfdEntry &entry : ExifReadDirectory(reader, base, ifd0)) {
        // The flag is a SHORT held in the entry's own field. A value of 25 is odd and counts as
        // fired, 24 does not.
        if (entry.tag == kTagFlash)
            return ExifGet16(entry.raw, reader.bigEndian) & 1;
        if (entry.tag == kTagExifDirectory)
            exif = entry.value;
    }
    // An EXIF pointer back to IFD0 would only repeat the search just made.
    if (exif == 0 || exif == ifd0)
        return 0;
    for (const ExifIfdEntry &entry : ExifReadDirectory(reader, base, exif))
        if (entry.tag == kTagFlash)
            return ExifGet16(entry.raw, reader.bigEndian) & 1;
    return 0;
}

} // namespace

int IsFlashFiredInBlock(CFileReader &reader) {
    // The TIFF header is taken to begin 8 bytes beyond the reader's position.
    return FlashFiredAt(reader, reader.Position() + 8);
}

int IsFlashFiredInDirectory(CFileReader &reader) {
    return FlashFiredAt(reader, 0);
}

namespace {

struct NumberSearch {
    std::uint16_t tag;
    std::uint32_t value = 0;
    bool found = false;
};

int FindNumber(CFileReader &reader, const ExifIfdEntry &entry, void *userData) {
    auto *search = static_cast<NumberSearch *>(userData);
    if (entry.tag != search->tag)
        return 1;
    search->found = true;
    // Types 3 and 8 fill only the first two bytes of the field. In a big-endian file 00 05 00 00
    // is 5, but read as 32 bits it would be 327680. Type 8 is not sign-extended.
    search->value = entry.type == 3 || entry.type == 8 ? ExifGet16(entry.raw, reader.bigEndian) : entry.value;
    return 0;
}

} // namespace

// The value is 0 when the tag is absent, so only the return value tells that from a stored 0.
bool ReadExifNumber(CFileReader &reader, std::uint16_t tag, std::uint32_t *value) {
    NumberSearch search{tag};
    WalkExifDirectories(reader, &FindNumber, &search);
    *value = search.value;
    return search.found;
}

namespace {

struct AsciiSearch {
    std::uint16_t tag;
    QString text;
};

// Stops at the first entry with the tag, even when it is not ASCII and the text stays empty.
int FindAscii(CFileReader &reader, const ExifIfdEntry &entry, void *userData) {
    auto *search = static_cast<AsciiSearch *>(userData);
    if (entry.tag != search->tag)
        return 1;
    CExifTagReader values;
    values.ReadAscii(reader, entry, &search->text);
    return 0;
}

} // namespace

// An empty result may mean an unreadable file, a missing tag or one of another type.
QString ReadExifAsciiTag(const QString &path, std::uint16_t tag) {
    try {
        CFileReader reader(path);
        AsciiSearch search{tag, {}};
        WalkExifDirectories(reader, &FindAscii, &search);
        return search.text;
    } catch (...) {
        return {};
    }
}
