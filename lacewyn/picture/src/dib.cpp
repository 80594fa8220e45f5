/*
 * Keeps a bitmap as one packed block of header, colour table and rows. The constructors check
 * their input and end in Adopt, which takes over a vector, or in Wrap, which refers to the
 * caller's bytes. Wrap parses the block and caches the offsets that the accessors rely on, so a
 * block must go through it before they are used.
 */
#include "lacewyn/picture/dib.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <string>

#include "dib_block.h"
#include "lacewyn/picture/dib_header.h"

namespace lacewyn {

namespace {

const std::string kEightTabs(8, '\t');

} // namespace

std::vector<uint8_t> NewDibBlock(int width, int height, int bitsPerPixel, size_t tableEntries) {
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits are 72 bits, so (72 + 31) / 32 *
    // 4 = 12 bytes. The 64-bit arithmetic keeps large sizes from wrapping before the check below.
    const uint64_t stride = (uint64_t{static_cast<uint32_t>(width)} * bitsPerPixel + 31) / 32 * 4;
    const uint64_t imageBytes = stride * static_cast<uint32_t>(height);
    if (imageBytes > std::numeric_limits<uint32_t>::max())
        throw std::invalid_argument("invalid width or height argument: " + kEightTabs +
                                    " trying to create an empty dib");
    std::vector<uint8_t> block(sizeof(BITMAPINFOHEADER) + tableEntries * sizeof(RGBQUAD) + imageBytes);
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(BITMAPINFOHEADER);
    header.biWidth = width;
    header.biHeight = height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(bitsPerPixel);
    header.biSizeImage = static_cast<DWORD>(imageBytes);
    header.biClrUsed = header.biClrImportant = static_cast<DWORD>(tableEntries);
    std::memcpy(block.data(), &header, sizeof header);
    return block;
}

CDib::CDib(int width, int height, int bitsPerPixel, const RGBQUAD *table) {
    if (width <= 0 || height <= 0)
        throw std::invalid_argument("invalid width or height argument: " + kEightTabs +
                                    " trying to create an empty dib");
    if (bitsPerPixel != 1 && bitsPerPixel != 4 && bitsPerPixel != 8 && bitsPerPixel != 24)
        throw std::invalid_argument("invalid argument: " + kEightTabs + " unsupported bits per pixel");
    // The caller's table must hold 2, 16 or 256 entries for 1, 4 or 8 bits. At 24 bits a table is
    // ignored.
    const size_t entries = bitsPerPixel <= 8 ? size_t{1} << bitsPerPixel : 0;
    if (entries != 0 && !table)
        throw std::invalid_argument("invalid palette argument");
    std::vector<uint8_t> block = NewDibBlock(width, height, bitsPerPixel, entries);
    auto *out = block.data() + sizeof(BITMAPINFOHEADER);
    for (size_t i = 0; i < entries; ++i) {
        // The reserved byte is written as 0 whatever the caller's table holds there.
        const RGBQUAD entry{table[i].rgbBlue, table[i].rgbGreen, table[i].rgbRed, 0};
        std::memcpy(out + i * sizeof entry, &entry, sizeof entry);
    }
    Adopt(std::move(block));
}

// Copies the bytes even when the source merely wraps foreign memory, so the copy owns its block.
CDib::CDib(const CDib &other) {
    Adopt(std::vector<uint8_t>(other.block_.begin(), other.block_.end()));
}

CDib::CDib(const CDib *other) {
    if (!other)
        throw std::invalid_argument("invalid src argument: NULL pointer");
    Adopt(std::vector<uint8_t>(other->block_.begin(), other->block_.end()));
}

// Without copy, the object refers to the caller's memory, which must outlive it.
CDib::CDib(std::span<uint8_t> block, bool copy) {
    if (block.data() == nullptr)
        throw std::invalid_argument("invalid pbmi argument: NULL pointer");
    try {
        // This first parse turns a DibError into the invalid_argument that the other constructors
        // throw; Wrap parses the block again for its offsets.
        ReadPackedDib(block);
    } catch (const DibError &) {
        throw std::invalid_argument("invalid pbmi argument");
    }
    if (copy)
        Adopt(std::vector<uint8_t>(block.begin(), block.end()));
    else
        Wrap(block);
}

void CDib::Adopt(std::vector<uint8_t> block) {
    // The vector moves into the member before wrapping, so the span refers to its final storage.
    // The previous owned block is released here, and pointers into it become invalid.
    owned_ = std::move(block);
    Wrap(owned_);
}

void CDib::Wrap(std::span<uint8_t> block) {
    // Throws on a malformed block before the fields below are changed.
    const DibLayout layout = ReadPackedDib(block);
    block_ = block;
    bitsOffset_ = layout.bitsOffset;
    tableOffset_ = layout.tableOffset;
    tableEntries_ = layout.tableEntries;
    stride_ = layout.stride;
    state_ = 1;
}

BITMAPINFOHEADER CDib::Header() const {
    BITMAPINFOHEADER header;
    // Copied out because the block is a byte buffer that need not be aligned for the struct.
    std::memcpy(&header, block_.data(), sizeof header);
    return header;
}

std::span<const RGBQUAD> CDib::ColourTable() const {
    return {reinterpret_cast<const RGBQUAD *>(block_.data() + tableOffset_), tableEntries_};
}

int CDib::FlipVertical() {
    const BITMAPINFOHEADER header = Header();
    // A negative height marks top-down rows. Negating it cannot overflow, since ReadDibLayout
    // rejects the smallest 32-bit value.
    const int rows = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    uint8_t *bits = Bits();
    // Swaps rows pairwise towards the middle, leaving the middle row of an odd count in place. The
    // height's sign stays the same, so the picture itself turns over.
    for (int top = 0, bottom = rows - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(bits + top * stride_, bits + (top + 1) * stride_, bits + bottom * stride_);
    return 1;
}

} // namespace lacewyn
