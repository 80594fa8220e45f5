#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace rdtif::test {

using Bytes = std::vector<uint8_t>;

// Builds small TIFF files in memory: tags with values, and strips or tiles of given bytes.
class TiffBuilder {
public:
    explicit TiffBuilder(bool bigEndian = false) : bigEndian_(bigEndian) {}

    TiffBuilder &shorts(uint16_t tag, std::vector<uint32_t> values) {
        return field(tag, 3, std::move(values));
    }
    TiffBuilder &longs(uint16_t tag, std::vector<uint32_t> values) {
        return field(tag, 4, std::move(values));
    }
    // Rationals as numerator, denominator pairs.
    TiffBuilder &rationals(uint16_t tag, std::vector<uint32_t> values) {
        return field(tag, 5, std::move(values));
    }
    TiffBuilder &field(uint16_t tag, uint16_t type, std::vector<uint32_t> values);
    TiffBuilder &ascii(uint16_t tag, const std::string &text);
    // Image data; StripOffsets (or TileOffsets) and the byte counts are written for them.
    TiffBuilder &strips(std::vector<Bytes> data);
    TiffBuilder &tiles(std::vector<Bytes> data);
    // Unused bytes written after every strip, so that strips do not follow one another.
    TiffBuilder &gapBetweenStrips(size_t bytes) {
        gap_ = bytes;
        return *this;
    }
    // A grey picture of the given size with one uncompressed strip of `data`.
    static TiffBuilder grey(uint32_t width, uint32_t height, uint32_t bits, Bytes data,
                            bool bigEndian = false);

    Bytes build() const { return chain({*this}); }
    // Several directories in one file, in order.
    static Bytes chain(const std::vector<TiffBuilder> &images);

private:
    struct Field {
        uint16_t tag;
        uint16_t type;
        std::vector<uint32_t> values;
        Bytes raw; // ASCII
    };
    bool bigEndian_;
    std::vector<Field> fields_;
    std::vector<Bytes> data_;
    bool tiled_ = false;
    size_t gap_ = 0;
};

// Writes codes most significant bit first.
class BitWriter {
public:
    void put(uint32_t bits, int length);
    void putBits(const char *ones_and_zeros); // "0111 10"
    void align();
    Bytes take();

private:
    Bytes bytes_;
    uint32_t current_ = 0;
    int used_ = 0;
};

// TIFF LZW (codes MSB first, early change, Clear at the start, End of Information at the end).
Bytes lzwEncode(const Bytes &data);
// Writes each code at the width the decoder expects after a Clear.
Bytes lzwCodes(const std::vector<uint16_t> &codesAfterClear);

} // namespace rdtif::test

#include "failure.h"
#include "picture.h"

#include <array>

namespace rdtif::test {

struct Decoded {
    Announcement announcement;
    Bytes rows; // height rows of bytesPerLine
    std::array<uint8_t, 768> palette{};
};

// Reads image `image` of `file` through the core, `band` rows at a time.
Decoded readWhole(const Bytes &file, uint32_t band = 7, int image = 0);
// The code a read of `file` fails with; 0 when it succeeds. `failure` receives the failure.
int readCode(const Bytes &file, Failure *failure = nullptr);

} // namespace rdtif::test
