/*
 * Turns pictures into packed DIBs held in a byte vector: header, colour table, then rows.
 * WARectToDIB crops and WAToFittedDIB scales to a box. Both have DibFor prepare a zeroed block and
 * FillDibRows fill it, and differ only in the functions that map DIB rows and columns to picture
 * ones. Pictures with 16-bit channels are reduced to 8 bits. An empty vector reports bad input, an
 * empty area or a failure.
 */
#include <lacewyn/picture/wa_dib.h>

#include <lacewyn/picture/dib.h>

#include "../dib_block.h"

#include <kvwa/wa_conv.h>

#include <QImage>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace lacewyn {

namespace {

// Bits per pixel of the DIB for a picture type. 0 marks a type that cannot be stored, and both
// picture exports test for it before going on.
int DibBitsOf(int type) {
    switch (type) {
    case 1:
        return 1;
    case 2:
        return 4;
    case 4:
    case 8:
    case 32:
        return 8;
    case 16:
    case 64:
        return 24;
    default:
        return 0;
    }
}

// One picture pixel as the DIB holds it: an index or grey byte, or blue, green, red.
struct DibPixel {
    uint8_t v[3];
};

DibPixel ReadDibPixel(int type, const uint8_t *row, int x) {
    switch (type) {
    case 1:
    case 2: {
        uint8_t index = 0;
        (type == 1 ? WA_Conv_1_To_8 : WA_Conv_4_To_8)(row, x, 1, &index);
        return {{index}};
    }
    case 4:
    case 8:
        return {{row[x]}};
    case 32:
        // Words are stored low byte first, so the second byte is the high one, which becomes the
        // 8-bit grey level.
        return {{row[2 * static_cast<size_t>(x) + 1]}};
    case 16: {
        const uint8_t *p = row + 3 * static_cast<size_t>(x);
        return {{p[0], p[1], p[2]}};
    }
    // Only type 64 gets here, since DibBitsOf has refused unknown types. The high bytes of its
    // three words are taken in stored order, blue first.
    default: {
        const uint8_t *p = row + 6 * static_cast<size_t>(x);
        return {{p[1], p[3], p[5]}};
    }
    }
}

// The 1-bit and 4-bit cases only set bits, so the row must start zeroed and each pixel be written
// once.
void WriteDibPixel(int bits, uint8_t *row, int x, const DibPixel &pixel) {
    switch (bits) {
    case 1:
        if (pixel.v[0] & 1)
            row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        break;
    case 4:
        // Even columns use the high half of the byte and odd ones the low half.
        row[x / 2] |= static_cast<uint8_t>((pixel.v[0] & 15) << (x % 2 ? 0 : 4));
        break;
    case 8:
        row[x] = pixel.v[0];
        break;
    default:
        std::memcpy(row + 3 * static_cast<size_t>(x), pixel.v, 3);
        break;
    }
}

// A zeroed DIB for the picture's type with its resolution and colour table.
std::vector<uint8_t> DibFor(const KvWA2000::ReadWA &picture, int width, int height) {
    const int bits = DibBitsOf(picture.GetType());
    // Gives 2, 16 or 256 colour table entries, and none for 24 bits.
    const size_t entries = bits <= 8 ? size_t{1} << bits : 0;
    std::vector<uint8_t> block;
    try {
        block = NewDibBlock(width, height, bits, entries);
    } catch (const std::exception &) {
        // A failure to build the block becomes an empty vector, which is what the callers test
        // for.
        return {};
    }
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), sizeof header);
    int dpiX = 0, dpiY = 0;
    picture.GetDPI(&dpiX, &dpiY);
    // Dots per inch become dots per metre, rounded to nearest: 300 dpi gives 11811.02, stored as
    // 11811.
    header.biXPelsPerMeter = static_cast<LONG>(std::trunc(dpiX * 10000.0 / 254 + 0.5));
    header.biYPelsPerMeter = static_cast<LONG>(std::trunc(dpiY * 10000.0 / 254 + 0.5));
    std::memcpy(block.data(), &header, sizeof header);
    PALETTEENTRY palette[256] = {};
    // DIB bytes are indices into the colour table, so grey pictures get a ramp where entry i is
    // level i; the others use their own palette.
    const bool grey = picture.GetType() == 8 || picture.GetType() == 32;
    if (!grey && entries)
        picture.GetPaletteEntries(0, static_cast<unsigned short>(entries), palette);
    for (size_t i = 0; i < entries; ++i) {
        const auto level = static_cast<BYTE>(i);
        const RGBQUAD entry = grey ? RGBQUAD{level, level, level, 0}
                                   : RGBQUAD{palette[i].peBlue, palette[i].peGreen, palette[i].peRed, 0};
        std::memcpy(block.data() + sizeof(BITMAPINFOHEADER) + i * sizeof entry, &entry, sizeof entry);
    }
    return block;
}

