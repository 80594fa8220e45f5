#pragma once

#include "byte_source.h"

#include <cstdint>
#include <vector>

namespace rdtif {

enum FieldType : uint16_t {
    kByte = 1,
    kAscii = 2,
    kShort = 3,
    kLong = 4,
    kRational = 5,
    kSByte = 6,
    kUndefined = 7,
    kSShort = 8,
    kSLong = 9,
    kSRational = 10,
    kFloat = 11,
    kDouble = 12,
};

// One 12-byte directory entry, with the position of its value (inline or at its offset).
struct Entry {
    uint16_t tag = 0;
    uint16_t type = 0;
    uint32_t count = 0;
    uint32_t offsetField = 0; // the raw last four bytes, as an offset
    uint64_t valuePos = 0;
};

// Bytes of one value of a field type; unknown types count one byte each.
uint32_t typeSize(uint16_t type);

// One call's view of a TIFF file: the source, its byte order and the directory chain.
// Constructing it checks the header (code 3 when it is not a TIFF header).
class TiffFile {
public:
    // Directory chains longer than this are treated as ending here.
    static constexpr size_t kMaxDirectories = 65535;
    static constexpr uint16_t kMaxEntries = 200;

    explicit TiffFile(ByteSource &source);

    ByteSource &source() { return source_; }
    bool bigEndian() const { return bigEndian_; }
    uint64_t fileSize() const { return size_; }

    void read(uint64_t offset, void *buffer, size_t size);
    uint8_t u8(uint64_t offset);
    uint16_t u16(uint64_t offset);
    uint32_t u32(uint64_t offset);

    uint32_t firstDirectory() { return u32(4); }
    // Offsets of every directory of the chain, stopping at offset 0 or at the first repeat.
    std::vector<uint32_t> directoryChain();
    // Offset of directory `image` (-1 counts as 0); code 8 beyond the chain.
    uint32_t findDirectory(int image);
    // The entries of one directory; code 18 above 200 entries.
    std::vector<Entry> readEntries(uint32_t directory);
    // The 12-byte entry at `position`.
    Entry readEntry(uint64_t position);
    uint32_t nextDirectory(uint32_t directory);

    uint64_t valueBytes(const Entry &entry) const { return uint64_t(entry.count) * typeSize(entry.type); }
    // Code 17 unless the entry's whole value lies inside the file.
    void requireValueInside(const Entry &entry);
    // Value `index` as an unsigned number: bytes, shorts and longs; 0 for other types.
    uint32_t value(const Entry &entry, uint32_t index);
    // Numerator and denominator of rational value `index`.
    void rational(const Entry &entry, uint32_t index, uint32_t &numerator, uint32_t &denominator);
    // The whole part of a resolution: a rational's quotient (a zero denominator counting as 1),
    // or an integer value as it stands; 0 without values.
    uint32_t resolution(const Entry &entry);

private:
    ByteSource &source_;
    bool bigEndian_ = false;
    uint64_t size_ = 0;
};

} // namespace rdtif
