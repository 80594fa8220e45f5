/*
 * Converts a packed DIB into a newly created work area. DIBToWA parses the block, picks the work
 * area type from bit count and palette, creates the area and lets CopyRows fill it. Rows up to 24
 * bits are copied as they are, while 16-bit and 32-bit ones are unpacked to three bytes per pixel.
 * A malformed block or a failed creation gives a null result.
 */
#include "lacewyn/picture/dib_to_wa.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

#include "lacewyn/picture/dib_header.h"
#include "lacewyn/picture/wa_create.h"

namespace lacewyn {

namespace {

// Holds if entry i is the grey of value i for the full 256 entries; a shorter table does not
// qualify.
bool IsGreyRamp(const std::vector<RGBQUAD> &table) {
    if (table.size() != 256)
        return false;
    for (int i = 0; i < 256; ++i)
        if (table[i].rgbRed != i || table[i].rgbGreen != i || table[i].rgbBlue != i)
            return false;
    return true;
}

int WorkAreaType(const DibLayout &layout, const std::vector<RGBQUAD> &table) {
    switch (layout.bitCount) {
    case 1:
        return WA_1BIT;
    case 4:
        return WA_4BIT;
    case 8:
        // With a grey ramp the pixel index already is the grey level, so the bytes can be copied
        // unchanged into a grey area.
        return IsGreyRamp(table) ? WA_GRAY : WA_8BIT;
    default:
        return WA_RGB;
    }
}

// Red, green and blue planes of 256 bytes; entries past a short table stay black.
std::array<char, 768> PalettePlanes(const std::vector<RGBQUAD> &table) {
    std::array<char, 768> planes{};
    for (size_t i = 0; i < std::min<size_t>(table.size(), 256); ++i) {
        planes[i] = static_cast<char>(table[i].rgbRed);
        planes[256 + i] = static_cast<char>(table[i].rgbGreen);
        planes[512 + i] = static_cast<char>(table[i].rgbBlue);
    }
    return planes;
}

// Joins Bytes little-endian bytes into one pixel value, then writes blue, green, red: the masks
// are stored red first, so channel 2 goes out first. This matches the byte order of the 24-bit
// rows that CopyRows copies directly.
template <int Bytes> void UnpackMasked(const uint8_t *in, uint8_t *out, const DibLayout &layout) {
    for (int x = 0; x < layout.width; ++x) {
        uint32_t pixel = 0;
        for (int i = 0; i < Bytes; ++i)
            pixel |= uint32_t{in[Bytes * x + i]} << (8 * i);
        out[3 * x] = layout.channels[2].Extract(pixel);
        out[3 * x + 1] = layout.channels[1].Extract(pixel);
        out[3 * x + 2] = layout.channels[0].Extract(pixel);
    }
}

void CopyRows(std::span<const uint8_t> rows, const DibLayout &layout, KvWA2000::WA &wa) {
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = wa.GetAccess();
    // The two row lengths may be padded differently, so a plain copy is limited to the shorter.
    const size_t length = std::min<size_t>(layout.stride, static_cast<size_t>(wa.GetBPLine()));
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t *in = rows.data() + layout.RowOffset(y);
        uint8_t *out = access->GetWriteRow(y);
        // A row that cannot be written is skipped, and the others are still copied.
        if (!out)
            continue;
        if (layout.bitCount == 16)
            UnpackMasked<2>(in, out, layout);
        else if (layout.bitCount == 32)
            UnpackMasked<4>(in, out, layout);
        else
            std::memcpy(out, in, length);
    }
}

} // namespace

// The three exception types caught below become a null result; another type would end the program,
// because the function is noexcept.
OwnedWorkArea DIBToWA(std::span<const uint8_t> packed) noexcept {
    try {
        const DibLayout layout = ReadPackedDib(packed);
        // Deeper DIBs may carry a table too, but it is not read; their palette planes are all
        // zero.
        const std::vector<RGBQUAD> table =
            layout.bitCount <= 8 ? ReadDibColourTable(packed, layout) : std::vector<RGBQUAD>{};
        const std::array<char, 768> planes = PalettePlanes(table);
        OwnedWorkArea wa(NewWorkArea(WorkAreaType(layout, table), layout.width, layout.height,
                                     static_cast<const char *>(planes.data())));
        if (!wa)
            return nullptr;
        // The span starts at the first stored row, because RowOffset is applied relative to the
        // pixel data and not to the block.
        CopyRows(packed.subspan(layout.bitsOffset), layout, *wa);
        return wa;
    } catch (const DibError &) {
    } catch (const KvWA2000::Except &) {
    } catch (const std::bad_alloc &) {
    }
    return nullptr;
}

} // namespace lacewyn
