#pragma once
// Buffered reading from the IOStream imgxio hands a converter. The format libraries call back
// through C frames, so nothing here throws: a stream failure is remembered and reads answer 0.
#include <imgxio/convert.h>

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace converters {

class StreamReader {
public:
    explicit StreamReader(IOStream &stream);
    // Moves to the start of the file and forgets what was buffered.
    bool Rewind() noexcept;
    // Up to count bytes into to; fewer only at the end of the file or after a failure.
    size_t Read(uint8_t *to, size_t count) noexcept;
    // The next buffered span (at most the buffer's size), refilled from the stream when empty;
    // empty at the end of the file or after a failure.
    std::pair<const uint8_t *, size_t> NextSpan() noexcept;
    bool Failed() const { return failed_; }

private:
    bool Refill() noexcept;

    IOStream &stream_;
    std::vector<uint8_t> buffer_;
    size_t position_ = 0, filled_ = 0;
    bool failed_ = false;
};

} // namespace converters
