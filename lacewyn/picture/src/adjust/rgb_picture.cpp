/*
 * Gives the adjustments a picture of their own in one known layout, 24-bit blue, green, red,
 * whatever pixel type they were handed. A 24-bit source is duplicated directly; other types are
 * converted row by row.
 */
#include "lacewyn/picture/rgb_picture.h"

#include <array>
#include <vector>

namespace lacewyn {

namespace {

void ConvertRow(int type, const unsigned char *src, int width, unsigned char *dst,
                const PALETTEENTRY *palette) {
    switch (type) {
    case WA_1BIT:
        WA_Conv_1_To_RGB(src, 0, width, dst);
        break;
    case WA_4BIT:
        WA_Conv_4_To_RGB(src, 0, width, dst, palette);
        break;
    case WA_8BIT:
        WA_Conv_8_To_RGB(src, 0, width, dst, palette);
        break;
    case WA_GRAY:
        WA_Conv_Gray_To_RGB(src, 0, width, dst);
        break;
    case WA_16GRAY:
        WA_Conv_16Gray_To_RGB(src, 0, width, dst);
        break;
    case WA_48RGB:
        WA_Conv_48RGB_To_RGB(src, 0, width, dst);
        break;
    // An unknown type leaves the destination row as it was.
    default:
        break;
    }
}

} // namespace

OwnedWorkArea RgbCopyOf(const KvWA2000::WA *picture) {
    if (!picture)
        return nullptr;
    // Even here a new work area is returned, because callers write into the result and must not
    // alter the source picture.
    if (picture->GetType() == WA_RGB)
        return OwnedWorkArea(NewWorkArea(*picture));
    const int width = picture->GetW();
    const int height = picture->GetH();
    OwnedWorkArea rgb(NewWorkArea(int(WA_RGB), width, height, nullptr));
    if (!rgb)
        return nullptr;
    // Zeroed first, so indices without a palette entry have a defined colour. Only the 4-bit and
    // 8-bit conversions use it.
    std::array<PALETTEENTRY, 256> palette{};
    picture->GetPaletteEntries(0, 256, palette.data());
    auto read = picture->GetReadAccess();
    auto write = rgb->GetAccess();
    for (int y = 0; y < height; ++y) {
        const unsigned char *src = read->GetReadRow(y);
        unsigned char *dst = write->GetWriteRow(y);
        if (src && dst)
            ConvertRow(picture->GetType(), src, width, dst, palette.data());
    }
    return rgb;
}

} // namespace lacewyn
