/*
 * Reads, refreshes and inserts the EXIF segment of a JPEG file. A block is the whole segment in
 * memory: marker, length, signature and TIFF data. ReadExifBlock takes it from a source file,
 * RefreshExifBlock gives it the new picture's size and previews, and InsertExifBlock puts it into
 * the written JPEG. Offsets in the TIFF data count from its own start, 10 bytes into the block, so
 * refreshing strips the header, edits the data and builds the header again.
 */
#include <lacewyn/input/exif/exif_writer.h>

#include <platform/atomicfile/atomic_file.h>

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr qsizetype kExifHeaderSize = 10; // FF E1, length, "Exif" and two zeros
// The segment's length field has 16 bits and counts itself, but not the two marker bytes.
constexpr qsizetype kMaxSegmentLength = 65535;

// TIFF wants values and directories to start at even offsets.
void AlignEven(QByteArray *tiff) {
    if (tiff->size() % 2 != 0)
        tiff->append('\0');
}

// Writes a SHORT or LONG value into an entry's field.
void SetFieldNumber(std::uint8_t *field, std::uint16_t type, std::uint32_t value, bool bigEndian) {
    // A SHORT occupies the first two bytes of the four-byte field in either byte order; the other
    // two are zeroed so that nothing of an old LONG remains.
    if (type == 3) {
        ExifPut16(field, static_cast<std::uint16_t>(value), bigEndian);
        field[2] = field[3] = 0;
    } else {
        ExifPut32(field, value, bigEndian);
    }
}

// What refreshing does to one directory's entries; answers false to drop the entry.
using EntryEdit = std::function<bool(const ExifIfdEntry &entry, std::uint8_t *entryBytes)>;

// Edits the directory in place and drops the entries the edit refuses (and those whose data
// lies outside the block), closing up the table. Answers the next-directory offset.
std::uint32_t EditDirectory(QByteArray &tiff, bool bigEndian, std::uint32_t offset, const EntryEdit &edit,
                            bool clearNext) {
    CFileReader reader(tiff);
    reader.bigEndian = bigEndian;
    std::uint32_t next = 0;
    const std::vector<ExifIfdEntry> entries = ExifReadDirectory(reader, 0, offset, &next);
    // The edits may append to tiff, so the table is found anew after each.
    const auto table = [&] { return ExifBytes(tiff) + offset + 2; };
    // Since kept never runs ahead of i, a write can't hit an entry still to be read. With the
    // middle one of three dropped, entry 0 stays in slot 0 and entry 2 moves to slot 1.
    std::uint16_t kept = 0;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const ExifIfdEntry &entry = entries[i];
        const std::uint64_t outside = ExifValueSize(entry.type, entry.count);
        if (outside != 0 && !reader.Fits(entry.value, outside))
            continue;
        // The edit works on a copy of the entry: tag at byte 0, type at 2, count at 4, value or
        // offset at 8. An edit that makes tiff reallocate therefore doesn't invalidate the bytes
        // it is changing.
        std::uint8_t bytes[12];
        std::memcpy(bytes, table() + 12 * i, 12);
        if (!edit(entry, bytes))
            continue;
        std::memcpy(table() + 12 * kept++, bytes, 12);
    }
    ExifPut16(ExifBytes(tiff) + offset, kept, bigEndian);
    // The next-directory offset must directly follow the last kept entry, so it moves up with the
    // table. With 2 of 3 entries kept it goes to byte 24, and the 12 bytes from 28 to 39, the old
    // offset among them, are cleared.
    ExifPut32(table() + 12 * kept, clearNext ? 0 : next, bigEndian);
    std::memset(table() + 12 * kept + 4, 0, 12 * (entries.size() - kept));
    // This is the offset as read, even when clearNext has just written 0 into the table.
    return next;
}

// Appends data at an even offset, first cutting off `old` when it ends the block and lies after
// every directory (keepBefore). Answers the offset.
std::uint32_t AppendReplacing(QByteArray &tiff, std::uint64_t oldOffset, std::uint64_t oldLength,
                              const QByteArray &data, std::uint64_t keepBefore) {
    // Repeated refreshing thus doesn't let the block grow by a preview each time: old data at 900
    // with length 100 in a block of 1000 is cut off and the new data starts at 900. Old data with
    // something behind it stays where it is, unused, and the new data goes to the end.
    if (oldLength != 0 && oldOffset + oldLength == static_cast<std::uint64_t>(tiff.size()) &&
        oldOffset >= keepBefore)
        tiff.truncate(static_cast<qsizetype>(oldOffset));
    // Aligning comes after the cut, which can leave an odd size.
    AlignEven(&tiff);
    const auto offset = static_cast<std::uint32_t>(tiff.size());
    tiff.append(data);
    return offset;
}

