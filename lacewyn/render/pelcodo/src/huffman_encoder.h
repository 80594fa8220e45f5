#pragma once
#include "geometry.h"
#include "tables.h"

#include "pelcodo/ostream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Pelcodo::detail {

// Code and length of every symbol; length 0 means the symbol has no code.
struct DerivedEncodingTable {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
};

DerivedEncodingTable DeriveEncodingTable(const HuffmanTable &table);

// Huffman coder of one scan holding every component of the image. The coded bytes gather in
// a buffer of its own and reach the sink in large pieces.
class HuffmanEncoder {
public:
    HuffmanEncoder(OStream &sink, const std::vector<Component> &components, const McuGeometry &geometry,
                   const std::array<const HuffmanTable *, 4> &dc,
                   const std::array<const HuffmanTable *, 4> &ac);

    // Codes the blocks of one MCU row, MCUs left to right.
    void EncodeMcuRow(const std::int16_t *coefficients);
    // Pads with one-bits to a whole byte and hands every coded byte to the sink.
    void FlushBits();
    void ResetPredictors() { predictions_.fill(0); }

private:
    // Room for the bytes of the largest MCU: ten blocks of 64 codes of at most 32 bits, each
    // byte possibly stuffed.
    static constexpr std::size_t kBufferSize = 16384;
    static constexpr std::size_t kMcuRoom = 10 * 64 * 4 * 2;

    void EncodeBlock(const std::int16_t *block, int component);
    // Appends count (at most 32) bits; bits above count must be zero.
    void PutBits(std::uint64_t bits, int count) {
        accumulator_ = (accumulator_ << count) | bits;
        bitCount_ += count;
        if (bitCount_ >= 32) {
            bitCount_ -= 32;
            PutWord(static_cast<std::uint32_t>(accumulator_ >> bitCount_));
        }
    }
    void PutWord(std::uint32_t word);
    void PutByte(std::uint8_t byte);
    void Drain();

    OStream &sink_;
    const McuGeometry &geometry_;
    std::vector<DerivedEncodingTable> dcTables_, acTables_; // per component
    std::array<std::int16_t, 8> predictions_{};
    std::uint64_t accumulator_ = 0;
    int bitCount_ = 0;
    std::vector<std::uint8_t> buffer_;
    std::uint8_t *next_;
};

} // namespace Pelcodo::detail
