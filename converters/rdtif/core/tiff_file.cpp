/*
 * Gives typed access to a TIFF file's numbers, directories and entries, whatever its byte order.
 * The constructor settles the byte order from the header, and u16 and u32 apply it from then on.
 * Every access ends in read(), which checks the range and fails instead of returning partial data.
 * Entries carry the position of their value, so callers need not care whether it is inline.
 */
#include "tiff_file.h"

#include "failure.h"

#include <unordered_set>

namespace rdtif {

uint32_t typeSize(uint16_t type) {
    switch (type) {
    case kShort:
    case kSShort:
        return 2;
    case kLong:
    case kSLong:
    case kFloat:
    case 13: // IFD offset
        return 4;
    case kRational:
    case kSRational:
    case kDouble:
        return 8;
    default:
        return 1;
    }
}

TiffFile::TiffFile(ByteSource &source) : source_(source), size_(source.size()) {
    uint8_t header[4];
    // A header is eight bytes: byte order, the number 42 and the first directory's offset, which
    // is read later.
    if (size_ < 8 || source_.readAt(0, header, 4) != 4)
        fail(kUnknownFormat);
    if (header[0] == 'I' && header[1] == 'I')
        bigEndian_ = false;
    else if (header[0] == 'M' && header[1] == 'M')
        bigEndian_ = true;
    else
        fail(kUnknownFormat);
    // This read depends on bigEndian_, so it must follow the byte order test.
    if (u16(2) != 42)
        fail(kUnknownFormat);
}

void TiffFile::read(uint64_t offset, void *buffer, size_t size) {
    // Subtracting from the size avoids an overflow that offset + size could have. A short read
    // from the source counts as the end of the file too.
    if (offset > size_ || size > size_ - offset || source_.readAt(offset, buffer, size) != size)
        fail(kUnexpectedEof);
}

uint8_t TiffFile::u8(uint64_t offset) {
    uint8_t b;
    read(offset, &b, 1);
    return b;
}

uint16_t TiffFile::u16(uint64_t offset) {
    uint8_t b[2];
    read(offset, b, 2);
    return bigEndian_ ? uint16_t(b[0] << 8 | b[1]) : uint16_t(b[1] << 8 | b[0]);
}

uint32_t TiffFile::u32(uint64_t offset) {
    uint8_t b[4];
    read(offset, b, 4);
    if (bigEndian_)
        return uint32_t(b[0]) << 24 | uint32_t(b[1]) << 16 | uint32_t(b[2]) << 8 | b[3];
    return uint32_t(b[3]) << 24 | uint32_t(b[2]) << 16 | uint32_t(b[1]) << 8 | b[0];
}

uint32_t TiffFile::nextDirectory(uint32_t directory) {
    const uint16_t count = u16(directory);
    return u32(uint64_t(directory) + 2 + 12 * uint64_t(count));
}

std::vector<uint32_t> TiffFile::directoryChain() {
    std::vector<uint32_t> chain;
    std::unordered_set<uint32_t> seen;
    // Ends at offset 0, at the length limit or at a repeated offset, so a looping chain still
    // gives a finite list.
    for (uint32_t offset = firstDirectory(); offset != 0 && chain.size() < kMaxDirectories;
         offset = nextDirectory(offset)) {
        if (!seen.insert(offset).second)
            break;
        chain.push_back(offset);
    }
    return chain;
}

uint32_t TiffFile::findDirectory(int image) {
    if (image < 0)
        image = 0;
    std::unordered_set<uint32_t> seen;
    uint32_t offset = firstDirectory();
    for (int i = 0;; ++i) {
        if (offset == 0 || !seen.insert(offset).second || seen.size() > kMaxDirectories)
            fail(kWrongImageNumber);
        // Checked before the index test, so the directory asked for and those passed on the way
        // all obey the limit.
        if (u16(offset) > kMaxEntries)
            fail(kBadDirectory);
        if (i == image)
            return offset;
        offset = nextDirectory(offset);
    }
}

std::vector<Entry> TiffFile::readEntries(uint32_t directory) {
    const uint16_t count = u16(directory);
    if (count > kMaxEntries)
        fail(kBadDirectory);
    std::vector<Entry> entries(count);
    for (uint16_t i = 0; i < count; ++i)
        entries[i] = readEntry(uint64_t(directory) + 2 + 12 * uint64_t(i));
    return entries;
}

Entry TiffFile::readEntry(uint64_t position) {
    Entry e;
    e.tag = u16(position);
    e.type = u16(position + 2);
    e.count = u32(position + 4);
    e.offsetField = u32(position + 8);
    // Up to four bytes sit in the entry itself: two shorts are inline, three are at the offset.
    // Inline values use the field's position, not its number, because a short fills only the first
    // two bytes.
    e.valuePos = valueBytes(e) <= 4 ? position + 8 : e.offsetField;
    return e;
}

void TiffFile::requireValueInside(const Entry &entry) {
    const uint64_t bytes = valueBytes(entry);
    if (entry.valuePos > size_ || bytes > size_ - entry.valuePos)
        fail(kUnexpectedEof);
}

uint32_t TiffFile::value(const Entry &entry, uint32_t index) {
    const uint64_t at = entry.valuePos + uint64_t(index) * typeSize(entry.type);
    switch (entry.type) {
    case kByte:
    case kAscii:
    case kUndefined:
        return u8(at);
    case kSByte:
        // Sign-extended, so byte FF becomes 4294967295; a signed short is not, and FFFF stays
        // 65535.
        return uint32_t(int32_t(int8_t(u8(at))));
    case kShort:
    case kSShort:
        return u16(at);
    case kLong:
    case kSLong:
        return u32(at);
    default:
        return 0;
    }
}

void TiffFile::rational(const Entry &entry, uint32_t index, uint32_t &numerator, uint32_t &denominator) {
    const uint64_t at = entry.valuePos + uint64_t(index) * 8;
    numerator = u32(at);
    denominator = u32(at + 4);
}

uint32_t TiffFile::resolution(const Entry &entry) {
    if (entry.count == 0)
        return 0;
    if (entry.type != kRational && entry.type != kSRational)
        return value(entry, 0);
    uint32_t numerator, denominator;
    rational(entry, 0, numerator, denominator);
    // Integer division drops the fraction: 720000/10000 gives 72, and 3/2 gives 1.
    return numerator / (denominator == 0 ? 1 : denominator);
}

} // namespace rdtif