bool IsSizeTag(std::uint16_t tag) {
    return tag == kTagWidth || tag == kTagHeight || tag == kTagPixelXDimension || tag == kTagPixelYDimension;
}

// The TIFF data of the block with the new size, and the new previews when given.
QByteArray RefreshTiff(const QByteArray &block, int width, int height, const QByteArray &thumbnail,
                       QSize thumbnailSize, const QByteArray &preview) {
    QByteArray tiff = block.mid(kExifHeaderSize);
    CFileReader header(tiff);
    // ExifCheckHeader takes no argument and works on the reader this scope makes current. It has
    // to run before the byte order and the offset of the first directory are taken from that
    // reader.
    ExifReaderScope scope(header);
    ExifCheckHeader();
    const bool bigEndian = header.bigEndian;
    const std::uint32_t ifd0 = header.Read32();
    std::uint32_t exif = 0;
    // Old previews are cut off the end only where no directory table lies.
    std::uint64_t keepBefore = 8;
    const auto noteDirectory = [&](std::uint32_t offset) {
        CFileReader reader(tiff);
        reader.bigEndian = bigEndian;
        const std::uint64_t count = ExifReadDirectory(reader, 0, offset).size();
        // A table ends after its 2-byte count, 12 bytes per entry and the 4-byte next offset: 10
        // entries at offset 8 end at 8 + 2 + 120 + 4 = 134.
        keepBefore = std::max<std::uint64_t>(keepBefore, offset + 2 + 12 * count + 4);
    };
    noteDirectory(ifd0);
    const auto setSize = [&](const ExifIfdEntry &entry, std::uint8_t *bytes) {
        // Only single SHORT or LONG values are rewritten; a size tag of another shape keeps its
        // old value.
        if (IsSizeTag(entry.tag) && entry.count == 1 && (entry.type == 3 || entry.type == 4)) {
            const bool isWidth = entry.tag == kTagWidth || entry.tag == kTagPixelXDimension;
            SetFieldNumber(bytes + 8, entry.type, static_cast<std::uint32_t>(isWidth ? width : height),
                           bigEndian);
        }
    };
    const std::uint32_t ifd1 = EditDirectory(
        tiff, bigEndian, ifd0,
        [&](const ExifIfdEntry &entry, std::uint8_t *bytes) {
            setSize(entry, bytes);
            if (entry.tag == kTagExifDirectory)
                exif = entry.value;
            return true;
        },
        false);
    // An EXIF directory offset equal to the first directory's would have the same table edited
    // twice.
    if (exif != 0 && exif != ifd0) {
        noteDirectory(exif);
        // The thumbnail directory must be counted before the maker note is replaced, or the cut at
        // the block's end could take its table away.
        if (ifd1 != 0 && ifd1 != ifd0 && ifd1 != exif)
            noteDirectory(ifd1);
        EditDirectory(
            tiff, bigEndian, exif,
            [&](const ExifIfdEntry &entry, std::uint8_t *bytes) {
                setSize(entry, bytes);
                if (entry.tag != kTagMakerNote || preview.isEmpty())
                    return true;
                const std::uint64_t outside = ExifValueSize(entry.type, entry.count);
                const char *old = tiff.constData() + entry.value;
                // FF D8 starts a JPEG. Only a maker note that is itself a JPEG picture is replaced
                // by the new preview; any other content is kept.
                if (outside < 2 || std::uint8_t(old[0]) != 0xFF || std::uint8_t(old[1]) != 0xD8)
                    return true;
                const std::uint32_t offset = AppendReplacing(tiff, entry.value, outside, preview, keepBefore);
                // Type 7 is UNDEFINED, a plain byte string, so the count is the preview's size in
                // bytes.
                ExifPut16(bytes + 2, 7, bigEndian);
                ExifPut32(bytes + 4, static_cast<std::uint32_t>(preview.size()), bigEndian);
                ExifPut32(bytes + 8, offset, bigEndian);
                return true;
            },
            false);
    }
    // Without a thumbnail directory of its own the block has no place for a thumbnail, and a given
    // one is ignored.
    if (ifd1 == 0 || ifd1 == ifd0 || ifd1 == exif)
        return tiff;
    noteDirectory(ifd1);
    // The thumbnail's place: found first, then replaced, so the entries agree.
    std::uint64_t oldOffset = 0, oldLength = 0;
    {
        CFileReader reader(tiff);
        reader.bigEndian = bigEndian;
        for (const ExifIfdEntry &entry : ExifReadDirectory(reader, 0, ifd1)) {
            const std::uint32_t value = entry.type == 3 ? ExifGet16(entry.raw, bigEndian) : entry.value;
            // A thumbnail is described either by the JPEG offset and length tags or by the strip
            // tags; both pairs lead to the same two numbers.
            if (entry.tag == kTagThumbnailOffset || entry.tag == kTagStripOffsets)
                oldOffset = value;
            if (entry.tag == kTagThumbnailLength || entry.tag == kTagStripByteCounts)
                oldLength = value;
        }
    }
    if (thumbnail.isEmpty()) {
        // This pass changes no values: it drops entries whose data lies outside the block and ends
        // the directory chain here.
        EditDirectory(
            tiff, bigEndian, ifd1, [](const ExifIfdEntry &, std::uint8_t *) { return true; }, true);
        return tiff;
    }
    // The data is placed before the directory is edited, because the entries need its final
    // offset.
    const auto offset = AppendReplacing(tiff, oldOffset, oldLength, thumbnail, keepBefore);
    EditDirectory(
        tiff, bigEndian, ifd1,
        [&](const ExifIfdEntry &entry, std::uint8_t *bytes) {
            if (entry.count != 1 || (entry.type != 3 && entry.type != 4))
                return true;
            switch (entry.tag) {
            case kTagWidth:
                SetFieldNumber(bytes + 8, entry.type, static_cast<std::uint32_t>(thumbnailSize.width()),
                               bigEndian);
                break;
            case kTagHeight:
                SetFieldNumber(bytes + 8, entry.type, static_cast<std::uint32_t>(thumbnailSize.height()),
                               bigEndian);
                break;
            case kTagCompression:
                // Compression 6 marks the thumbnail as JPEG data, whatever the old one was.
                SetFieldNumber(bytes + 8, entry.type, 6, bigEndian);
                break;
            case kTagStripOffsets:
            case kTagThumbnailOffset:
                SetFieldNumber(bytes + 8, entry.type, offset, bigEndian);
                break;
            case kTagStripByteCounts:
            case kTagThumbnailLength:
                SetFieldNumber(bytes + 8, entry.type, static_cast<std::uint32_t>(thumbnail.size()),
                               bigEndian);
                break;
            default:
                break;
            }
            return true;
        },
        true);
    return tiff;
}

