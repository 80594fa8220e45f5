#pragma once
#include "geometry.h"
#include "tables.h"

#include "pelcodo/istream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace Pelcodo::detail {

struct DerivedDecodingTable {
    static constexpr int kLookBits = 10;
    HuffmanTable raw;
    std::array<std::int32_t, 18> maxCode{};     // largest code of each length, -1 when none
    std::array<std::int32_t, 17> valueOffset{}; // symbol index minus the smallest code
    // For the next kLookBits bits: code length << 8 | symbol; 0 when the code is longer.
    std::array<std::uint16_t, 1 << kLookBits> lookahead{};
    // For the next kLookBits bits, when they hold a whole code and its value bits: the
    // coefficient (or DC difference), its zero run and the bits taken (0 when they do not).
    // An end of block has run 64.
    struct Coefficient {
        std::int16_t value;
        std::uint8_t run, bits;
    };
    std::array<Coefficient, 1 << kLookBits> coefficients{};
    unsigned symbolCount = 0;
};

// Throws Error when the counts overflow the code space.
DerivedDecodingTable DeriveDecodingTable(const HuffmanTable &table);

// Reads the next marker: skips to an FF, over further FF bytes and over FF 00; throws at the end.
int NextMarker(IStream &in);

struct ScanComponent {
    int firstBlock = 0; // the component's blocks within the MCU
    int blockCount = 0;
    int component = 0; // index into the frame's components
    const DerivedDecodingTable *dc = nullptr;
    const DerivedDecodingTable *ac = nullptr;
};

// Where the decoded coefficients go in each block.
enum class CoefficientOrder { natural, transposed };

// Huffman decoder of the one scan that holds every component.
class HuffmanDecoder {
public:
    // bitwise: decode every code a bit at a time, as a reference for the table paths.
    HuffmanDecoder(IStream &in, const McuGeometry &geometry, std::vector<ScanComponent> scan,
                   unsigned restartInterval, bool bitwise = false,
                   CoefficientOrder order = CoefficientOrder::natural);

    // Fills the (cleared) coefficients of the next MCU in the decoder's order; answers which
    // of its blocks hold AC coefficients (bit b for block b).
    unsigned DecodeMcu(std::int16_t *coefficients);
    void ResetPredictors() { predictions_.fill(0); }
    // Gives the whole bytes left in the bit buffer back to the stream.
    void GiveBackBytes();

private:
    // Answers whether the block holds AC coefficients.
    bool DecodeBlock(std::int16_t *block, int scanIndex);
    const DerivedDecodingTable::Coefficient *TakeCoefficient(const DerivedDecodingTable &table);
    int DecodeDifference(const DerivedDecodingTable &dc);
    void ProcessRestart();
    void Fill();
    void FillBytewise();
    std::uint32_t Peek(int count) const {
        return static_cast<std::uint32_t>(buffer_ >> (bitCount_ - count)) & ((1u << count) - 1);
    }
    std::uint32_t GetBits(int count);
    int DecodeSymbol(const DerivedDecodingTable &table);
    int DecodeLongSymbol(const DerivedDecodingTable &table);
    int DecodeSymbolBitwise(const DerivedDecodingTable &table);

    IStream &in_;
    const McuGeometry &geometry_;
    std::vector<ScanComponent> scan_;
    std::array<std::int16_t, 8> predictions_{};
    // The low bitCount_ bits are unread, the oldest highest.
    std::uint64_t buffer_ = 0;
    int bitCount_ = 0;
    bool stopped_ = false; // a marker or the end of the source stopped the filling
    bool bitwise_;
    const std::array<std::uint8_t, 64> &zigzag_; // block entry of each zigzag position
    unsigned restartInterval_;
    unsigned restartCountdown_;
    int nextRestart_ = 0;
};

} // namespace Pelcodo::detail
