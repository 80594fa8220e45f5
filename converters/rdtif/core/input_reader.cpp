/*
 * Feeds decoders from a fixed buffer that refill reloads at a running file offset, never past the
 * limit. restart has to run first, because the limit starts at zero and every read would otherwise
 * hit the end of the data.
 */
#include "input_reader.h"

#include "failure.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

void InputReader::restart(uint64_t offset, uint64_t limit) {
    fileOffset_ = offset;
    limit_ = limit;
    pos_ = end_ = 0;
}

bool InputReader::refill() {
    if (fileOffset_ >= limit_)
        return false;
    const size_t want = size_t(std::min<uint64_t>(buffer_.size(), limit_ - fileOffset_));
    const size_t got = source_.readAt(fileOffset_, buffer_.data(), want);
    fileOffset_ += got;
    pos_ = 0;
    // A short read is fine; only zero bytes mean the end.
    end_ = got;
    return got > 0;
}

void InputReader::refillOrFail() {
    if (!refill())
        fail(kUnexpectedEof);
}

void InputReader::copy(uint8_t *destination, size_t size) {
    while (size > 0) {
        if (pos_ == end_)
            refillOrFail();
        const size_t n = std::min(size, end_ - pos_);
        std::memcpy(destination, buffer_.data() + pos_, n);
        pos_ += n;
        destination += n;
        size -= n;
    }
}

} // namespace rdtif