// The smallest block is 18 bytes, the 10-byte header and the 8 bytes of a TIFF header. The length
// field is not compared with the block's real size.
bool IsExifBlock(const QByteArray &block) {
    return block.size() >= kExifHeaderSize + 8 && std::uint8_t(block[0]) == 0xFF &&
           std::uint8_t(block[1]) == 0xE1 && block.mid(4, 6) == QByteArray("Exif\0\0", 6);
}

} // namespace

QByteArray MakeExifSegment(const QByteArray &tiff) {
    // For 1000 bytes of TIFF data the length is 1008: 2 for the field itself, 6 for the signature
    // and the data. At most 65527 bytes fit; beyond that the answer is an empty array.
    const qsizetype length = tiff.size() + kExifHeaderSize - 2;
    if (length > kMaxSegmentLength)
        return {};
    // The size is passed explicitly because the literal contains zeros, at the first of which a
    // plain C string would end.
    QByteArray block("\xFF\xE1\0\0Exif\0\0", kExifHeaderSize);
    // JPEG lengths are big-endian, whatever byte order the TIFF data uses.
    ExifPut16(ExifBytes(block) + 2, static_cast<std::uint16_t>(length), true);
    return block + tiff;
}

int ReadExifBlockFrom(CFileReader &reader, QByteArray *block) {
    try {
        const std::uint64_t segment = FindJpegExifSegment(reader);
        if (segment == 0)
            return 0;
        reader.Seek(segment);
        const std::uint16_t length = reader.Read16();
        // The segment position is that of the length field. Stepping back 2 includes the marker,
        // and length + 2 bytes make up the whole segment, which is appended behind anything the
        // block already holds.
        reader.Seek(segment - 2);
        block->append(reader.ReadBlock(std::uint64_t{length} + 2));
        return 1;
    } catch (const ExifEof &) {
        return 0;
    }
}

