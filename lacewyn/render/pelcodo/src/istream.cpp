/*
 * Buffers a byte source behind a read position: Refill pulls more bytes through ReadSource once
 * the buffered ones are used up, Read copies across refills, and Unget steps back into the space
 * before the position.
 */
#include "pelcodo/istream.h"

#include "pelcodo/error.h"

#include <algorithm>
#include <cstring>

namespace Pelcodo {

IStream::IStream()
    : buffer_(std::make_unique<std::uint8_t[]>(kBufferSize)), position_(buffer_.get()),
      valid_end_(buffer_.get()), buffer_end_(buffer_.get() + kBufferSize),
      refill_origin_(buffer_.get() + kUngetRoom) {}

IStream::IStream(const IStream &other) : IStream() {
    // The unread bytes move to the buffer's start, so a fresh copy has no room to unget.
    const auto unread = static_cast<std::size_t>(other.valid_end_ - other.position_);
    std::memcpy(buffer_.get(), other.position_, unread);
    valid_end_ = buffer_.get() + unread;
}

IStream::~IStream() = default;

unsigned IStream::Refill() {
    // Begins at refill_origin_ or right after the last valid byte, whichever comes first, so the
    // space before it stays free for Unget; the first refill begins at the buffer's start and
    // leaves none.
    std::uint8_t *destination = std::min(valid_end_, refill_origin_);
    const unsigned count = ReadSource(destination, static_cast<unsigned>(buffer_end_ - destination));
    position_ = destination;
    valid_end_ = destination + std::min<std::size_t>(count, buffer_end_ - destination);
    return static_cast<unsigned>(valid_end_ - destination);
}

void IStream::Unget(std::uint8_t byte) {
    if (position_ == buffer_.get())
        throw Error();
    *--position_ = byte;
}

unsigned IStream::Read(void *destination, unsigned length) {
    auto *out = static_cast<std::uint8_t *>(destination);
    unsigned copied = 0;
    while (copied < length) {
        if (position_ == valid_end_ && Refill() == 0)
            break;
        const auto chunk =
            std::min<std::size_t>(length - copied, static_cast<std::size_t>(valid_end_ - position_));
        std::memcpy(out + copied, position_, chunk);
        position_ += chunk;
        copied += static_cast<unsigned>(chunk);
    }
    return copied;
}

} // namespace Pelcodo
