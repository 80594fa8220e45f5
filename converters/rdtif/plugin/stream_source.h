#pragma once

#include "byte_source.h"

#include <vector>

class IOStream;

namespace rdtif {

// Positional reads over imgxio's stream; a seek is issued only when the position changes.
// Small reads are served from a read-ahead window, so the many small strips or tiles a picture
// may have cost one stream read per window instead of a seek and a read each.
// Stream errors (IOStreamException) pass through to the entry point.
class StreamSource : public ByteSource {
public:
    static constexpr size_t kWindow = 256 * 1024;

    explicit StreamSource(IOStream &stream);
    size_t readAt(uint64_t offset, void *buffer, size_t size) override;
    uint64_t size() const override { return size_; }

private:
    size_t readThrough(uint64_t offset, void *buffer, size_t size);

    IOStream &stream_;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    bool positionKnown_ = false;
    std::vector<uint8_t> window_;
    uint64_t windowStart_ = 0;
    size_t windowLength_ = 0;
};

} // namespace rdtif
