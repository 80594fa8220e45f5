/*
 * Adds or replaces tags in a TIFF's first directory by appending: new values and a rebuilt
 * directory go to the end of the bytes, then the header is pointed at that directory. Existing
 * data never moves, so the offsets in kept entries stay valid. SetTiffTag does this on a buffer
 * and throws on failure. The file-level functions read the whole file, edit it in memory, write it
 * back in one step, and answer 1 for success or 0 for failure. For JPEG the same edit runs on the
 * TIFF block inside the EXIF segment, which is then spliced back.
 */
#include <lacewyn/input/exif/exif_writer.h>

#include <lacewyn/appcontext.h>
#include <platform/atomicfile/atomic_file.h>

#include <QCoreApplication>
#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

// One directory entry as it lies in the file: bytes holds all twelve in the file's byte order,
// while tag repeats the number in host order for sorting.
struct RawEntry {
    std::uint16_t tag;
    std::uint8_t bytes[12];
};

// Writes a directory of raw entries at the end of tiff (even offset); answers its offset.
std::uint32_t AppendDirectory(QByteArray &tiff, std::vector<RawEntry> entries, std::uint32_t next,
                              bool bigEndian) {
    // TIFF wants entries in ascending tag order; the stable sort keeps entries with equal tags in
    // the order they were given.
    std::ranges::stable_sort(entries, {}, &RawEntry::tag);
    if (tiff.size() % 2 != 0)
        tiff.append('\0');
    const auto offset = static_cast<std::uint32_t>(tiff.size());
    // A 16-bit count, twelve bytes per entry and the 32-bit offset of the next directory: three
    // entries take 2 + 36 + 4 = 42 bytes.
    QByteArray table(2 + 12 * static_cast<qsizetype>(entries.size()) + 4, '\0');
    ExifPut16(ExifBytes(table), static_cast<std::uint16_t>(entries.size()), bigEndian);
    for (size_t i = 0; i < entries.size(); ++i)
        std::memcpy(ExifBytes(table) + 2 + 12 * i, entries[i].bytes, 12);
    ExifPut32(ExifBytes(table) + table.size() - 4, next, bigEndian);
    tiff.append(table);
    return offset;
}

// A raw entry for new data: in the field when it fits, else appended to tiff.
RawEntry NewRawEntry(QByteArray &tiff, const TiffEntryData &entry, bool bigEndian) {
    RawEntry raw{entry.tag, {}};
    ExifPut16(raw.bytes, entry.tag, bigEndian);
    ExifPut16(raw.bytes + 2, entry.type, bigEndian);
    ExifPut32(raw.bytes + 4, entry.count, bigEndian);
    // Up to four bytes of data sit at the start of the value field, and the zeroed rest pads them:
    // a SHORT fills bytes 8 and 9 and leaves 10 and 11 at zero.
    if (entry.data.size() <= 4) {
        std::memcpy(raw.bytes + 8, entry.data.constData(), static_cast<size_t>(entry.data.size()));
        return raw;
    }
    if (tiff.size() % 2 != 0)
        tiff.append('\0');
    // The offset counts from the start of the buffer passed in, so a caller that passes a separate
    // data buffer must add that buffer's final position later.
    ExifPut32(raw.bytes + 8, static_cast<std::uint32_t>(tiff.size()), bigEndian);
    tiff.append(entry.data);
    return raw;
}

QByteArray Short(std::uint16_t value, bool bigEndian) {
    QByteArray data(2, '\0');
    ExifPut16(ExifBytes(data), value, bigEndian);
    return data;
}

QByteArray Long(std::uint32_t value, bool bigEndian) {
    QByteArray data(4, '\0');
    ExifPut32(ExifBytes(data), value, bigEndian);
    return data;
}

// The file's bytes, or an empty array when it cannot be read.
QByteArray ReadWholeFile(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

int WriteWholeFile(const QString &path, const QByteArray &bytes) {
    return platform::WriteFileAtomically(
               QFile::encodeName(path).toStdString(),
               std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())))
               ? 1
               : 0;
}

// Leaves bigEndian untouched when the bytes are not a TIFF file. The "MM" mark means big-endian.
bool TiffOrder(const QByteArray &tiff, bool *bigEndian) {
    CFileReader reader(tiff);
    if (GetExifFileKind(reader) != 1)
        return false;
    *bigEndian = tiff.startsWith("MM");
    return true;
}

