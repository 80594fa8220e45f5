/*
 * Serves bytes from one buffer whose position Read and NextSpan share, so calls to the two can be
 * mixed. Refill runs once that buffer is used up, and a successful Rewind clears a remembered
 * failure.
 */
#include "stream_reader.h"

#include <algorithm>
#include <cstring>

namespace converters {

namespace {
constexpr size_t kStreamBufferBytes = 64 * 1024;
}

StreamReader::StreamReader(IOStream &stream) : stream_(stream), buffer_(kStreamBufferBytes) {}

bool StreamReader::Rewind() noexcept {
    position_ = filled_ = 0;
    try {
        failed_ = !stream_.Seek(0, 0, nullptr);
    } catch (...) {
        failed_ = true;
    }
    return !failed_;
}

bool StreamReader::Refill() noexcept {
    position_ = filled_ = 0;
    if (failed_)
        return false;
    try {
        filled_ = stream_.Read(buffer_.data(), static_cast<uint32_t>(buffer_.size()));
    } catch (...) {
        failed_ = true;
        filled_ = 0;
    }
    // Zero bytes without an exception leaves failed_ unset, so Failed() tells the end of the file
    // from a failure.
    return filled_ > 0;
}

std::pair<const uint8_t *, size_t> StreamReader::NextSpan() noexcept {
    if (position_ == filled_ && !Refill())
        return {nullptr, 0};
    const std::pair<const uint8_t *, size_t> span{buffer_.data() + position_, filled_ - position_};
    // The whole span counts as consumed at once; its bytes last until the next refill overwrites
    // the buffer.
    position_ = filled_;
    return span;
}

size_t StreamReader::Read(uint8_t *to, size_t count) noexcept {
    size_t done = 0;
    while (done < count) {
        if (position_ == filled_ && !Refill())
            break;
        const size_t n = std::min(count - done, filled_ - position_);
        std::memcpy(to + done, buffer_.data() + position_, n);
        position_ += n;
        done += n;
    }
    return done;
}

} // namespace converters
