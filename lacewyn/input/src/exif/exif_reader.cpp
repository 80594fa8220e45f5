/*
 * Reads bytes and 16-bit and 32-bit numbers from a file or a memory block, throwing ExifEof when
 * the data does not suffice. All reads end in CFileReader::Read, which serves them from memory,
 * from a cached window of the file or from the file itself. The number readers follow bigEndian,
 * which must be set first, for EXIF by ExifCheckHeader. ExifReaderScope makes one reader current
 * for its thread, so the free functions need no argument.
 */
#include <lacewyn/input/exif/exif_reader.h>

#include <algorithm>
#include <cstring>

namespace {
// A file's head is read in one call: the markers before a JPEG's EXIF segment, most whole
// segments, and a TIFF's header with its first directory when it lies near the start.
constexpr qint64 kExifHeadBytes = 16 * 1024;
} // namespace

CFileReader::CFileReader(const QString &path) : file_(std::make_unique<QFile>(path)) {
    if (!file_->open(QIODevice::ReadOnly))
        throw ExifEof();
    size_ = static_cast<std::uint64_t>(file_->size());
    limit_ = size_;
    window_ = file_->read(std::min(kExifHeadBytes, file_->size()));
    windowStart_ = 0;
    // This tracks where QFile itself stands, apart from position_, which is where the next Read
    // starts.
    filePosition_ = static_cast<std::uint64_t>(window_.size());
}

CFileReader::CFileReader(QByteArray memory) : memory_(std::move(memory)) {
    size_ = static_cast<std::uint64_t>(memory_.size());
    limit_ = size_;
}

void CFileReader::Read(void *destination, std::uint64_t count) {
    if (!Fits(position_, count))
        throw ExifEof();
    if (!file_) {
        std::memcpy(destination, memory_.constData() + position_, count);
    } else if (position_ >= windowStart_ &&
               position_ + count <= windowStart_ + static_cast<std::uint64_t>(window_.size())) {
        // Only a read that lies wholly in the window is served here; one that crosses its end goes
        // to the file in full.
        std::memcpy(destination, window_.constData() + (position_ - windowStart_), count);
    } else {
        // Sequential reads skip the seek, which drops QFile's read buffer.
        if (filePosition_ != position_ && !file_->seek(static_cast<qint64>(position_)))
            throw ExifEof();
        if (file_->read(static_cast<char *>(destination), static_cast<qint64>(count)) !=
            static_cast<qint64>(count)) {
            // After a short read the file's place is uncertain; this value matches no position and
            // forces a seek next time.
            filePosition_ = UINT64_MAX;
            throw ExifEof();
        }
        filePosition_ = position_ + count;
    }
    // The position moves only after success, so a failed read leaves it where it was.
    position_ += count;
}

void CFileReader::KeepInMemory(std::uint64_t from, std::uint64_t to) {
    if (!file_ || to <= from || !Fits(from, to - from))
        return;
    if (from >= windowStart_ && to <= windowStart_ + static_cast<std::uint64_t>(window_.size()))
        return;
    window_.clear();
    const std::uint64_t kept = position_;
    position_ = from;
    // The block is read into a local first, because Read consults window_ and windowStart_; the
    // two are then replaced together.
    QByteArray window = ReadBlock(to - from);
    position_ = kept;
    window_ = std::move(window);
    windowStart_ = from;
}

QByteArray CFileReader::ReadBlock(std::uint64_t count) {
    // Checked before the allocation, so a damaged count throws instead of claiming memory.
    if (!Fits(position_, count))
        throw ExifEof();
    QByteArray block(static_cast<qsizetype>(count), Qt::Uninitialized);
    Read(block.data(), count);
    return block;
}

std::uint8_t CFileReader::ReadByte() {
    std::uint8_t byte;
    Read(&byte, 1);
    return byte;
}

std::uint16_t CFileReader::Read16() {
    std::uint8_t bytes[2];
    Read(bytes, 2);
    return ExifGet16(bytes, bigEndian);
}

std::uint32_t CFileReader::Read32() {
    std::uint8_t bytes[4];
    Read(bytes, 4);
    return ExifGet32(bytes, bigEndian);
}

namespace {
thread_local CFileReader *exifCurrentReader = nullptr;
}

// Scopes can be nested: the destructor brings back the reader that was current before. The reader
// must outlive its scope.
ExifReaderScope::ExifReaderScope(CFileReader &reader) : previous_(exifCurrentReader) {
    exifCurrentReader = &reader;
}

ExifReaderScope::~ExifReaderScope() {
    exifCurrentReader = previous_;
}

CFileReader &ExifCurrentReader() {
    if (!exifCurrentReader)
        throw ExifEof();
    return *exifCurrentReader;
}

std::uint16_t ExifRead16() {
    return ExifCurrentReader().Read16();
}

std::uint32_t ExifRead32() {
    return ExifCurrentReader().Read32();
}

void ExifCheckHeader() {
    CFileReader &reader = ExifCurrentReader();
    std::uint8_t order[2];
    // The order mark is read as single bytes, since the byte order is not yet known.
    reader.Read(order, 2);
    if (order[0] == 'I' && order[1] == 'I')
        reader.bigEndian = false;
    else if (order[0] == 'M' && order[1] == 'M')
        reader.bigEndian = true;
    else
        throw ExifEof();
    // Steps over the number after the order mark, leaving the reader at the offset of the first
    // directory, which LocateExif reads next.
    reader.Read16();
}