// Sets entries on a TIFF file, keeping it as it was on any failure.
int SetTiffEntriesOnFile(const QString &path,
                         const std::function<std::vector<TiffEntryData>(QByteArray &, bool)> &make) {
    try {
        QByteArray tiff = ReadWholeFile(path);
        bool bigEndian = false;
        if (!TiffOrder(tiff, &bigEndian))
            return 0;
        // The callback gets the buffer by reference because it may append data of its own, as
        // CopyExifToTiff does; that must happen before SetTiffTag adds the new IFD0.
        const std::vector<TiffEntryData> entries = make(tiff, bigEndian);
        if (entries.empty())
            return 0;
        SetTiffTag(&tiff, entries);
        // The file is touched only here, after every step that can throw on the bytes in memory.
        return WriteWholeFile(path, tiff);
    } catch (...) {
        return 0;
    }
}

// Swaps each item of a numeric type in place (a RATIONAL's two halves separately).
void SwapItems(QByteArray &data, std::uint16_t type) {
    // Types 5 and 10 are pairs of 32-bit numbers; reversing all eight bytes at once would also
    // exchange numerator and denominator.
    const unsigned item = type == 5 || type == 10 ? 4 : ExifItemSize(type);
    // Text, single bytes and undefined data have no byte order and are copied as they are.
    if (item < 2 || type == 7 || type == 2 || type == 6 || type == 1)
        return;
    for (qsizetype i = 0; i + item <= data.size(); i += item)
        std::reverse(data.begin() + i, data.begin() + i + item);
}

QString ApplicationTitle() {
    const QString title =
        lacewyn::detail::CurrentApp() ? lacewyn::App().LoadString(lacewyn::kAppTitleStringId) : QString();
    return title.isEmpty() ? QCoreApplication::applicationName() : title;
}

} // namespace

// Entries whose tags are already present replace the old ones, and the link to the next directory
// is kept. After a throw the buffer may already have grown, so the caller must discard it.
void SetTiffTag(QByteArray *tiff, const std::vector<TiffEntryData> &entries) {
    CFileReader reader(*tiff);
    reader.Seek(0);
    // ExifCheckHeader takes no reader argument, so the scope has to be in place before it; the
    // byte order and the IFD0 offset are read after it.
    ExifReaderScope scope(reader);
    ExifCheckHeader();
    const bool bigEndian = reader.bigEndian;
    const std::uint32_t ifd0 = reader.Read32();
    std::uint32_t next = 0;
    const std::vector<ExifIfdEntry> old = ExifReadDirectory(reader, 0, ifd0, &next);
    std::vector<RawEntry> table;
    for (size_t i = 0; i < old.size(); ++i) {
        if (std::ranges::any_of(entries, [&](const TiffEntryData &e) { return e.tag == old[i].tag; }))
            continue;
        RawEntry raw{old[i].tag, {}};
        // The raw twelve bytes are copied, so a value or offset survives even for a type unknown
        // here. Index i must match the entry's place in the file: entry 3 starts at ifd0 + 2 + 36.
        std::memcpy(raw.bytes, tiff->constData() + ifd0 + 2 + 12 * i, 12);
        table.push_back(raw);
    }
    for (const TiffEntryData &entry : entries)
        table.push_back(NewRawEntry(*tiff, entry, bigEndian));
    // The count must fit 16 bits and every offset 32 bits. The 8 covers the count, the next offset
    // and a possible padding byte, 2 + 4 + 1 = 7.
    if (table.size() > 0xFFFF ||
        static_cast<std::uint64_t>(tiff->size()) + 12 * table.size() + 8 > 0xFFFFFFFFu)
        throw ExifEof();
    const std::uint32_t newIfd0 = AppendDirectory(*tiff, table, next, bigEndian);
    // Bytes 4 to 7 of the header hold the IFD0 offset. The old directory stays in the file, but
    // nothing points to it any more.
    ExifPut32(ExifBytes(*tiff) + 4, newIfd0, bigEndian);
}

int SetTiffAsciiTag(const QString &path, std::uint16_t tag, const QString &text) {
    return SetTiffEntriesOnFile(path, [&](QByteArray &, bool) {
        QByteArray data = text.toUtf8();
        data.append('\0');
        // At least five bytes, so the text always lies outside the field.
        while (data.size() < 5)
            data.append('\0');
        // Type 2 is ASCII, and the count includes the terminator and padding: "abc" is stored with
        // count 5.
        return std::vector<TiffEntryData>{{tag, 2, static_cast<std::uint32_t>(data.size()), data}};
    });
}

int SetTiffRating(const QString &path, std::uint16_t rating) {
    return SetTiffEntriesOnFile(path, [&](QByteArray &, bool bigEndian) {
        // Type 3 is SHORT, so the value fits inside the entry and adds no data outside the
        // directory.
        return std::vector<TiffEntryData>{{kTagRating, 3, 1, Short(rating, bigEndian)}};
    });
}

