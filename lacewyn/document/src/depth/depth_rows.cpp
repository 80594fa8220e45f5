/*
 * Converts rows of several work area types to three-byte BGR or to one grey byte per pixel, and
 * packs rows of palette indices into 1-bit and 4-bit form. The table from MakeGreyLookup must be
 * built for the same type and palette as the rows given to UnpackRowToGrey, which then needs one
 * table read per pixel. The caller supplies output buffers large enough for the whole row.
 */
#include <lacewyn/document/depth/depth_rows.h>

#include <kvwa/work_area.h>

#include <cstring>

namespace lacewyn {

GreyLookup MakeGreyLookup(int type, std::span<const PALETTEENTRY> palette) {
    // Starting from zeros leaves 0 in the slots past the end of a short palette, so a stray index
    // still reads a defined value.
    GreyLookup lookup{};
    const bool indexed = type == WA_4BIT || type == WA_8BIT;
    for (size_t i = 0; i < lookup.size(); ++i) {
        if (!indexed)
            lookup[i] = static_cast<uint8_t>(i); // a grey ramp stands in for the grey types' palette
        else if (i < palette.size())
            lookup[i] = GreyOfColour(palette[i].peRed, palette[i].peGreen, palette[i].peBlue);
    }
    return lookup;
}

namespace {

void PutDepthEntryBgr(const PALETTEENTRY &entry, uint8_t *out) {
    out[0] = entry.peBlue;
    out[1] = entry.peGreen;
    out[2] = entry.peRed;
}

// Index values beyond the palette read as black, as an empty entry would.
const PALETTEENTRY &DepthRowEntry(std::span<const PALETTEENTRY> palette, unsigned index) {
    static constexpr PALETTEENTRY kDepthRowsBlack{0, 0, 0, 0};
    return index < palette.size() ? palette[index] : kDepthRowsBlack;
}

} // namespace

void UnpackRowToBgr(int type, const uint8_t *row, int width, std::span<const PALETTEENTRY> palette,
                    uint8_t *out) {
    switch (type) {
    case WA_1BIT:
        // The leftmost pixel is the top bit of its byte: x = 10 reads bit 5 of byte 1. A set bit
        // gives white whatever the palette holds.
        for (int x = 0; x < width; ++x, out += 3)
            std::memset(out, (row[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0, 3);
        break;
    case WA_4BIT:
        for (int x = 0; x < width; ++x, out += 3)
            PutDepthEntryBgr(DepthRowEntry(palette, (row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15), out);
        break;
    case WA_8BIT:
        for (int x = 0; x < width; ++x, out += 3)
            PutDepthEntryBgr(DepthRowEntry(palette, row[x]), out);
        break;
    case WA_GRAY:
        for (int x = 0; x < width; ++x, out += 3)
            std::memset(out, row[x], 3);
        break;
    case WA_16GRAY:
        // The high byte comes second, so the odd byte keeps the top eight bits: 0x1234 becomes
        // 0x12.
        for (int x = 0; x < width; ++x, out += 3)
            std::memset(out, row[2 * x + 1], 3);
        break;
    case WA_RGB:
        std::memcpy(out, row, static_cast<size_t>(width) * 3);
        break;
    case WA_48RGB:
        for (int i = 0; i < width * 3; ++i)
            out[i] = row[2 * i + 1];
        break;
    default:
        break;
    }
}

void UnpackRowToGrey(int type, const uint8_t *row, int width, const GreyLookup &lookup, uint8_t *out) {
    switch (type) {
    case WA_4BIT:
        for (int x = 0; x < width; ++x)
            out[x] = lookup[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
        break;
    case WA_8BIT:
    case WA_GRAY:
        for (int x = 0; x < width; ++x)
            out[x] = lookup[row[x]];
        break;
    case WA_16GRAY:
        for (int x = 0; x < width; ++x)
            out[x] = lookup[row[2 * x + 1]];
        break;
    // A type without a case leaves out as it was.
    default:
        break;
    }
}

void PackRow1(const uint8_t *indices, int width, uint8_t *out) {
    // Bits are ORed in below, so the bytes must start at zero. Ten pixels take (10 + 7) / 8 = 2
    // bytes.
    std::memset(out, 0, static_cast<size_t>(width + 7) / 8);
    for (int x = 0; x < width; ++x)
        if (indices[x])
            out[x >> 3] |= static_cast<uint8_t>(0x80 >> (x & 7));
}

void PackRow4(const uint8_t *indices, int width, uint8_t *out) {
    // Even pixels go to the high half of a byte: indices 3, 10, 5 give 0x3A, 0x50.
    std::memset(out, 0, static_cast<size_t>(width + 1) / 2);
    for (int x = 0; x < width; ++x)
        out[x >> 1] |= static_cast<uint8_t>((indices[x] & 15) << ((x & 1) ? 0 : 4));
}

} // namespace lacewyn
