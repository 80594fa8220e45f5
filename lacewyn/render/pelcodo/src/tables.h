#pragma once
// Constant tables shared by the encoder and the decoder.
#include <array>
#include <cstdint>

namespace Pelcodo::detail {

struct HuffmanTable {
    std::array<std::uint8_t, 16> counts{}; // codes of lengths 1..16
    std::array<std::uint8_t, 256> symbols{};
    unsigned SymbolCount() const;
    // Length of the table in a DHT segment: class/id byte, 16 counts, the symbols.
    unsigned SegmentLength() const { return 17 + SymbolCount(); }
    bool operator==(const HuffmanTable &other) const;
};

struct QuantTable {
    std::array<std::uint16_t, 64> values{}; // natural order
    int precision = 8;
};

// Natural index of each zigzag position.
extern const std::array<std::uint8_t, 64> kZigzag;
// The same block entry with rows and columns swapped (the swap is its own inverse).
constexpr int TransposedIndex(int i) {
    return (i % 8) * 8 + i / 8;
}
extern const std::array<std::uint8_t, 64> kLuminanceQuantBase;
extern const std::array<std::uint8_t, 64> kChrominanceQuantBase;

const HuffmanTable &StandardDcTable(int id);
const HuffmanTable &StandardAcTable(int id);

// s(u)*s(v) of the scaled DCT, natural order, scaled by 32768 and by 8192.
const std::array<std::int32_t, 64> &AanScales32768();
const std::array<std::int32_t, 64> &AanScales8192();

// Encoder colour conversion, indexed by a difference d + 256 (d from -255 to 255).
struct ForwardColourTables {
    std::array<std::int16_t, 512> t1, t2, t3, t4;
};
const ForwardColourTables &ForwardColour();

// Decoder colour conversion, indexed by a sample 0..255.
struct InverseColourTables {
    std::array<std::int16_t, 256> c1, c2, c3, c4;
    // Sample + colour term, clamped to 0..255, indexed by the sum + kClampOffset; the sums
    // stay within -227..480.
    static constexpr int kClampOffset = 384;
    std::array<std::uint8_t, 1024> clamp;
    std::uint8_t Clamp(int v) const { return clamp[static_cast<unsigned>(v + kClampOffset)]; }
};
const InverseColourTables &InverseColour();

} // namespace Pelcodo::detail