int CopyExifToTiff(const QString &path, const QString &sourcePath) {
    try {
        CFileReader source(sourcePath);
        const std::uint32_t exif = FindExifDirectory(source);
        if (exif == 0 || source.Size() <= 128)
            return 0;
        ExifLocation location;
        if (!LocateExif(source, &location))
            return 0;
        // The EXIF directory's entries and IFD0's Make and Model, data in the source's order.
        std::vector<TiffEntryData> copied;
        const auto take = [&](const ExifIfdEntry &entry) {
            try {
                copied.push_back({entry.tag, entry.type, entry.count, ExifReadEntryBytes(source, 0, entry)});
            } catch (const ExifEof &) {
                // Data outside the file is left behind.
            }
        };
        for (const ExifIfdEntry &entry : ExifReadDirectory(source, 0, location.ifd0))
            if ((entry.tag == kTagMake || entry.tag == kTagModel) && entry.type == 2)
                take(entry);
        // Entries that point to further directories are left out, since their offsets mean nothing
        // in the target file. A type of unknown item size cannot be measured and is left out too.
        for (const ExifIfdEntry &entry : ExifReadDirectory(source, 0, exif))
            if (entry.tag != kTagInteroperability && entry.tag != kTagExifDirectory &&
                ExifItemSize(entry.type) != 0)
                take(entry);
        const bool sourceBig = source.bigEndian;
        return SetTiffEntriesOnFile(path, [&](QByteArray &tiff, bool bigEndian) {
            std::vector<RawEntry> table;
            // Data too big for its field is gathered here with offsets from zero, because its
            // final place depends on the size of the directory in front of it.
            QByteArray data;
            for (TiffEntryData entry : copied) {
                // Works on a copy of the entry, so copied keeps the source's byte order.
                if (sourceBig != bigEndian)
                    SwapItems(entry.data, entry.type);
                table.push_back(NewRawEntry(data, entry, bigEndian));
            }
            // The directory goes at the end, its data after it: the data offsets move by its place.
            if (tiff.size() % 2 != 0)
                tiff.append('\0');
            // With the padding already done, AppendDirectory adds none and the directory lands
            // exactly here.
            const auto directory = static_cast<std::uint32_t>(tiff.size());
            // A directory at 1000 with ten entries puts the data at 1000 + 2 + 120 + 4 = 1126, so
            // data offset 20 becomes 1146. The sum stays even, which keeps the data aligned.
            const std::uint32_t dataStart = directory + 2 + 12 * static_cast<std::uint32_t>(table.size()) + 4;
            for (size_t i = 0; i < table.size(); ++i)
                if (ExifValueSize(copied[i].type, copied[i].count) != 0)
                    ExifPut32(table[i].bytes + 8, ExifGet32(table[i].bytes + 8, bigEndian) + dataStart,
                              bigEndian);
            // Sorts its own copy of the table, so the index shared by table and copied in the loop
            // above holds. The data must follow directly, as the offsets count on it.
            AppendDirectory(tiff, table, 0, bigEndian);
            tiff.append(data);
            QByteArray title = ApplicationTitle().toUtf8();
            title.append('\0');
            while (title.size() < 5)
                title.append('\0');
            // SetTiffTag puts these two into IFD0; the second, a LONG, is what makes the appended
            // directory reachable.
            return std::vector<TiffEntryData>{
                {kTagSoftware, 2, static_cast<std::uint32_t>(title.size()), title},
                {kTagExifDirectory, 4, 1, Long(directory, bigEndian)}};
        });
    } catch (...) {
        return 0;
    }
}

int SetJpegRating(const QString &path, std::uint16_t rating) {
    try {
        const QByteArray jpeg = ReadWholeFile(path);
        CFileReader reader(jpeg);
        if (GetExifFileKind(reader) != 2)
            return 0;
        QByteArray block;
        QByteArray tiff;
        // Ten bytes come before the TIFF header: marker and length (4) and the "Exif" identifier
        // (6). With the 8-byte header that makes the minimum of 18.
        if (ReadExifBlockFrom(reader, &block) && block.size() >= 18) {
            tiff = block.mid(10);
        } else {
            // A little-endian header and an empty IFD0.
            tiff = QByteArray("II*\0\x08\0\0\0\0\0\0\0\0\0", 14);
        }
        // Parsed here only to learn the byte order the rating must be encoded in; SetTiffTag reads
        // the header again for itself.
        CFileReader order(tiff);
        ExifReaderScope scope(order);
        ExifCheckHeader();
        SetTiffTag(&tiff, {{kTagRating, 3, 1, Short(rating, order.bigEndian)}});
        const QByteArray segment = MakeExifSegment(tiff);
        if (segment.isEmpty())
            return 0;
        const QByteArray spliced = SpliceExifBlock(jpeg, segment);
        return spliced.isEmpty() ? 0 : WriteWholeFile(path, spliced);
    } catch (...) {
        return 0;
    }
}
