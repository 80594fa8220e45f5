#pragma once
#include "geometry.h"
#include "tables.h"

#include "pelcodo/ostream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Pelcodo::detail {

// Code and length of every symbol, as code << 8 | length; length 0 means the symbol has no code.
struct DerivedEncodingTable {
    std::array<std::uint32_t, 256> codeLength{};
};

DerivedEncodingTable DeriveEncodingTable(const HuffmanTable &table);

// Reorders a block (transposed, as the transform leaves it) into zigzag order and answers the mask of its
// non-zero terms, bit k for zigzag position k; on 512-bit lanes where the processor allows.
std::uint64_t ZigzagOrder(const std::int16_t *block, std::int16_t *zigzag);
// The plain path, kept callable so tests can hold the two paths equal.
std::uint64_t ZigzagOrderPlain(const std::int16_t *block, std::int16_t *zigzag);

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

    // The bits not yet written out and where the next coded byte goes; a local copy lives in
    // registers while a row is coded. Whole 64-bit words leave the buffer at once.
    struct Bits {
        std::uint64_t buffer = 0; // the pending bits in its low 64 - free bits
        int free = 64;
        std::uint8_t *next = nullptr;

        // Appends length (at most 32) bits; bits above length must be zero.
        void Put(std::uint64_t bits, int length) {
            free -= length;
            if (free >= 0) {
                buffer = (buffer << length) | bits;
                return;
            }
            // The first length + free bits complete the word; the rest start the next one.
            PutWord((buffer << (length + free)) | (bits >> -free));
            buffer = bits;
            free += 64;
        }
        void PutWord(std::uint64_t word);
        void PutByte(std::uint8_t byte);
    };
    void EncodeBlock(Bits &bits, const std::int16_t *block, int component);
    // Hands the coded bytes before next to the sink; answers the buffer's start.
    std::uint8_t *Drain(const std::uint8_t *next);

    OStream &sink_;
    const McuGeometry &geometry_;
    std::vector<DerivedEncodingTable> dcTables_, acTables_; // per component
    std::array<std::int16_t, 8> predictions_{};
    std::vector<std::uint8_t> buffer_;
    Bits bits_;
};

} // namespace Pelcodo::detail
