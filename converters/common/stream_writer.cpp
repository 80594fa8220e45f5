/*
 * Gathers bytes in a buffer that Write empties when it is full and more bytes come. The remainder
 * leaves only through Flush, so a caller must end with it.
 */
#include "stream_writer.h"

#include <algorithm>
#include <cstring>

namespace converters {

namespace {
constexpr size_t kWriteBufferBytes = 64 * 1024;
}

StreamWriter::StreamWriter(IOStream &stream) : stream_(stream), buffer_(kWriteBufferBytes) {}

bool StreamWriter::Write(const uint8_t *from, size_t count) noexcept {
    while (count > 0 && !failed_) {
        if (filled_ == buffer_.size() && !Flush())
            break;
        const size_t n = std::min(count, buffer_.size() - filled_);
        std::memcpy(buffer_.data() + filled_, from, n);
        filled_ += n;
        from += n;
        count -= n;
    }
    return !failed_;
}

bool StreamWriter::Flush() noexcept {
    if (failed_)
        return false;
    try {
        // A short write counts as a failure and is not retried; the buffered bytes are dropped.
        if (filled_ > 0 && stream_.Write(buffer_.data(), static_cast<uint32_t>(filled_)) != filled_)
            failed_ = true;
        filled_ = 0;
    } catch (...) {
        failed_ = true;
    }
    return !failed_;
}

} // namespace converters
