/*
 * Expands the LZW codes of one strip or tile into rows. decodeRow pulls codes through readCode,
 * grows the table as it goes and lets writeString expand each string. Rows must be requested in
 * order after restart, because the table, the leftover bits and the tail of a string cut by a row
 * end carry over to the next call.
 */
#include "lzw_decoder.h"

#include "failure.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

// Only the 256 one-byte strings are set up here. New entries start at 258 and never overwrite
// them, so restarts need not rebuild them.
LzwDecoder::LzwDecoder(ByteSource &source, size_t bufferSize) : RowDecoder(source, bufferSize) {
    for (uint16_t c = 0; c < 256; ++c) {
        prefix_[c] = kNoCode;
        length_[c] = 1;
        suffix_[c] = uint8_t(c);
        head_[c][0] = uint8_t(c);
    }
}

// Old entries stay in the arrays: decodeRow refuses codes above nextFree_ and fills that slot
// before using it, so stale strings are never written out.
void LzwDecoder::resetTable() {
    width_ = 9;
    nextFree_ = 258;
    limit_ = 512;
    previous_ = kNoCode;
}

void LzwDecoder::restart(uint64_t offset, uint64_t limit) {
    RowDecoder::restart(offset, limit);
    resetTable();
    owedPos_ = owedEnd_ = 0;
    bits_ = bitCount_ = 0;
    ended_ = false;
}

inline uint16_t LzwDecoder::readCode() {
    if (bitCount_ < width_) {
        // Three buffered bytes at once cover any code; the strip's last bytes come one by one.
        if (input_.available() >= 3) {
            const uint8_t *b = input_.take(3);
            bits_ = (bits_ << 24) | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
            bitCount_ += 24;
        } else {
            while (bitCount_ < width_) {
                bits_ = (bits_ << 8) | input_.next();
                bitCount_ += 8;
            }
        }
    }
    bitCount_ -= width_;
    return uint16_t((bits_ >> bitCount_) & ((1u << width_) - 1));
}

inline void LzwDecoder::writeString(uint16_t code, uint8_t *to) {
    const size_t length = length_[code];
    const uint8_t *head = head_[code].data();
    if (length >= 4) {
        // Two overlapping 4-byte copies cover 4 to 8 bytes exactly.
        const size_t shown = std::min(length, kHead);
        std::memcpy(to, head, 4);
        std::memcpy(to + shown - 4, head + shown - 4, 4);
        uint8_t *last = to + length - 1;
        // Length 10: the head gives bytes 0 to 7, and the chain supplies byte 9, then byte 8.
        for (size_t n = length; n > kHead; --n) {
            *last-- = suffix_[code];
            code = prefix_[code];
        }
    } else {
        to[0] = head[0];
        if (length >= 2) {
            to[1] = head[1];
            if (length == 3)
                to[2] = head[2];
        }
    }
}

void LzwDecoder::decodeRow(uint8_t *row, uint32_t, size_t rowBytes) {
    if (owedPos_ < owedEnd_) {
        const size_t n = std::min(rowBytes, owedEnd_ - owedPos_);
        std::memcpy(row, owed_.data() + owedPos_, n);
        owedPos_ += n;
        row += n;
        rowBytes -= n;
    }
    // After End of Information the rest of the strip keeps what its rows held.
    while (rowBytes > 0 && !ended_) {
        uint16_t code = readCode();
        // The first code after a reset has no predecessor, so it must be a literal and adds no
        // entry.
        if (code == kClear || previous_ == kNoCode) {
            while (code == kClear) {
                resetTable();
                code = readCode();
            }
            if (code == kEnd) {
                ended_ = true;
                break;
            }
            if (code > 255)
                fail(kBadLzwCode);
            *row++ = uint8_t(code);
            --rowBytes;
            previous_ = code;
            continue;
        }
        if (code == kEnd) {
            ended_ = true;
            break;
        }
        if (code > nextFree_)
            fail(kBadLzwCode);
        // A code equal to nextFree_ names the entry about to be made: the previous string plus its
        // own first byte. The entry is therefore stored before the code is written out.
        const uint8_t firstByte = code < nextFree_ ? head_[code][0] : head_[previous_][0];
        const uint16_t previousLength = length_[previous_];
        prefix_[nextFree_] = previous_;
        suffix_[nextFree_] = firstByte;
        head_[nextFree_] = head_[previous_];
        if (previousLength < kHead)
            head_[nextFree_][previousLength] = firstByte;
        length_[nextFree_] = uint16_t(previousLength + 1);
        // Reaching 511 moves to 10-bit codes. Reaching 4095 would need 13 bits and fails, which
        // keeps nextFree_ inside the tables.
        if (++nextFree_ == limit_ - 1) {
            if (++width_ > 12)
                fail(kBadLzwCode);
            limit_ <<= 1;
        }
        const size_t length = length_[code];
        if (length <= rowBytes) {
            writeString(code, row);
            row += length;
            rowBytes -= length;
        } else {
            // The part that does not fit belongs to the next row of the strip.
            writeString(code, owed_.data());
            std::memcpy(row, owed_.data(), rowBytes);
            owedPos_ = rowBytes;
            owedEnd_ = length;
            rowBytes = 0;
        }
        previous_ = code;
    }
}

} // namespace rdtif
