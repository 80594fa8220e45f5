#include "lzw_decoder.h"

#include "failure.h"

#include <algorithm>
#include <cstring>

namespace rdtif {

LzwDecoder::LzwDecoder(ByteSource &source, size_t bufferSize) : RowDecoder(source, bufferSize) {
    for (uint16_t c = 0; c < 256; ++c) {
        prefix_[c] = kNoCode;
        length_[c] = 1;
        suffix_[c] = uint8_t(c);
        first_[c] = uint8_t(c);
    }
}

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
    while (bitCount_ < width_) {
        bits_ = (bits_ << 8) | input_.next();
        bitCount_ += 8;
    }
    bitCount_ -= width_;
    return uint16_t((bits_ >> bitCount_) & ((1u << width_) - 1));
}

inline void LzwDecoder::writeString(uint16_t code, uint8_t *last) {
    for (uint16_t n = length_[code]; n > 0; --n) {
        *last-- = suffix_[code];
        code = prefix_[code];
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
        const uint8_t firstByte = code < nextFree_ ? first_[code] : first_[previous_];
        prefix_[nextFree_] = previous_;
        suffix_[nextFree_] = firstByte;
        first_[nextFree_] = first_[previous_];
        length_[nextFree_] = uint16_t(length_[previous_] + 1);
        if (++nextFree_ == limit_ - 1) {
            if (++width_ > 12)
                fail(kBadLzwCode);
            limit_ <<= 1;
        }
        const size_t length = length_[code];
        if (length <= rowBytes) {
            writeString(code, row + length - 1);
            row += length;
            rowBytes -= length;
        } else {
            // The part that does not fit belongs to the next row of the strip.
            writeString(code, owed_.data() + length - 1);
            std::memcpy(row, owed_.data(), rowBytes);
            owedPos_ = rowBytes;
            owedEnd_ = length;
            rowBytes = 0;
        }
        previous_ = code;
    }
}

} // namespace rdtif
