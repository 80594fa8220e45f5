/*
 * Turns a seekable stream into reads at any offset. Small requests are copied out of a buffered
 * window and large ones go straight to the stream, both through readThrough, which tracks the
 * stream position. Because that position is remembered, nothing else may move the stream while a
 * StreamSource is using it.
 */
#include "stream_source.h"

#include <imgxio/convert.h>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace rdtif {

StreamSource::StreamSource(IOStream &stream) : stream_(stream) {
    // If the seek to the end fails, size_ stays 0.
    uint32_t end = 0;
    if (stream_.Seek(0, 2, &end))
        size_ = end;
}

size_t StreamSource::readAt(uint64_t offset, void *buffer, size_t size) {
    // From 128 KiB up, a request skips the window and leaves its contents in place.
    if (size >= kWindow / 2)
        return readThrough(offset, buffer, size);
    // Written with subtractions so that a huge offset cannot overflow a sum. With a window of 500
    // bytes at 1000, 100 bytes at 1400 fit (400 <= 400) and 100 at 1401 do not.
    const bool inWindow =
        offset >= windowStart_ && size <= windowLength_ && offset - windowStart_ <= windowLength_ - size;
    if (!inWindow) {
        window_.resize(kWindow);
        windowLength_ = 0; // a failing read leaves no stale window behind
        windowStart_ = offset;
        windowLength_ = readThrough(offset, window_.data(), kWindow);
    }
    const size_t from = size_t(offset - windowStart_);
    // Near the end of the data the refilled window may be shorter than the request, and the caller
    // gets the smaller count.
    const size_t n = std::min(size, windowLength_ - from);
    std::memcpy(buffer, window_.data() + from, n);
    return n;
}

size_t StreamSource::readThrough(uint64_t offset, void *buffer, size_t size) {
    // The stream positions with a signed 32-bit distance.
    if (offset > uint64_t(INT32_MAX))
        return 0;
    if (!positionKnown_ || position_ != offset) {
        uint32_t now = 0;
        // Forgotten before the seek, so a seek that fails or throws makes the next read seek
        // again.
        positionKnown_ = false;
        if (!stream_.Seek(int32_t(offset), 0, &now))
            return 0;
        position_ = offset;
        positionKnown_ = true;
    }
    size_t total = 0;
    auto *out = static_cast<uint8_t *>(buffer);
    while (total < size) {
        // Capped at 1 GiB so that the count fits the stream's 32-bit parameter.
        const uint32_t want = uint32_t(std::min<size_t>(size - total, size_t(1) << 30));
        const uint32_t got = stream_.Read(out + total, want);
        // A read of zero bytes is taken as the end, and the shorter total is returned instead of
        // an error.
        if (got == 0)
            break;
        total += got;
    }
    position_ += total;
    return total;
}

} // namespace rdtif
