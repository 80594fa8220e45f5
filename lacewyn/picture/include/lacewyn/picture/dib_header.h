#pragma once
// Reading and checking the header of a packed device-independent bitmap: a 40-byte
// BITMAPINFOHEADER, the colour masks when the compression is 3, a colour table of 4-byte
// entries, then the pixel rows. DIBs come from scanners, cameras and the clipboard, so every
// size, count and offset is checked against the bytes actually present before it is used.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <stdexcept>
#include <vector>

#include <platform/win32/records.h>

namespace lacewyn {

class DibError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Extracts one 8-bit channel from a 16- or 32-bit pixel through its colour mask. A zero mask
// gives 0; a mask wider than 8 bits keeps its top 8.
struct DibChannel {
    uint32_t mask = 0;
    int rightShift = 0;
    int leftShift = 0;

    static DibChannel FromMask(uint32_t mask);
    uint8_t Extract(uint32_t pixel) const {
        return static_cast<uint8_t>(((pixel & mask) >> rightShift) << leftShift);
    }
};

struct DibLayout {
    int width = 0;
    int height = 0; // number of rows, always positive
    bool topDown = false;
    int bitCount = 0;
    uint32_t compression = 0;
    size_t stride = 0;
    // Entries of the colour table: biClrUsed when set, else 2^bits up to 8 bits, else none.
    uint32_t tableEntries = 0;
    // Red, green, blue; the defaults (5-5-5 or 8-8-8) when the compression is 0.
    std::array<DibChannel, 3> channels{};
    size_t tableOffset = 0;
    size_t bitsOffset = 0; // where the rows start in a packed block
    size_t imageBytes = 0; // stride × height
    int32_t xPelsPerMeter = 0;
    int32_t yPelsPerMeter = 0;

    // Offset of row `row`, counted from the bottom, from the start of the rows.
    size_t RowOffset(int row) const { return static_cast<size_t>(topDown ? height - 1 - row : row) * stride; }
};

// Checks the header, masks and colour table at the start of `header`; the rows need not follow.
// Throws DibError naming what is wrong.
DibLayout ReadDibLayout(std::span<const uint8_t> header);
// The same for a packed block, which must also hold every row.
DibLayout ReadPackedDib(std::span<const uint8_t> block);
// The colour table of a block that ReadDibLayout accepted.
std::vector<RGBQUAD> ReadDibColourTable(std::span<const uint8_t> header, const DibLayout &layout);

} // namespace lacewyn
