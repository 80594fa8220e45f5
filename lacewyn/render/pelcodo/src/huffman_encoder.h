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

// Huffman coder of one scan holding every component of the image.
class HuffmanEncoder {
public:
    HuffmanEncoder(OStream &sink, const std::vector<Component> &components, const McuGeometry &geometry,
                   const std::array<const HuffmanTable *, 4> &dc,
                   const std::array<const HuffmanTable *, 4> &ac);

    // Codes the blocks of one MCU row, MCUs left to right.
    void EncodeMcuRow(const std::int16_t *coefficients);
    // Pads with one-bits to a whole byte.
    void FlushBits();
    void ResetPredictors() { predictions_.fill(0); }

private:
    void EncodeBlock(const std::int16_t *block, int component);
    void PutBits(std::uint32_t bits, int count);
    void PutSymbol(const DerivedEncodingTable &table, int symbol);

    OStream &sink_;
    const McuGeometry &geometry_;
    std::vector<DerivedEncodingTable> dcTables_, acTables_; // per component
    std::array<std::int16_t, 8> predictions_{};
    std::uint64_t accumulator_ = 0;
    int bitCount_ = 0;
};

} // namespace Pelcodo::detail
