/*
 * Builds a whole bitmap file in memory, headers, palette and then padded rows, and hands it to an
 * atomic write in one piece. The sizes and offsets are computed first because the headers that
 * carry them precede the data. Depths the format code cannot express are turned away before
 * anything is built.
 */
#include "bmp_writer.h"

#include <platform/atomicfile/atomic_file.h>

#include <cstdint>
#include <string_view>
#include <vector>

namespace depthtool {

namespace {

// Emits the low-order byte first whatever the host's byte order: 0x0102 in two bytes becomes 02
// 01.
void PutLe(std::vector<uint8_t> &out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

int BitsOf(int type) {
    return type == WA_GRAY ? 8 : WATypeBitsPerPixel(type);
}

} // namespace

bool WriteBmp(const std::filesystem::path &path, const KvWA2000::WA &wa) {
    const int bits = BitsOf(wa.GetType());
    if (bits == 0 || bits > 24)
        return false;
    // Indexed pictures get a full table of 2, 16 or 256 entries at 1, 4 or 8 bits; 24-bit ones
    // have none.
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(bits == 24 ? 0 : 1 << bits));
    if (!palette.empty())
        wa.GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    // Rows are padded to a multiple of four bytes: 3 pixels at 24 bits are 72 bits, (72 + 31) / 32
    // * 4 = 12 bytes.
    const uint32_t rowBytes = (static_cast<uint32_t>(wa.GetW()) * bits + 31) / 32 * 4;
    // The pixels start after the 14-byte file header, the 40-byte info header and the palette, so
    // at 54 + 1024 = 1078 for 8 bits.
    const uint32_t offset = 14 + 40 + static_cast<uint32_t>(palette.size()) * 4;
    const uint32_t imageBytes = rowBytes * static_cast<uint32_t>(wa.GetH());
    std::vector<uint8_t> out;
    out.reserve(offset + imageBytes);
    out.push_back('B');
    out.push_back('M');
    PutLe(out, offset + imageBytes, 4);
    PutLe(out, 0, 4);
    PutLe(out, offset, 4);
    PutLe(out, 40, 4);
    PutLe(out, static_cast<uint32_t>(wa.GetW()), 4);
    // A positive height declares bottom-up rows, which the descending loop below has to match.
    PutLe(out, static_cast<uint32_t>(wa.GetH()), 4);
    PutLe(out, 1, 2);
    PutLe(out, static_cast<uint32_t>(bits), 2);
    PutLe(out, 0, 4);
    PutLe(out, imageBytes, 4);
    PutLe(out, 2835, 4);
    PutLe(out, 2835, 4);
    PutLe(out, static_cast<uint32_t>(palette.size()), 4);
    PutLe(out, 0, 4);
    for (const PALETTEENTRY &e : palette)
        out.insert(out.end(), {e.peBlue, e.peGreen, e.peRed, 0});
    const auto reader = wa.GetReadAccess();
    // Bytes that hold pixels; for the 3-pixel row above that is 9, and the other 3 are written as
    // zeros instead of being read from the work area.
    const size_t used = (static_cast<size_t>(wa.GetW()) * bits + 7) / 8;
    for (int y = wa.GetH() - 1; y >= 0; --y) {
        const uint8_t *row = reader->GetReadRow(y);
        out.insert(out.end(), row, row + used);
        out.insert(out.end(), rowBytes - used, 0);
    }
    return platform::WriteFileAtomically(
        path, std::string_view(reinterpret_cast<const char *>(out.data()), out.size()));
}

} // namespace depthtool
