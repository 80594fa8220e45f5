/*
 * Makes small pictures for tests and reads them back through the raw row bytes, so that a wrong
 * result can be pinned to a sample. FillWorkArea packs values into a work area's rows and SampleAt
 * unpacks them by the same layout rules, so a change to one has to be matched in the other.
 * BuildDib is independent of both: it turns a DibSpec into the bytes of a packed DIB.
 */
#include "picture_fixtures.h"

#include <utility>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace lacewyn {

namespace {

int SamplesPerPixel(int type) {
    return type == WA_RGB || type == WA_48RGB ? 3 : 1;
}
bool IsWide(int type) {
    return type == WA_16GRAY || type == WA_48RGB;
}

} // namespace

OwnedWorkArea MakeWorkArea(int type, int width, int height, const PALETTEENTRY *palette) {
    OwnedWorkArea wa(NewWorkArea(type, width, height, palette));
    // Callers dereference the result without a check, so a failed creation has to end here.
    if (!wa)
        throw std::runtime_error("test work area could not be made");
    return wa;
}

void FillWorkArea(KvWA2000::WA &wa, const std::function<uint32_t(int, int, int)> &value) {
    const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = wa.GetAccess();
    const int type = wa.GetType();
    for (int y = 0; y < wa.GetH(); ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < wa.GetW(); ++x) {
            if (type == WA_1BIT) {
                // The leftmost pixel is the top bit: x = 10 lands in byte 1 with mask 0x20.
                const uint8_t mask = static_cast<uint8_t>(0x80 >> (x % 8));
                row[x / 8] = value(x, y, 0) ? row[x / 8] | mask : row[x / 8] & ~mask;
            } else if (type == WA_4BIT) {
                const uint8_t v = value(x, y, 0) & 15;
                // Even columns take the high nibble. Writing 5 at x = 3 turns byte 1 from 0xA2
                // into 0xA5.
                row[x / 2] = x % 2 ? (row[x / 2] & 0xF0) | v : (row[x / 2] & 0x0F) | v << 4;
            } else {
                for (int c = 0; c < SamplesPerPixel(type); ++c) {
                    const int index = x * SamplesPerPixel(type) + c;
                    const uint32_t v = value(x, y, c);
                    if (IsWide(type)) {
                        // Wide samples are stored low byte first: 0x1234 becomes 0x34, 0x12.
                        row[2 * index] = static_cast<uint8_t>(v);
                        row[2 * index + 1] = static_cast<uint8_t>(v >> 8);
                    } else {
                        // Larger values wrap to a byte, so 297 is stored as 41.
                        row[index] = static_cast<uint8_t>(v);
                    }
                }
            }
        }
    }
}

uint32_t SampleAt(const KvWA2000::ReadWA &wa, int x, int y, int c) {
    const KvWA2000::CPtr<KvWA2000::ReadWA::Access> access = wa.GetReadAccess();
    const uint8_t *row = access->GetReadRow(y);
    const int type = wa.GetType();
    if (type == WA_1BIT)
        return (row[x / 8] >> (7 - x % 8)) & 1;
    if (type == WA_4BIT)
        return x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4;
    const int index = x * SamplesPerPixel(type) + c;
    if (IsWide(type))
        return row[2 * index] | row[2 * index + 1] << 8;
    return row[index];
}

std::vector<uint8_t> RowBytes(const KvWA2000::ReadWA &wa, int y) {
    const KvWA2000::CPtr<KvWA2000::ReadWA::Access> access = wa.GetReadAccess();
    const uint8_t *row = access->GetReadRow(y);
    return {row, row + wa.GetBPLine()};
}

std::vector<uint8_t> BuildDib(const DibSpec &dib) {
    // Rows end on a 4-byte boundary: 5 pixels of 24 bits are 120 bits, giving 16 bytes. The cast
    // comes first so that a huge width does not overflow an int.
    const size_t stride = (static_cast<size_t>(dib.width) * dib.bits + 31) / 32 * 4;
    BITMAPINFOHEADER header{};
    // The declared size may differ from the bytes written below, which are a whole
    // BITMAPINFOHEADER whatever it says.
    header.biSize = dib.headerSize;
    header.biWidth = dib.width;
    header.biHeight = dib.height;
    header.biPlanes = 1;
    header.biBitCount = static_cast<WORD>(dib.bits);
    header.biCompression = dib.compression;
    header.biClrUsed = dib.coloursUsed;
    std::vector<uint8_t> block(sizeof header);
    std::memcpy(block.data(), &header, sizeof header);
    for (uint32_t mask : dib.masks)
        for (int i = 0; i < 4; ++i)
            block.push_back(static_cast<uint8_t>(mask >> (8 * i)));
    for (const RGBQUAD &entry : dib.table)
        block.insert(block.end(), {entry.rgbBlue, entry.rgbGreen, entry.rgbRed, entry.rgbReserved});
    for (const auto &row : dib.rows) {
        // A huge declared width gets its given bytes only: the block is meant to be short.
        std::vector<uint8_t> padded(std::min(stride, std::max<size_t>(row.size(), 1 << 16)));
        // A row longer than the stride is cut, and a shorter one keeps the vector's zeros as
        // padding.
        std::memcpy(padded.data(), row.data(), std::min(padded.size(), row.size()));
        block.insert(block.end(), padded.begin(), padded.end());
    }
    return block;
}

} // namespace lacewyn
