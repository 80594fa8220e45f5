#pragma once

#include "row_decoder.h"

namespace rdtif {

// CCITT modified Huffman (compression 2, rows byte-aligned) and T.4 one-dimensional
// (compression 3, bits run on, optional end-of-line codes). White decodes to 1.
class CcittDecoder : public RowDecoder {
public:
    struct Options {
        bool runsOn = false;                // compression 3
        bool leastSignificantFirst = false; // FillOrder 2
        bool fillBits = false;              // T4Options bit 2
    };
    CcittDecoder(ByteSource &source, size_t bufferSize, Options options);
    void restart(uint64_t offset, uint64_t limit) override;
    void decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) override;

private:
    uint32_t peek(int count);
    void consume(int count);
    void skipEndOfLine();
    uint32_t readRun(int colour);

    Options options_;
    uint64_t bits_ = 0;
    int bitCount_ = 0;
    int padding_ = 0; // zero bits appended past the end of the data
};

// Clears `count` bits starting at bit `from` (most significant bit first).
void clearBits(uint8_t *row, uint32_t from, uint32_t count);

} // namespace rdtif
