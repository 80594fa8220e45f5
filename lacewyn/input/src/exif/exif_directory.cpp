/*
 * Finds the EXIF block in a JPEG or TIFF and reads the tag directories inside it. GetExifFileKind
 * tells the two formats apart by their first bytes; in a JPEG a walk over the segments finds the
 * block and LocateExif narrows the reader to it, while in a TIFF the offsets count from the start
 * of the file. Offsets stored in a directory are relative to the base set by LocateExif, so base
 * is added before each seek to them. Running out of data throws ExifEof, which the functions that
 * search or walk a whole file turn into 0.
 */
#include <lacewyn/input/exif/exif_directory.h>

#include <cstring>

unsigned ExifItemSize(std::uint16_t type) {
    switch (type) {
    case 1:
    case 2:
    case 6:
    case 7:
        return 1;
    case 3:
    case 8:
        return 2;
    case 4:
    case 9:
    case 11:
        return 4;
    case 5:
    case 10:
    case 12:
        return 8;
    default:
        // An unknown type has size 0, so its value comes out as an empty array instead of being
        // read from an offset.
        return 0;
    }
}

std::uint64_t ExifValueSize(std::uint16_t type, std::uint64_t count) {
    const std::uint64_t size = ExifItemSize(type) * count;
    // Values of up to four bytes sit in the entry itself, which 0 stands for: two items of type 3
    // take 4 bytes and give 0, three take 6 and give 6.
    return size > 4 ? size : 0;
}

QByteArray ExifReadEntryBytes(CFileReader &reader, std::uint64_t base, const ExifIfdEntry &entry) {
    const std::uint64_t outside = ExifValueSize(entry.type, entry.count);
    if (outside == 0) {
        const std::uint64_t inField = ExifItemSize(entry.type) * std::uint64_t{entry.count};
        return QByteArray(reinterpret_cast<const char *>(entry.raw), static_cast<qsizetype>(inField));
    }
    // The value did not fit in the entry, so the field holds its offset from base instead.
    if (!reader.Fits(base + entry.value, outside))
        throw ExifEof();
    reader.Seek(base + entry.value);
    return reader.ReadBlock(outside);
}

ExifIfdEntry ExifReadEntry(CFileReader &reader) {
    ExifIfdEntry entry;
    entry.tag = reader.Read16();
    entry.type = reader.Read16();
    entry.count = reader.Read32();
    // The four bytes are kept undecoded as well, because ExifReadEntryBytes copies short values
    // straight from them.
    reader.Read(entry.raw, 4);
    entry.value = ExifGet32(entry.raw, reader.bigEndian);
    return entry;
}

std::vector<ExifIfdEntry> ExifReadDirectory(CFileReader &reader, std::uint64_t base, std::uint64_t offset,
                                            std::uint32_t *next) {
    reader.Seek(base + offset);
    const std::uint16_t count = reader.Read16();
    // Each entry takes 2 + 2 + 4 + 4 = 12 bytes. A count that runs past the data throws here,
    // before memory is reserved for it.
    if (!reader.Fits(reader.Position(), std::uint64_t{count} * 12))
        throw ExifEof();
    std::vector<ExifIfdEntry> entries;
    entries.reserve(count);
    for (unsigned i = 0; i < count; ++i)
        entries.push_back(ExifReadEntry(reader));
    // The offset of the following directory comes right after the last entry. It is read only on
    // request, so a block that ends with its entries can still be read.
    if (next)
        *next = reader.Read32();
    return entries;
}

int GetExifFileKind(CFileReader &reader) {
    // The position is put back at the end, so a caller can ask for the kind without losing its
    // place.
    const std::uint64_t kept = reader.Position();
    std::uint8_t head[2] = {};
    int kind = 0;
    reader.Seek(0);
    if (reader.Fits(0, 2)) {
        reader.Read(head, 2);
        if ((head[0] == 'I' && head[1] == 'I') || (head[0] == 'M' && head[1] == 'M'))
            kind = 1;
        else if (head[0] == 0xFF && head[1] == 0xD8)
            kind = 2;
    }
    reader.Seek(kept);
    return kind;
}

