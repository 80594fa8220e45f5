#pragma once

#include "byte_source.h"

#include <cstdint>
#include <vector>

namespace rdtif {

// Buffered reading of one strip or tile from a running file offset, so decoders that take
// turns (tile columns, planes) never disturb one another's position.
class InputReader {
public:
    InputReader(ByteSource &source, size_t capacity) : source_(source), buffer_(capacity) {}

    // Starts reading at `offset`; nothing at or beyond `limit` is read.
    void restart(uint64_t offset, uint64_t limit);

    uint8_t next() {
        if (pos_ == end_)
            refillOrFail();
        return buffer_[pos_++];
    }
    // False at the end of the data instead of failing.
    bool tryNext(uint8_t &byte) {
        if (pos_ == end_ && !refill())
            return false;
        byte = buffer_[pos_++];
        return true;
    }
    void copy(uint8_t *destination, size_t size);
    // The bytes already buffered, and taking `count` of them (at most available()) unchecked.
    size_t available() const { return end_ - pos_; }
    const uint8_t *take(size_t count) {
        const uint8_t *at = buffer_.data() + pos_;
        pos_ += count;
        return at;
    }

private:
    bool refill();
    void refillOrFail();

    ByteSource &source_;
    std::vector<uint8_t> buffer_;
    size_t pos_ = 0;
    size_t end_ = 0;
    uint64_t fileOffset_ = 0;
    uint64_t limit_ = 0;
};

} // namespace rdtif
