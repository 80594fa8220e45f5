/*
 * Parses and checks packed DIB headers so that later code can index the rows by trusted offsets.
 * ReadDibLayout needs the bytes up to the end of the colour table, ReadPackedDib also demands the
 * rows, and ReadDibColourTable uses a finished layout to copy the table out. Input that fails a
 * check ends in a DibError.
 */
#include "lacewyn/picture/dib_header.h"

#include <bit>
#include <cstring>
#include <limits>

namespace lacewyn {

namespace {

constexpr uint32_t kHeaderSize = 40;
constexpr uint32_t kRgb = 0;
constexpr uint32_t kBitfields = 3;

// Assembles the bytes in little-endian order, whatever the host order or alignment. The caller
// must have checked that four bytes exist at the offset.
uint32_t ReadU32(std::span<const uint8_t> bytes, size_t offset) {
    return uint32_t{bytes[offset]} | uint32_t{bytes[offset + 1]} << 8 | uint32_t{bytes[offset + 2]} << 16 |
           uint32_t{bytes[offset + 3]} << 24;
}

uint16_t ReadU16(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

int32_t ReadI32(std::span<const uint8_t> bytes, size_t offset) {
    return static_cast<int32_t>(ReadU32(bytes, offset));
}

bool IsSupportedBitCount(int bits) {
    return bits == 1 || bits == 4 || bits == 8 || bits == 16 || bits == 24 || bits == 32;
}

// Masks are in red, green, blue order: five bits each at 16 bits per pixel, eight bits each
// otherwise.
std::array<uint32_t, 3> DefaultMasks(int bits) {
    if (bits == 16)
        return {0x7C00, 0x03E0, 0x001F};
    return {0xFF0000, 0x00FF00, 0x0000FF};
}

} // namespace

// Derives the shifts that bring a channel to eight bits. Mask 0x7C00 has 5 ones from bit 10, so it
// shifts right by 10 and left by 3; mask 0x3FF00000 has 10 ones from bit 20, so it shifts right by
// 22 and drops the two lowest. A zero mask returns the default channel.
DibChannel DibChannel::FromMask(uint32_t mask) {
    DibChannel channel;
    if (mask == 0)
        return channel;
    const int shift = std::countr_zero(mask);
    const int ones = std::countr_one(mask >> shift);
    channel.mask = mask;
    if (ones >= 8) {
        channel.rightShift = shift + ones - 8;
    } else {
        channel.rightShift = shift;
        channel.leftShift = 8 - ones;
    }
    return channel;
}

DibLayout ReadDibLayout(std::span<const uint8_t> header) {
    if (header.size() < kHeaderSize)
        throw DibError("DIB shorter than its header");
    // Headers of another length, such as the 12-byte core form or the longer later ones, are
    // rejected.
    if (ReadU32(header, 0) != kHeaderSize)
        throw DibError("DIB header size is not 40");
    DibLayout layout;
    const int32_t width = ReadI32(header, 4);
    const int32_t height = ReadI32(header, 8);
    layout.bitCount = ReadU16(header, 14);
    layout.compression = ReadU32(header, 16);
    layout.xPelsPerMeter = ReadI32(header, 24);
    layout.yPelsPerMeter = ReadI32(header, 28);
    const uint32_t coloursUsed = ReadU32(header, 32);

    // The smallest 32-bit height has no positive counterpart, so negating it below would overflow.
    if (width <= 0 || height == 0 || height == std::numeric_limits<int32_t>::min())
        throw DibError("DIB width or height out of range");
    layout.width = width;
    layout.height = height < 0 ? -height : height;
    layout.topDown = height < 0;
    if (!IsSupportedBitCount(layout.bitCount))
        throw DibError("unsupported DIB bit count");
    const bool masked = layout.bitCount == 16 || layout.bitCount == 32;
    if (layout.compression != kRgb && !(layout.compression == kBitfields && masked))
        throw DibError("unsupported DIB compression");

    // Widened to 64 bits because width times bit count can exceed 32. A 10-pixel row at 1 bit
    // takes (10 + 31) / 32 * 4 = 4 bytes.
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * layout.bitCount + 31) / 32 * 4;
    if (stride > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
        throw DibError("DIB row length overflows");
    layout.stride = static_cast<size_t>(stride);
    const uint64_t imageBytes = stride * static_cast<uint64_t>(layout.height);
    // The margin of one half leaves room to add header and table offsets to the image size without
    // wrapping.
    if (imageBytes > std::numeric_limits<size_t>::max() / 2)
        throw DibError("DIB image size overflows");
    layout.imageBytes = static_cast<size_t>(imageBytes);

    if (layout.bitCount <= 8) {
        const uint32_t full = 1u << layout.bitCount;
        if (coloursUsed > full)
            throw DibError("DIB colour table longer than its bit count allows");
        // A count of zero means a full table, so a 4-bit DIB gets 16 entries.
        layout.tableEntries = coloursUsed != 0 ? coloursUsed : full;
    } else {
        // Deeper pixels do not index a table, but one may still be present, and its entries must
        // be counted to find the rows.
        layout.tableEntries = coloursUsed;
    }

    uint64_t offset = kHeaderSize;
    std::array<uint32_t, 3> masks = DefaultMasks(layout.bitCount);
    // The three masks sit between header and table. A 32-bit DIB with masks and no colours
    // therefore has its rows at 40 + 12 = 52.
    if (layout.compression == kBitfields) {
        if (header.size() < offset + 12)
            throw DibError("DIB colour masks missing");
        for (int i = 0; i < 3; ++i)
            masks[i] = ReadU32(header, offset + 4 * i);
        offset += 12;
    }
    for (int i = 0; i < 3; ++i)
        layout.channels[i] = DibChannel::FromMask(masks[i]);
    layout.tableOffset = static_cast<size_t>(offset);
    // Computed in 64 bits so that a huge colour count cannot wrap and slip past the size check.
    offset += uint64_t{layout.tableEntries} * 4;
    if (offset > header.size())
        throw DibError("DIB colour table runs past the data");
    layout.bitsOffset = static_cast<size_t>(offset);
    return layout;
}

DibLayout ReadPackedDib(std::span<const uint8_t> block) {
    DibLayout layout = ReadDibLayout(block);
    // The subtraction cannot go below zero, as ReadDibLayout has already checked that bitsOffset
    // lies within the block.
    if (block.size() - layout.bitsOffset < layout.imageBytes)
        throw DibError("DIB rows run past the data");
    return layout;
}

std::vector<RGBQUAD> ReadDibColourTable(std::span<const uint8_t> header, const DibLayout &layout) {
    // Dividing the remaining bytes avoids multiplying an entry count that might overflow; the
    // first test keeps the subtraction from wrapping.
    if (layout.tableOffset > header.size() || (header.size() - layout.tableOffset) / 4 < layout.tableEntries)
        throw DibError("DIB colour table runs past the data");
    std::vector<RGBQUAD> table(layout.tableEntries);
    // An empty vector may have a null data pointer, which memcpy must not be given.
    if (!table.empty())
        std::memcpy(table.data(), header.data() + layout.tableOffset, table.size() * sizeof(RGBQUAD));
    return table;
}

} // namespace lacewyn