void WalkJpegSegments(CFileReader &reader, const std::function<bool(const JpegSegment &)> &visit) {
    // JPEG lengths are big-endian. The setting stays on the reader, so ExifCheckHeader has to set
    // the order anew for the EXIF block.
    reader.bigEndian = true;
    reader.Seek(0);
    if (reader.ReadByte() != 0xFF || reader.ReadByte() != 0xD8)
        return;
    while (reader.Position() < reader.Limit()) {
        if (reader.ReadByte() != 0xFF)
            return; // not a marker where a segment should start: the data is broken
        JpegSegment segment;
        // Extra 0xFF bytes are allowed as filling before the marker code.
        do
            segment.marker = reader.ReadByte();
        while (segment.marker == 0xFF);
        // At the end of the image or the start of the scan there are no more segments to step over
        // by length.
        if (segment.marker == 0xD9 || segment.marker == 0xDA || segment.marker == 0x00)
            return;
        const bool standalone = segment.marker == 0x01 || (segment.marker >= 0xD0 && segment.marker <= 0xD7);
        if (!standalone) {
            segment.lengthPosition = reader.Position();
            segment.length = reader.Read16();
            // The length counts its own two bytes, so 0 or 1 would place the next marker inside
            // the length field.
            if (segment.length < 2)
                return;
        }
        if (!visit(segment))
            return;
        // The jump starts from the length field and not from the current position, so a visitor
        // may read as much or as little as it likes. With the field at 4 and a length of 16, the
        // next marker is at 20.
        if (!standalone)
            reader.Seek(segment.lengthPosition + segment.length);
    }
}

namespace {

bool IsExifSignature(const std::uint8_t *bytes) {
    // Setting bit 0x20 turns ASCII capitals into small letters (0x45 becomes 0x65), so the name
    // matches in either case. The caller must supply five bytes.
    return (bytes[0] | 0x20) == 'e' && (bytes[1] | 0x20) == 'x' && (bytes[2] | 0x20) == 'i' &&
           (bytes[3] | 0x20) == 'f' && bytes[4] == 0;
}

// Visits segments until the first APP1; answers its position after the marker when it is EXIF.
std::uint64_t FirstApp1(CFileReader &reader, const std::function<bool(const JpegSegment &)> &after) {
    // 0 can mean "not found", because the start marker and the segment's own marker come before
    // any length field.
    std::uint64_t found = 0;
    bool app1Seen = false;
    WalkJpegSegments(reader, [&](const JpegSegment &segment) {
        if (app1Seen)
            return after(segment);
        if (segment.marker != 0xE1)
            return true;
        app1Seen = true;
        std::uint8_t signature[5];
        // Two length bytes and five signature bytes are the least that can be compared.
        if (segment.length < 7)
            return false;
        reader.Read(signature, 5);
        if (!IsExifSignature(signature))
            return false;
        found = segment.lengthPosition;
        // Without a second visitor the walk ends here; with one, the segments that follow go to it
        // while the found position is kept.
        return static_cast<bool>(after);
    });
    return found;
}

} // namespace

std::uint64_t FindJpegExifSegment(CFileReader &reader) {
    try {
        return FirstApp1(reader, {});
    } catch (const ExifEof &) {
        return 0;
    }
}

std::uint64_t FindJpegExifAndSize(const QString &path, int *width, int *height) {
    *width = *height = 0;
    try {
        CFileReader reader(path);
        return FindJpegExifAndSizeIn(reader, width, height);
    } catch (const ExifEof &) {
        return 0;
    }
}

std::uint64_t FindJpegExifAndSizeIn(CFileReader &reader, int *width, int *height) {
    *width = *height = 0;
    try {
        return FirstApp1(reader, [&](const JpegSegment &segment) {
            // The frame header holds one byte to skip, then the height, then the width. Until a
            // segment with one of these two markers turns up after the APP1, both sizes stay 0.
            if (segment.marker != 0xC0 && segment.marker != 0xC1)
                return true;
            reader.Skip(1);
            *height = reader.Read16();
            *width = reader.Read16();
            return false;
        });
    } catch (const ExifEof &) {
        return 0;
    }
}

