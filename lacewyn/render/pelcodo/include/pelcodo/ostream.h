#pragma once
#include <cstdint>
#include <memory>

namespace Pelcodo {

// Buffered output byte stream: the sink sees whole 1024-byte buffers, then one tail and Finish.
class OStream {
public:
    static constexpr unsigned kBufferSize = 1024;

    OStream();
    virtual ~OStream();
    OStream(const OStream &) = delete;
    OStream &operator=(const OStream &) = delete;

    virtual void Write(const void *data, unsigned length) = 0;
    virtual void Finish() = 0;

    // Hands the buffered bytes to Write and empties the buffer.
    void Flush();

    void Put(std::uint8_t byte) {
        if (position_ == end_)
            Flush();
        *position_++ = byte;
    }
    void Put16(unsigned value) {
        Put(static_cast<std::uint8_t>(value >> 8));
        Put(static_cast<std::uint8_t>(value));
    }
    void PutBytes(const std::uint8_t *bytes, unsigned length) {
        for (unsigned i = 0; i < length; ++i)
            Put(bytes[i]);
    }

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t *position_;
    std::uint8_t *end_;
};

} // namespace Pelcodo