// Fills DIB row j from picture row rowOf(j), DIB column c from picture column columnOf(c).
template <typename Row, typename Column>
bool FillDibRows(const KvWA2000::ReadWA &picture, std::vector<uint8_t> &block, int width, int height,
                 Row rowOf, Column columnOf) {
    const int type = picture.GetType(), bits = DibBitsOf(type);
    // DIB rows are padded to a multiple of 4 bytes: 10 pixels of 24 bits take 30 bytes and get a
    // stride of 32.
    const size_t stride = (static_cast<size_t>(width) * bits + 31) / 32 * 4;
    // Counting back from the end finds the pixel rows without adding up the header and colour
    // table.
    uint8_t *bitsStart = block.data() + block.size() - stride * static_cast<size_t>(height);
    const KvWA2000::CPtr<KvWA2000::ReadWA::Access> in = picture.GetReadAccess();
    for (int j = 0; j < height; ++j) {
        const uint8_t *row = in->GetReadRow(rowOf(j));
        if (!row)
            return false;
        uint8_t *out = bitsStart + static_cast<size_t>(j) * stride;
        for (int c = 0; c < width; ++c)
            WriteDibPixel(bits, out, c, ReadDibPixel(type, row, columnOf(c)));
    }
    return true;
}

} // namespace

std::vector<uint8_t> WARectToDIB(const KvWA2000::ReadWA *picture, const RECT &rect) {
    if (!picture || !DibBitsOf(picture->GetType()))
        return {};
    const int align = picture->GetType() == 1 ? 8 : picture->GetType() == 2 ? 2 : 1;
    // Packed pictures start on a whole byte, so left is rounded down to a multiple of 8 or 2
    // pixels. For type 1 a left of 13 becomes 8, and the DIB is 5 columns wider than asked.
    const int left = std::max<int>(0, rect.left) / align * align;
    const int top = std::max<int>(0, rect.top);
    const int right = std::min<int>(rect.right, picture->GetW()),
              bottom = std::min<int>(rect.bottom, picture->GetH());
    // A rectangle that is empty or lies outside the picture gives no DIB.
    if (right <= left || bottom <= top)
        return {};
    std::vector<uint8_t> block = DibFor(*picture, right - left, bottom - top);
    if (block.empty())
        return {};
    if (!FillDibRows(
            *picture, block, right - left, bottom - top, [top](int j) { return top + j; },
            [left](int c) { return left + c; }))
        return {};
    return block;
}

std::vector<uint8_t> WAToFittedDIB(const KvWA2000::ReadWA *picture, SIZE box) {
    if (!picture || !DibBitsOf(picture->GetType()) || box.cx <= 0 || box.cy <= 0)
        return {};
    const int64_t w = picture->GetW(), h = picture->GetH();
    // The side that limits the fit takes the box's size; the other keeps the aspect.
    int64_t width = box.cx, height = box.cy;
    // Compares the aspect ratios by cross-multiplying in 64 bits. A 400 x 200 picture in a 100 x
    // 100 box gives 40000 > 20000, so the width stays 100 and the height becomes 100 * 200 / 400 =
    // 50. The minimum of 1 keeps very thin pictures from vanishing.
    if (w * box.cy > h * box.cx)
        height = std::max<int64_t>(1, box.cx * h / w);
    else
        width = std::max<int64_t>(1, box.cy * w / h);
    std::vector<uint8_t> block = DibFor(*picture, static_cast<int>(width), static_cast<int>(height));
    if (block.empty())
        return {};
    // Picks one source row per DIB row without blending: from 200 rows to 50, row 10 reads row 40.
    // As j stays below height, the result stays below h.
    const auto rowOf = [h, height](int j) { return static_cast<int>(j * h / height); };
    const auto columnOf = [w, width](int c) { return static_cast<int>(c * w / width); };
    if (!FillDibRows(*picture, block, static_cast<int>(width), static_cast<int>(height), rowOf, columnOf))
        return {};
    return block;
}

std::vector<uint8_t> BitmapToDIB24(const QPixmap &bitmap) {
    if (bitmap.isNull())
        return {};
    const CDib dib(bitmap.toImage());
    // The bytes are copied into the returned vector, because dib is destroyed on return.
    return {dib.Packed().begin(), dib.Packed().end()};
}

} // namespace lacewyn
