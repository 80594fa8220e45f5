/*
 * Decodes a picture file with Qt's image reader and feeds it row by row to a sink, in a sample
 * type the caller accepts. The file is checked first, then decoded and converted; the sink gets
 * palette, size, format and resolution before the first row. The answer is 1 only after the last
 * row; a 0 can also come from a cancelled or failed transfer, when the sink already holds some of
 * the rows.
 */
#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/jpeg_completeness.h>

#include "plain_formats.h"

#include <QImageReader>

#include <array>
#include <cmath>
#include <vector>

namespace {

using lacewyn::input::CodecFormatType;

QImage ConvertForType(const QImage &decoded, int type) {
    switch (type) {
    case WA_1BIT:
        return decoded.convertToFormat(QImage::Format_Mono);
    case WA_8BIT:
        // Grayscale8 already has one byte per pixel and stays as it is; PaletteOf then supplies a
        // grey ramp in place of the colour table such an image lacks.
        return decoded.format() == QImage::Format_Grayscale8
                   ? decoded
                   : decoded.convertToFormat(QImage::Format_Indexed8);
    case WA_16GRAY:
        return decoded.convertToFormat(QImage::Format_Grayscale16);
    case WA_48RGB:
        return decoded.convertToFormat(QImage::Format_RGBX64);
    default:
        return decoded.convertToFormat(QImage::Format_BGR888);
    }
}

// 2^bits entries of red, green, blue, 0; entries the picture lacks stay zero.
std::array<uint8_t, 1024> PaletteOf(const QImage &image) {
    std::array<uint8_t, 1024> entries{};
    const bool grey = image.format() == QImage::Format_Grayscale8;
    const int count = grey ? 256 : std::min<int>(static_cast<int>(image.colorCount()), 256);
    for (int i = 0; i < count; ++i) {
        const QRgb colour = grey ? qRgb(i, i, i) : image.color(i);
        entries[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(qRed(colour));
        entries[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(qGreen(colour));
        entries[static_cast<size_t>(i * 4 + 2)] = static_cast<uint8_t>(qBlue(colour));
    }
    return entries;
}

// 48-bit rows go to the sink as blue, green, red words.
void PackBgr48(const uint8_t *rgbx64, int width, std::vector<uint16_t> &row) {
    // RGBX64 stores four 16-bit words per pixel, red first, so word 2 is blue and the fourth word
    // is dropped.
    const auto *words = reinterpret_cast<const uint16_t *>(rgbx64);
    for (int x = 0; x < width; ++x) {
        row[static_cast<size_t>(x * 3)] = words[x * 4 + 2];
        row[static_cast<size_t>(x * 3 + 1)] = words[x * 4 + 1];
        row[static_cast<size_t>(x * 3 + 2)] = words[x * 4];
    }
}

int Dpi(int dotsPerMetre) {
    // Rounds to the nearest whole number of dots per inch: 2835 per metre gives 72.009, plus 0.5
    // and cut off, 72.
    return static_cast<int>(dotsPerMetre * 0.0254 + 0.5);
}

} // namespace

int ReadImageFileWithCodec(CAbstractReadWA *sink, const QString &path, int accepted, CProgress *progress) {
    // The codecs fill a cut-off JPEG's missing part with grey; such a file is left to imgxio,
    // whose JPEG converter refuses it with the message for a short file.
    if (!IsCodecFactoryReady() || !sink || !lacewyn::input::JpegFileComplete(path))
        return 0;
    QImageReader reader(path);
    lacewyn::input::PrepareReader(reader);
    if (lacewyn::input::DeclaresMoreThanItsData(reader))
        return 0; // imgxio refuses it with its message
    const QImage decoded = reader.read();
    std::optional<int> type = CodecFormatType(decoded.format());
    if (decoded.isNull() || !type)
        return 0;
    // The types are bits of the accepted mask. A picture whose own type is not wanted is delivered
    // as WA_RGB, provided the caller accepts that.
    if (!(accepted & *type)) {
        if (!(accepted & WA_RGB))
            return 0;
        type = WA_RGB;
    }
    const QImage image = ConvertForType(decoded, *type);
    if (image.isNull())
        return 0;
    const int width = image.width(), height = image.height();
    // The order of the type codes matters here: those up to WA_GRAY come with a palette. At 1 bit
    // per pixel 2 entries are passed, at 8 bits 256, which is all that the 1024 bytes hold.
    if (*type <= WA_GRAY) {
        const int bits = lacewyn::input::TypeBitsPerPixel(*type);
        const std::array<uint8_t, 1024> palette = PaletteOf(image);
        sink->SetPalette(0, 0, palette.data(), 1 << bits);
    }
    sink->Reserved1(1);
    sink->SetSize(0, 0, width, height);
    sink->SetFormat(0, 0, *type);
    sink->SetResolution(0, 0, Dpi(image.dotsPerMeterX()), Dpi(image.dotsPerMeterY()));
    if (progress)
        progress->Begin();
    std::vector<uint16_t> wide(*type == WA_48RGB ? static_cast<size_t>(width) * 3 : 0);
    for (int i = 0; i < height; ++i) {
        if (progress && progress->Step(i, height) == 0)
            return 0;
        const uint8_t *row = image.constScanLine(i);
        if (*type == WA_48RGB) {
            PackBgr48(row, width, wide);
            row = reinterpret_cast<const uint8_t *>(wide.data());
        }
        // Sink rows count from the bottom: in a picture of height 3 the top line goes to row 2 and
        // the last to row 0.
        if (sink->PutRow(0, 0, height - 1 - i, row) != 0)
            return 0;
    }
    if (progress)
        progress->End();
    return 1;
}
