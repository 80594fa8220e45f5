// The two CDib operations that go through Qt's imaging.
#include <QImage>

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "dib_block.h"
#include "lacewyn/picture/dib.h"
#include "lacewyn/picture/dib_header.h"

namespace lacewyn {

namespace {

// Truncates to whole dots per inch, then converts back with rounding: 3780 becomes 96 dpi, and
// (960000 + 127) / 254 gives 3780 again.
int32_t PixelsPerMetre(int dotsPerMetre) {
    const int dpi = static_cast<int>(dotsPerMetre * 0.0254);
    return (dpi * 10000 + 127) / 254;
}

// A packed 24-bit DIB holding `image`, whose rows run top-down as Qt stores them.
std::vector<uint8_t> PackBgr(const QImage &image) {
    // This format stores blue, green, red, the byte order of a 24-bit DIB, so rows can be copied
    // without touching pixels. The result is null if the source is null or the conversion fails.
    const QImage bgr = image.convertToFormat(QImage::Format_BGR888);
    if (bgr.isNull())
        throw std::invalid_argument("invalid Bitmap");
    std::vector<uint8_t> block = NewDibBlock(bgr.width(), bgr.height(), 24, 0);
    BITMAPINFOHEADER header;
    std::memcpy(&header, block.data(), sizeof header);
    header.biXPelsPerMeter = PixelsPerMetre(image.dotsPerMeterX());
    header.biYPelsPerMeter = PixelsPerMetre(image.dotsPerMeterY());
    std::memcpy(block.data(), &header, sizeof header);
    const size_t stride = (static_cast<size_t>(bgr.width()) * 24 + 31) / 32 * 4;
    // Source and destination rows may be padded differently; the shorter length keeps the copy
    // inside both.
    const size_t length = std::min(stride, static_cast<size_t>(bgr.bytesPerLine()));
    uint8_t *bits = block.data() + sizeof header;
    // NewDibBlock was given a positive height, which means bottom-up rows, so the image's last row
    // is written first.
    for (int i = 0; i < bgr.height(); ++i)
        std::memcpy(bits + i * stride, bgr.constScanLine(bgr.height() - 1 - i), length);
    return block;
}

// The DIB as an upright image, for Qt's scaler.
QImage ToImage(const CDib &dib) {
    const DibLayout layout = ReadPackedDib(dib.Packed());
    QImage image(layout.width, layout.height, QImage::Format_RGB32);
    const std::span<const RGBQUAD> table = dib.ColourTable();
    // A colour table may be shorter than the bit count allows, so an index past its end gives
    // black instead of reading beyond it.
    const auto tableColour = [&](size_t index) {
        return index < table.size() ? qRgb(table[index].rgbRed, table[index].rgbGreen, table[index].rgbBlue)
                                    : qRgb(0, 0, 0);
    };
    for (int y = 0; y < layout.height; ++y) {
        const uint8_t *row = dib.Bits() + layout.RowOffset(layout.height - 1 - y);
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < layout.width; ++x) {
            switch (layout.bitCount) {
            case 1:
                // The leftmost pixel is the highest bit: x = 0 shifts by 7 and x = 7 by 0.
                out[x] = tableColour((row[x / 8] >> (7 - x % 8)) & 1);
                break;
            case 4:
                // Even pixels take the high nibble and odd ones the low nibble.
                out[x] = tableColour(x % 2 ? row[x / 2] & 15 : row[x / 2] >> 4);
                break;
            case 8:
                out[x] = tableColour(row[x]);
                break;
            case 24:
                out[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
                break;
            default: {
                // Handles 16 and 32 bits. Two or four bytes are copied into a zeroed value, which
                // puts them in the low end on a little-endian host, where the channel masks expect
                // them.
                const int bytes = layout.bitCount / 8;
                uint32_t pixel = 0;
                std::memcpy(&pixel, row + bytes * x, bytes);
                out[x] = qRgb(layout.channels[0].Extract(pixel), layout.channels[1].Extract(pixel),
                              layout.channels[2].Extract(pixel));
            }
            }
        }
    }
    return image;
}

} // namespace

CDib::CDib(const QImage &image) {
    if (image.isNull())
        throw std::invalid_argument("invalid Bitmap");
    Adopt(PackBgr(image));
}

bool CDib::Resize(int width, int height) {
    // Returns false without changing the bitmap.
    if (state_ == 0 || width <= 0 || height <= 0)
        return false;
    const BITMAPINFOHEADER header = Header();
    // A bitmap already of this size keeps its bit depth and row order. Otherwise the result is a
    // 24-bit, bottom-up DIB without a colour table.
    if (width == header.biWidth && height == std::abs(header.biHeight))
        return true;
    const QImage scaled =
        ToImage(*this).scaled(width, height, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // If scaling fails and yields a null image, PackBgr throws and the current block stays in
    // place.
    std::vector<uint8_t> block = PackBgr(scaled);
    BITMAPINFOHEADER resized;
    std::memcpy(&resized, block.data(), sizeof resized);
    // Restores the original resolution fields, replacing the values that PackBgr derived from the
    // scaled image.
    resized.biXPelsPerMeter = header.biXPelsPerMeter;
    resized.biYPelsPerMeter = header.biYPelsPerMeter;
    std::memcpy(block.data(), &resized, sizeof resized);
    // The object now owns its block even if it wrapped the caller's memory before; that memory is
    // left as it was, and earlier pointers to the rows no longer refer to this bitmap.
    Adopt(std::move(block));
    return true;
}

} // namespace lacewyn
