#include "huffman_encoder.h"

#include "pelcodo/error.h"

#include <bit>

namespace Pelcodo::detail {

DerivedEncodingTable DeriveEncodingTable(const HuffmanTable &table) {
    DerivedEncodingTable derived;
    unsigned code = 0;
    unsigned index = 0;
    for (int length = 1; length <= 16; ++length) {
        for (unsigned i = 0; i < table.counts[length - 1]; ++i, ++index, ++code) {
            const std::uint8_t symbol = table.symbols[index];
            derived.code[symbol] = static_cast<std::uint16_t>(code);
            derived.length[symbol] = static_cast<std::uint8_t>(length);
        }
        code <<= 1;
    }
    return derived;
}

HuffmanEncoder::HuffmanEncoder(OStream &sink, const std::vector<Component> &components,
                               const McuGeometry &geometry, const std::array<const HuffmanTable *, 4> &dc,
                               const std::array<const HuffmanTable *, 4> &ac)
    : sink_(sink), geometry_(geometry) {
    for (const Component &c : components) {
        dcTables_.push_back(DeriveEncodingTable(*dc[c.dcTable]));
        acTables_.push_back(DeriveEncodingTable(*ac[c.acTable]));
    }
}

void HuffmanEncoder::PutBits(std::uint32_t bits, int count) {
    accumulator_ = (accumulator_ << count) | (bits & ((1u << count) - 1));
    bitCount_ += count;
    while (bitCount_ >= 8) {
        bitCount_ -= 8;
        const auto byte = static_cast<std::uint8_t>(accumulator_ >> bitCount_);
        sink_.Put(byte);
        if (byte == 0xFF)
            sink_.Put(0);
    }
}

void HuffmanEncoder::PutSymbol(const DerivedEncodingTable &table, int symbol) {
    if (table.length[symbol] == 0)
        throw Error();
    PutBits(table.code[symbol], table.length[symbol]);
}

void HuffmanEncoder::EncodeBlock(const std::int16_t *block, int component) {
    const DerivedEncodingTable &dc = dcTables_[component];
    const DerivedEncodingTable &ac = acTables_[component];

    int difference = block[0] - predictions_[component];
    predictions_[component] = block[0];
    int magnitude = difference < 0 ? -difference : difference;
    int size = std::bit_width(static_cast<unsigned>(magnitude));
    PutSymbol(dc, size);
    if (size != 0)
        PutBits(static_cast<std::uint32_t>(difference < 0 ? difference - 1 : difference), size);

    int run = 0;
    for (int k = 1; k < 64; ++k) {
        const int value = block[kZigzag[k]];
        if (value == 0) {
            ++run;
            continue;
        }
        for (; run > 15; run -= 16)
            PutSymbol(ac, 0xF0);
        magnitude = value < 0 ? -value : value;
        size = std::bit_width(static_cast<unsigned>(magnitude));
        PutSymbol(ac, (run << 4) | size);
        PutBits(static_cast<std::uint32_t>(value < 0 ? value - 1 : value), size);
        run = 0;
    }
    if (run > 0)
        PutSymbol(ac, 0x00);
}

void HuffmanEncoder::EncodeMcuRow(const std::int16_t *coefficients) {
    for (int mcu = 0; mcu < geometry_.mcusPerRow; ++mcu) {
        const std::int16_t *base = coefficients + static_cast<std::size_t>(mcu) * geometry_.shortsPerMcu;
        for (int b = 0; b < geometry_.blocksPerMcu; ++b)
            EncodeBlock(base + b * 64, geometry_.blockComponent[b]);
    }
}

void HuffmanEncoder::FlushBits() {
    PutBits(0x7F, 7);
    bitCount_ = 0;
}

} // namespace Pelcodo::detail
