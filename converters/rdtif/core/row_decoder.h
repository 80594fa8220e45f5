#pragma once

#include "input_reader.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace rdtif {

struct Picture;

// Decodes the rows of one strip or tile after another. Rows are asked for in order; each strip
// or tile begins with a restart at its offset.
class RowDecoder {
public:
    RowDecoder(ByteSource &source, size_t bufferSize) : input_(source, bufferSize) {}
    virtual ~RowDecoder() = default;

    virtual void restart(uint64_t offset, uint64_t limit) { input_.restart(offset, limit); }
    // Writes one row of `width` pixels, `rowBytes` bytes long.
    virtual void decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) = 0;

protected:
    InputReader input_;
};

class UncompressedDecoder : public RowDecoder {
public:
    using RowDecoder::RowDecoder;
    void decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) override;
};

class PackBitsDecoder : public RowDecoder {
public:
    using RowDecoder::RowDecoder;
    void restart(uint64_t offset, uint64_t limit) override;
    void decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) override;

private:
    uint32_t runLeft_ = 0;
    bool repeat_ = false;
    uint8_t repeated_ = 0;
};

// Decoder input buffer: large enough that strips are read in few calls, no larger than the
// biggest strip needs.
size_t decoderBufferSize(const Picture &picture);
// Bytes one decoder of this picture holds.
size_t decoderFootprint(const Picture &picture);
std::unique_ptr<RowDecoder> makeDecoder(const Picture &picture, ByteSource &source);

} // namespace rdtif
