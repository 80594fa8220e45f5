/*
 * Gathers output in a fixed buffer that Flush empties through Write; OStream's own destructor does
 * not flush, so pending bytes need a last Flush.
 */
#include "pelcodo/ostream.h"

namespace Pelcodo {

OStream::OStream()
    : buffer_(std::make_unique<std::uint8_t[]>(kBufferSize)), position_(buffer_.get()),
      end_(buffer_.get() + kBufferSize) {}

OStream::~OStream() = default;

void OStream::Flush() {
    const auto length = static_cast<unsigned>(position_ - buffer_.get());
    position_ = buffer_.get();
    if (length != 0)
        Write(buffer_.get(), length);
}

} // namespace Pelcodo
