/*
 * Serves reads, writes and seeks from one byte vector and one shared position, which each transfer
 * moves on by the bytes it handled.
 */
#include "memory_stream.h"

#include <algorithm>
#include <cstring>

namespace imgxio::test {

// Gives a short count near the end, and 0 at the end, past it or for a null buffer.
uint32_t MemoryStream::Read(void *buffer, uint32_t count) {
    if (!buffer || position >= bytes.size())
        return 0;
    uint32_t n = std::min<uint32_t>(count, static_cast<uint32_t>(bytes.size() - position));
    std::memcpy(buffer, bytes.data() + position, n);
    position += n;
    return n;
}
uint8_t MemoryStream::ReadByte() {
    uint8_t v = 0;
    Read(&v, 1);
    return v;
}
uint16_t MemoryStream::ReadWord() {
    // Starting from 0 gives a defined result when no bytes are left.
    uint16_t v = 0;
    Read(&v, 2);
    return v;
}
uint32_t MemoryStream::Write(const void *buffer, uint32_t count) {
    // Grows the vector when the write runs past the end; a gap left by an earlier seek is filled
    // with zeros.
    if (bytes.size() < position + count)
        bytes.resize(position + count);
    std::memcpy(bytes.data() + position, buffer, count);
    position += count;
    return count;
}
bool MemoryStream::Seek(int32_t distance, int origin, uint32_t *newPosition) {
    int64_t base = origin == 0 ? 0 : origin == 1 ? position : static_cast<int64_t>(bytes.size());
    // An unknown origin leaves the position as it was, while a target before the start is moved to
    // 0.
    if (origin < 0 || origin > 2)
        return false;
    int64_t at = base + distance;
    position = static_cast<uint32_t>(at < 0 ? 0 : at);
    if (newPosition)
        *newPosition = position;
    return true;
}

} // namespace imgxio::test
