#pragma once
#include <cstdint>
#include <cstring>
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
        while (length != 0) {
            if (position_ == end_)
                Flush();
            const unsigned room = static_cast<unsigned>(end_ - position_);
            const unsigned count = length < room ? length : room;
            std::memcpy(position_, bytes, count);
            position_ += count;
            bytes += count;
            length -= count;
        }
    }

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t *position_;
    std::uint8_t *end_;
};

} // namespace Pelcodo
