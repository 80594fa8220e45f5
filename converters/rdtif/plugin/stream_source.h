#pragma once

#include "byte_source.h"

class IOStream;

namespace rdtif {

// Positional reads over imgxio's stream; a seek is issued only when the position changes.
// Stream errors (IOStreamException) pass through to the entry point.
class StreamSource : public ByteSource {
public:
    explicit StreamSource(IOStream &stream);
    size_t readAt(uint64_t offset, void *buffer, size_t size) override;
    uint64_t size() const override { return size_; }

private:
    IOStream &stream_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool positionKnown_ = false;
};

} // namespace rdtif
