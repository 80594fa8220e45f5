#include "huffman_decoder.h"

#include "pelcodo/error.h"

namespace Pelcodo::detail {

DerivedDecodingTable DeriveDecodingTable(const HuffmanTable &table) {
    DerivedDecodingTable t;
    t.raw = table;
    std::int32_t code = 0;
    std::int32_t index = 0;
    for (int length = 1; length <= 16; ++length) {
        const int count = table.counts[length - 1];
        if (count == 0) {
            t.maxCode[length] = -1;
        } else {
            t.valueOffset[length] = index - code;
            if (index + count > 256)
                throw Error();
            for (int i = 0; i < count; ++i, ++code, ++index) {
                // A code space overflow would write past the lookahead table.
                if (code >= (1 << length))
                    throw Error();
                if (length <= 8) {
                    const int shift = 8 - length;
                    for (int fill = 0; fill < (1 << shift); ++fill) {
                        t.lookSymbol[(code << shift) | fill] = table.symbols[index];
                        t.lookLength[(code << shift) | fill] = static_cast<std::uint8_t>(length);
                    }
                }
            }
            t.maxCode[length] = code - 1;
        }
        code <<= 1;
    }
    t.maxCode[17] = 0x7FFFFFFF;
    t.symbolCount = static_cast<unsigned>(index);
    return t;
}

int NextMarker(IStream &in) {
    for (;;) {
        int c = in.Get();
        while (c >= 0 && c != 0xFF)
            c = in.Get();
        while (c == 0xFF)
            c = in.Get();
        if (c < 0)
            throw Error();
        if (c != 0)
            return c;
    }
}

HuffmanDecoder::HuffmanDecoder(IStream &in, const McuGeometry &geometry, std::vector<ScanComponent> scan,
                               unsigned restartInterval)
    : in_(in), geometry_(geometry), scan_(std::move(scan)), restartInterval_(restartInterval),
      restartCountdown_(restartInterval) {}

void HuffmanDecoder::Fill() {
    while (bitCount_ < 25 && !stopped_) {
        int c = in_.Get();
        if (c < 0) {
            stopped_ = true;
            break;
        }
        if (c == 0xFF) {
            const int next = in_.Get();
            if (next != 0) {
                // A marker: it stays in the stream for whoever reads on.
                if (next >= 0)
                    in_.Unget(static_cast<std::uint8_t>(next));
                in_.Unget(0xFF);
                stopped_ = true;
                break;
            }
        }
        buffer_ = (buffer_ << 8) | static_cast<std::uint32_t>(c);
        bitCount_ += 8;
    }
}

std::uint32_t HuffmanDecoder::GetBits(int count) {
    if (bitCount_ < count)
        Fill();
    if (bitCount_ < count)
        throw Error();
    bitCount_ -= count;
    return (buffer_ >> bitCount_) & ((1u << count) - 1);
}

int HuffmanDecoder::DecodeSymbol(const DerivedDecodingTable &table) {
    if (bitCount_ < 16)
        Fill();
    if (bitCount_ >= 8) {
        const unsigned look = (buffer_ >> (bitCount_ - 8)) & 0xFF;
        if (const int length = table.lookLength[look]; length != 0) {
            bitCount_ -= length;
            return table.lookSymbol[look];
        }
    }
    std::int32_t code = static_cast<std::int32_t>(GetBits(1));
    int length = 1;
    while (code > table.maxCode[length]) {
        if (++length > 16)
            throw Error();
        code = (code << 1) | static_cast<std::int32_t>(GetBits(1));
    }
    const std::int32_t index = table.valueOffset[length] + code;
    if (index < 0 || index >= static_cast<std::int32_t>(table.symbolCount))
        throw Error();
    return table.raw.symbols[index];
}

namespace {

inline int Extend(std::uint32_t value, int size) {
    const auto v = static_cast<int>(value);
    return v < (1 << (size - 1)) ? v - (1 << size) + 1 : v;
}

} // namespace

void HuffmanDecoder::DecodeBlock(std::int16_t *block, int scanIndex) {
    const ScanComponent &sc = scan_[scanIndex];
    const int dcSize = DecodeSymbol(*sc.dc) & 15;
    const int difference = dcSize == 0 ? 0 : Extend(GetBits(dcSize), dcSize);
    // Kept to 16 bits like the coefficients, so corrupt data cannot overflow it.
    predictions_[scanIndex] = static_cast<std::int16_t>(predictions_[scanIndex] + difference);
    block[0] = predictions_[scanIndex];
    for (int k = 1; k < 64;) {
        const int symbol = DecodeSymbol(*sc.ac);
        const int run = symbol >> 4;
        const int size = symbol & 15;
        if (size == 0) {
            if (symbol == 0xF0 && k <= 47) {
                k += 16;
                continue;
            }
            break;
        }
        k += run;
        if (k > 63)
            throw Error();
        block[kZigzag[k]] = static_cast<std::int16_t>(Extend(GetBits(size), size));
        ++k;
    }
}

void HuffmanDecoder::GiveBackBytes() {
    const int whole = bitCount_ / 8;
    for (int i = 0; i < whole; ++i) {
        const auto byte = static_cast<std::uint8_t>(buffer_ >> (8 * i));
        if (byte == 0xFF)
            in_.Unget(0x00);
        in_.Unget(byte);
        bitCount_ -= 8;
    }
}

void HuffmanDecoder::ProcessRestart() {
    GiveBackBytes();
    bitCount_ = 0;
    buffer_ = 0;
    stopped_ = false;
    if (NextMarker(in_) != 0xD0 + nextRestart_)
        throw Error();
    nextRestart_ = (nextRestart_ + 1) & 7;
    ResetPredictors();
    restartCountdown_ = restartInterval_;
}

void HuffmanDecoder::DecodeMcuRow(std::int16_t *coefficients) {
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        if (restartInterval_ != 0) {
            if (restartCountdown_ == 0)
                ProcessRestart();
            --restartCountdown_;
        }
        std::int16_t *base = coefficients + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (std::size_t s = 0; s < scan_.size(); ++s)
            for (int b = 0; b < scan_[s].blockCount; ++b)
                DecodeBlock(base + (scan_[s].firstBlock + b) * 64, static_cast<int>(s));
    }
}

} // namespace Pelcodo::detail
