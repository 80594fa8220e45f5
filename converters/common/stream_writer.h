#pragma once
// Buffered writing to the IOStream of a converter's output. As with StreamReader, nothing throws:
// the format libraries call it through C frames; a failure is remembered.
#include <imgxio/convert.h>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace converters {

class StreamWriter {
public:
    explicit StreamWriter(IOStream &stream);
    bool Write(const uint8_t *from, size_t count) noexcept;
    // Hands what is buffered to the stream.
    bool Flush() noexcept;
    bool Failed() const { return failed_; }

private:
    IOStream &stream_;
    std::vector<uint8_t> buffer_;
    size_t filled_ = 0;
    bool failed_ = false;
};

} // namespace converters
