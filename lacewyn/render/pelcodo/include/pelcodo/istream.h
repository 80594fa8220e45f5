#pragma once
#include <cstdint>
#include <memory>

namespace Pelcodo {

// Buffered input byte stream. After a refill the four bytes in front of the new data stay in
// the buffer, so up to four bytes can be given back with Unget.
class IStream {
public:
    static constexpr unsigned kBufferSize = 1024;
    static constexpr unsigned kUngetRoom = 4;

    IStream();
    virtual ~IStream();
    // Copies the unread bytes into a buffer of its own.
    IStream(const IStream &other);
    IStream &operator=(const IStream &) = delete;

    // Copies up to capacity bytes from the source; 0 at its end.
    virtual unsigned ReadSource(unsigned char *destination, unsigned capacity) = 0;

    unsigned Refill();
    void Unget(std::uint8_t byte);
    unsigned Read(void *destination, unsigned length);

    // The next byte, or -1 at the end of the source.
    int Get() {
        if (position_ == valid_end_ && Refill() == 0)
            return -1;
        return *position_++;
    }

    // The unread bytes already in the buffer, for readers that take several at once.
    const std::uint8_t *Buffered() const { return position_; }
    unsigned BufferedCount() const { return static_cast<unsigned>(valid_end_ - position_); }
    // Passes over count bytes, no more than BufferedCount().
    void Skip(unsigned count) { position_ += count; }

private:
    std::unique_ptr<std::uint8_t[]> buffer_;
    std::uint8_t *position_;
    std::uint8_t *valid_end_;
    std::uint8_t *buffer_end_;
    std::uint8_t *refill_origin_;
};

} // namespace Pelcodo
