#pragma once
// The byte source every EXIF routine reads through: a file or a memory block, a byte order and
// a limit (the EXIF segment's end in a JPEG, the file's size in a TIFF). Reading before or past
// the limit throws ExifEof, which never leaves the module's flat entry points.
#include <QByteArray>
#include <QFile>
#include <QString>

#include <cstdint>
#include <memory>
#include <stdexcept>

class ExifEof : public std::runtime_error {
public:
    ExifEof() : std::runtime_error("EXIF data ends early") {}
};

class CFileReader {
public:
    // A file opened read-only; throws ExifEof when it cannot be opened.
    explicit CFileReader(const QString &path);
    // A memory block the reader keeps a (shared) copy of.
    explicit CFileReader(QByteArray memory);
    CFileReader(const CFileReader &) = delete;
    CFileReader &operator=(const CFileReader &) = delete;

    bool bigEndian = false;

    std::uint64_t Size() const { return size_; }
    std::uint64_t Limit() const { return limit_; }
    // Never beyond the size.
    void SetLimit(std::uint64_t limit) { limit_ = limit < size_ ? limit : size_; }
    std::uint64_t Position() const { return position_; }
    // Checked on the next read, so a seek to the limit itself is allowed.
    void Seek(std::uint64_t position) { position_ = position; }
    void Skip(std::uint64_t count) { position_ += count; }
    // True when count bytes lie between the position and the limit.
    bool Fits(std::uint64_t position, std::uint64_t count) const {
        return position <= limit_ && count <= limit_ - position;
    }

    // Reads from..to into memory once, so the many small reads of a walk there need no file calls.
    void KeepInMemory(std::uint64_t from, std::uint64_t to);

    void Read(void *destination, std::uint64_t count);
    QByteArray ReadBlock(std::uint64_t count);
    std::uint8_t ReadByte();
    std::uint16_t Read16();
    std::uint32_t Read32();

private:
    std::unique_ptr<QFile> file_;
    QByteArray memory_;
    QByteArray window_;
    std::uint64_t windowStart_ = 0;
    std::uint64_t size_ = 0;
    std::uint64_t limit_ = 0;
    std::uint64_t position_ = 0;
    std::uint64_t filePosition_ = UINT64_MAX;
};

// Makes reader the thread's current EXIF source for the scope's lifetime.
class ExifReaderScope {
public:
    explicit ExifReaderScope(CFileReader &reader);
    ~ExifReaderScope();
    ExifReaderScope(const ExifReaderScope &) = delete;
    ExifReaderScope &operator=(const ExifReaderScope &) = delete;

private:
    CFileReader *previous_;
};

// The current source; throws ExifEof when no scope is open.
CFileReader &ExifCurrentReader();
std::uint16_t ExifRead16();
std::uint32_t ExifRead32();
// Accepts "II" and "MM" (which sets the big-endian flag) and passes the 42; else ExifEof.
void ExifCheckHeader();

// The bytes of a block being built or patched.
inline std::uint8_t *ExifBytes(QByteArray &data) {
    return reinterpret_cast<std::uint8_t *>(data.data());
}

// A 16- or 32-bit number from bytes in the given order.
inline std::uint16_t ExifGet16(const std::uint8_t *bytes, bool bigEndian) {
    return static_cast<std::uint16_t>(bigEndian ? bytes[0] << 8 | bytes[1] : bytes[1] << 8 | bytes[0]);
}
inline std::uint32_t ExifGet32(const std::uint8_t *bytes, bool bigEndian) {
    const std::uint32_t a = bytes[0], b = bytes[1], c = bytes[2], d = bytes[3];
    return bigEndian ? a << 24 | b << 16 | c << 8 | d : d << 24 | c << 16 | b << 8 | a;
}
inline void ExifPut16(std::uint8_t *bytes, std::uint16_t value, bool bigEndian) {
    bytes[bigEndian ? 0 : 1] = static_cast<std::uint8_t>(value >> 8);
    bytes[bigEndian ? 1 : 0] = static_cast<std::uint8_t>(value);
}
inline void ExifPut32(std::uint8_t *bytes, std::uint32_t value, bool bigEndian) {
    for (int i = 0; i < 4; ++i)
        bytes[bigEndian ? i : 3 - i] = static_cast<std::uint8_t>(value >> (24 - 8 * i));
}
