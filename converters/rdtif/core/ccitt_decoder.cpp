/*
 * Decodes rows stored as alternating white and black runs. Input bytes gather in a bit accumulator
 * that peek fills and consume drains; readRun sums codes into one run, and decodeRow paints the
 * row white and clears the black runs. Looking past the end of the data is allowed and yields
 * zeros, but consuming any of them fails.
 */
#include "ccitt_decoder.h"

#include "ccitt_codes.h"
#include "failure.h"

#include <cstring>

namespace rdtif {

namespace {

// Swaps halves, then pairs, then neighbouring bits: 0x01 becomes 0x10, 0x40, 0x80.
uint8_t reversed(uint8_t b) {
    b = uint8_t((b & 0xF0) >> 4 | (b & 0x0F) << 4);
    b = uint8_t((b & 0xCC) >> 2 | (b & 0x33) << 2);
    return uint8_t((b & 0xAA) >> 1 | (b & 0x55) << 1);
}

} // namespace

// Clears single bits up to a byte boundary, then whole bytes, then the leading bits of the last
// byte. From 5 with count 14 that is 3 bits, 1 byte and 3 bits.
void clearBits(uint8_t *row, uint32_t from, uint32_t count) {
    while (count > 0 && (from & 7) != 0) {
        row[from >> 3] &= uint8_t(~(0x80 >> (from & 7)));
        ++from;
        --count;
    }
    std::memset(row + (from >> 3), 0, count >> 3);
    from += count & ~7u;
    count &= 7;
    // With no bits left over, this byte may lie beyond the row and must not be touched.
    if (count > 0)
        row[from >> 3] &= uint8_t(0xFF >> count);
}

CcittDecoder::CcittDecoder(ByteSource &source, size_t bufferSize, Options options)
    : RowDecoder(source, bufferSize), options_(options) {}

void CcittDecoder::restart(uint64_t offset, uint64_t limit) {
    RowDecoder::restart(offset, limit);
    bits_ = 0;
    bitCount_ = 0;
    padding_ = 0;
}

uint32_t CcittDecoder::peek(int count) {
    while (bitCount_ < count) {
        uint8_t byte = 0;
        if (input_.tryNext(byte)) {
            if (options_.leastSignificantFirst)
                byte = reversed(byte);
        } else {
            padding_ += 8;
        }
        bits_ = bits_ << 8 | byte;
        bitCount_ += 8;
    }
    return uint32_t(bits_ >> (bitCount_ - count)) & ((1u << count) - 1);
}

void CcittDecoder::consume(int count) {
    bitCount_ -= count;
    // Padding sits at the low end, so fewer bits left than padding means some of it was used.
    if (bitCount_ < padding_)
        fail(kUnexpectedEof);
}

// Consumes nothing when the row starts directly with a run. The fill loop ends even on truncated
// data, since consume fails once it reaches padding.
void CcittDecoder::skipEndOfLine() {
    const uint32_t next = peek(12);
    if (next == 1) {
        consume(12);
    } else if (next == 0 && options_.fillBits) {
        // Fill bits: zeros up to the end-of-line code's final 1.
        while (peek(1) == 0)
            consume(1);
        consume(1);
    }
}

// Make-up codes add up until a terminating code closes the run: 200 is 192 plus 8.
uint32_t CcittDecoder::readRun(int colour) {
    uint32_t run = 0;
    for (;;) {
        const CcittCode &code = ccittLookup(colour, peek(kCcittPeekBits));
        if (code.kind == CcittCode::kInvalid || code.kind == CcittCode::kEndOfLine)
            fail(kBadCcittCode);
        consume(code.length);
        run += code.run;
        if (code.kind == CcittCode::kTerminating)
            return run;
    }
}

void CcittDecoder::decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) {
    if (!options_.runsOn) {
        // Drops the rest of a partly used byte; 13 unread bits become 8.
        bitCount_ -= (bitCount_ - padding_) % 8;
        if (bitCount_ < padding_)
            fail(kUnexpectedEof);
    } else {
        skipEndOfLine();
    }
    std::memset(row, 0xFF, rowBytes);
    uint32_t x = 0;
    // Rows begin with white, so one starting in black opens with a white run of 0.
    for (int colour = 0; x < width; colour ^= 1) {
        const uint32_t run = readRun(colour);
        // Comparing with the space left avoids overflow in x + run and keeps clearBits inside the
        // row.
        if (run > width - x)
            fail(kBadCcittCode);
        if (colour == 1)
            clearBits(row, x, run);
        x += run;
    }
}

} // namespace rdtif