int ReadExifBlock(QByteArray *block, const QString &sourcePath) {
    try {
        CFileReader reader(sourcePath);
        return ReadExifBlockFrom(reader, block);
    } catch (...) {
        return 0;
    }
}

// The block is assigned only after a refreshed segment was built, so on a 0 it still holds its old
// content.
int RefreshExifBlockFor(QByteArray *block, int width, int height, const QByteArray &thumbnail,
                        QSize thumbnailSize, const QByteArray &preview) {
    if (!IsExifBlock(*block))
        return 0;
    try {
        QByteArray refreshed =
            MakeExifSegment(RefreshTiff(*block, width, height, thumbnail, thumbnailSize, preview));
        // New previews that make the segment too long give way to the old ones.
        if (refreshed.isEmpty() && (!thumbnail.isEmpty() || !preview.isEmpty()))
            refreshed = MakeExifSegment(RefreshTiff(*block, width, height, {}, {}, {}));
        if (refreshed.isEmpty())
            return 0;
        *block = refreshed;
        return 1;
    } catch (...) {
        return 0;
    }
}

int RefreshExifBlock(QByteArray *block, const CAbstractWriteWA *source, int keep) {
    int width = 0, height = 0;
    if (!source)
        return 0;
    source->GetSize(0, 0, &width, &height);
    if (width <= 0 || height <= 0)
        return 0;
    QByteArray thumbnail, preview;
    QSize thumbnailSize, previewSize;
    // With keep at 0 both previews are made anew, and failing to make either ends the refresh.
    // Otherwise they stay empty, which leaves the old previews in place and updates only the size
    // fields.
    if (keep == 0) {
        thumbnail = MakeExifThumbnail(source, &thumbnailSize);
        preview = MakeMakerNotePreview(source, &previewSize);
        if (thumbnail.isEmpty() || preview.isEmpty())
            return 0;
    }
    return RefreshExifBlockFor(block, width, height, thumbnail, thumbnailSize, preview);
}

QByteArray SpliceExifBlock(const QByteArray &jpeg, const QByteArray &block) {
    CFileReader reader(jpeg);
    if (GetExifFileKind(reader) != 2)
        return {};
    // The bytes from cutFrom to cutTo give way to the block; equal values mean a pure insertion.
    // The default of 2 is the place right after the JPEG start marker.
    qsizetype cutFrom = 2, cutTo = 2;
    bool firstSegment = true;
    try {
        WalkJpegSegments(reader, [&](const JpegSegment &segment) {
            const auto start = static_cast<qsizetype>(segment.lengthPosition) - 2;
            const qsizetype end = start + 2 + segment.length;
            // The walk ends at the first APP1 segment. If it carries the Exif signature it is
            // replaced; if not, it stays and the block goes in ahead of it.
            if (segment.marker == 0xE1) {
                std::uint8_t signature[6] = {};
                // The length of 8 covers the field's own 2 bytes and the 6 of the signature.
                if (segment.length >= 8) {
                    reader.Read(signature, 6);
                    if (std::memcmp(signature, "Exif\0\0", 6) == 0)
                        cutFrom = start, cutTo = end;
                }
                return false;
            }
            // A leading APP0 (JFIF) segment stays first and the block follows it: starting at 2
            // with length 16, it ends at 2 + 2 + 16 = 20.
            if (firstSegment && segment.marker == 0xE0 && end <= jpeg.size())
                cutFrom = cutTo = end;
            firstSegment = false;
            return true;
        });
    } catch (const ExifEof &) {
    }
    // If the data ended during the walk, the cut points found up to then are used.
    return jpeg.left(cutFrom) + block + jpeg.mid(cutTo);
}

int InsertExifBlock(const QByteArray &block, const QString &jpegPath) {
    QFile file(jpegPath);
    if (!IsExifBlock(block) || !file.open(QIODevice::ReadOnly))
        return 0;
    // The file is read completely and closed before it is replaced. Data not recognised as a JPEG
    // gives an empty result, and the file is left untouched.
    const QByteArray spliced = SpliceExifBlock(file.readAll(), block);
    file.close();
    if (spliced.isEmpty())
        return 0;
    return platform::WriteFileAtomically(QFile::encodeName(jpegPath).toStdString(),
                                         std::string_view(spliced.constData(), spliced.size()))
               ? 1
               : 0;
}