bool LocateExif(CFileReader &reader, ExifLocation *location) {
    const int kind = GetExifFileKind(reader);
    if (kind == 2) {
        const std::uint64_t segment = FindJpegExifSegment(reader);
        if (segment == 0)
            return false;
        reader.Seek(segment);
        const std::uint16_t length = reader.Read16();
        // From here on reads stop at the end of the segment, so a bad offset cannot reach into the
        // picture data. The limit remains set when the function returns.
        reader.SetLimit(segment + length);
        reader.KeepInMemory(segment, segment + length);
        // Two length bytes and a six-byte signature come before the TIFF header: a segment at 4
        // gives base 12.
        location->base = segment + 8;
    } else if (kind == 1) {
        location->base = 0;
    } else {
        return false;
    }
    reader.Seek(location->base);
    // ExifCheckHeader takes its reader from the scope and sets the byte order, so it must run
    // before the directory offset is read.
    ExifReaderScope scope(reader);
    ExifCheckHeader();
    location->ifd0 = reader.Read32();
    return true;
}

namespace {

std::uint32_t TiffPointer(CFileReader &reader, std::uint16_t tag) {
    try {
        if (GetExifFileKind(reader) != 1 || reader.Size() <= 128)
            return 0;
        ExifLocation location;
        if (!LocateExif(reader, &location))
            return 0;
        for (const ExifIfdEntry &entry : ExifReadDirectory(reader, 0, location.ifd0))
            if (entry.tag == tag)
                return entry.value;
    } catch (const ExifEof &) {
    }
    return 0;
}

// Walks one directory; false when the callback asked to stop.
void WalkOneDirectory(CFileReader &reader, std::uint64_t base, std::uint64_t offset,
                      ExifEntryVisitor callback, void *userData, std::uint32_t *exif, std::uint32_t *gps) {
    for (const ExifIfdEntry &entry : ExifReadDirectory(reader, base, offset)) {
        // Pointers are followed only where the caller asks for them. In the EXIF and GPS
        // directories both arguments are null, and these tags reach the callback like the rest.
        if (exif && entry.tag == kTagExifDirectory) {
            *exif = entry.value;
            continue;
        }
        if (gps && entry.tag == kTagGpsDirectory) {
            *gps = entry.value;
            continue;
        }
        // The callback may move the reader and change its limit. The entries were all read
        // beforehand, the position is set to base before each call and the limit is restored after
        // it.
        const std::uint64_t limit = reader.Limit();
        reader.Seek(base);
        const int goOn = callback(reader, entry, userData);
        reader.SetLimit(limit);
        if (!goOn)
            return;
    }
}

} // namespace

std::uint32_t FindExifDirectory(CFileReader &reader) {
    return TiffPointer(reader, kTagExifDirectory);
}

std::uint32_t FindGpsDirectory(CFileReader &reader) {
    return TiffPointer(reader, kTagGpsDirectory);
}

int WalkExifDirectories(CFileReader &reader, ExifEntryVisitor callback, void *userData) {
    try {
        // A TIFF with neither pointer is not walked at all, so its first directory alone does not
        // reach the callback.
        if (GetExifFileKind(reader) == 1 && FindGpsDirectory(reader) == 0 && FindExifDirectory(reader) == 0)
            return 0;
        ExifLocation location;
        if (!LocateExif(reader, &location))
            return 0;
        std::uint32_t exif = 0, gps = 0;
        WalkOneDirectory(reader, location.base, location.ifd0, callback, userData, &exif, &gps);
        // Each directory is walked once, so one pointing at another (or itself) ends there.
        if (exif != 0 && exif != location.ifd0)
            WalkOneDirectory(reader, location.base, exif, callback, userData, nullptr, nullptr);
        if (gps != 0 && gps != location.ifd0 && gps != exif)
            WalkOneDirectory(reader, location.base, gps, callback, userData, nullptr, nullptr);
        return 1;
    } catch (const ExifEof &) {
        // The callback may already have received entries when the data runs out, so 0 does not
        // mean that it was never called.
        return 0;
    }
}
