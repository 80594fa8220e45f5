#pragma once

#include "row_decoder.h"

#include <array>

namespace rdtif {

// TIFF's LZW: codes most significant bit first, the code width growing one code early.
class LzwDecoder : public RowDecoder {
public:
    LzwDecoder(ByteSource &source, size_t bufferSize);
    void restart(uint64_t offset, uint64_t limit) override;
    void decodeRow(uint8_t *row, uint32_t width, size_t rowBytes) override;

    static constexpr size_t kHead = 8;
    static constexpr size_t kFootprint = 4096 * (2 + 2 + 1 + kHead) + 4096;

private:
    static constexpr uint16_t kClear = 256;
    static constexpr uint16_t kEnd = 257;
    static constexpr uint16_t kNoCode = 0xFFFF;

    void resetTable();
    uint16_t readCode();
    // Writes the string of `code` at `to`: its first bytes from the flat head table, the rest
    // backwards along the prefix chain.
    void writeString(uint16_t code, uint8_t *to);

    std::array<uint16_t, 4096> prefix_{};
    std::array<uint16_t, 4096> length_{};
    std::array<uint8_t, 4096> suffix_{};
    // The first kHead bytes of every code's string (all of a short one).
    std::array<std::array<uint8_t, kHead>, 4096> head_{};
    std::array<uint8_t, 4096> owed_{};
    size_t owedPos_ = 0;
    size_t owedEnd_ = 0;
    uint64_t bits_ = 0;
    uint32_t bitCount_ = 0;
    uint32_t width_ = 9;
    uint32_t nextFree_ = 258;
    uint32_t limit_ = 512;
    uint16_t previous_ = kNoCode;
    bool ended_ = false;
};

} // namespace rdtif
