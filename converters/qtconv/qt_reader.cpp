// The reader half: Qt decodes the whole picture in RDReadHeader, bands copy its rows out in
// the layout the picture holds (grey, palette, 16-bit grey, RGB, RGBA, 48/64-bit).
#include "qtconv.h"
#include "stream_device.h"

#include <header_description.h>
#include <imgxio/data_bound.h>

#include <QImage>
#include <QImageReader>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#define QTCONV_API extern "C" __attribute__((visibility("default")))

namespace {

// The decoded picture, made by RDReadHeader and freed by RDCleanUp. Describe sets at most one of
// the two flags, which tells RDReadBand that stored pixels are wider than announced ones.
struct ReadState {
    QImage image;
    bool packRgb48 = false; // RGBX64 rows handed on as 6-byte pixels
    bool packRgb32 = false; // opaque 32-bit rows handed on as blue, green, red
};

// Rows go out in bands this high, so a band stays in cache while imgxio converts it.
constexpr int kBandRows = 32;

// Writes planes of 256 reds, greens and blues: colour 5 goes to 5, 261 and 517. Entries past the
// end of a short table are left as they were.
void FillPalette(const QImage &image, uint8_t *planes) {
    const QList<QRgb> table = image.colorTable();
    for (qsizetype i = 0; i < table.size() && i < 256; ++i) {
        planes[i] = static_cast<uint8_t>(qRed(table[i]));
        planes[256 + i] = static_cast<uint8_t>(qGreen(table[i]));
        planes[512 + i] = static_cast<uint8_t>(qBlue(table[i]));
    }
}

// Rounded; wide, since a file may hold any positive count per metre.
int32_t RoundedDotsPerCentimetre(int dotsPerMetre) {
    // 11811 per metre gives 11861 / 100 = 118; 2850 gives 29.
    return static_cast<int32_t>((int64_t{dotsPerMetre} + 50) / 100);
}

// Announces the picture in the layout it holds.
void Describe(ReadState &state, ConvImageParams *p) {
    QImage &image = state.image;
    const int w = image.width();
    // These starting values fit opaque 24-bit RGB; the RGB32 and RGB888 branches rely on them.
    int bits = 24, type = kColorRgb, bytesPerLine = 3 * w, bgr = 0;
    const bool deep = image.depth() > 32 || image.format() == QImage::Format_Grayscale16;
    // Alpha is tested first, so an indexed picture with a transparent colour leaves as 32-bit
    // pixels and not as a palette. bits leaves alpha out: 24 goes with 4 bytes a pixel, 48 with 8.
    if (image.hasAlphaChannel()) {
        if (deep) {
            image.convertTo(QImage::Format_RGBA64);
            bits = 48, type = kColorRgbAlpha, bytesPerLine = 8 * w;
        } else {
            image.convertTo(QImage::Format_ARGB32);
            bits = 24, type = kColorRgbAlpha, bytesPerLine = 4 * w, bgr = 1;
        }
    } else if (image.format() == QImage::Format_Mono || image.format() == QImage::Format_MonoLSB) {
        // Brings MonoLSB to the same bit order, leftmost pixel in the high bit. Ten pixels take
        // (10 + 7) / 8 = 2 bytes.
        image.convertTo(QImage::Format_Mono);
        bits = 1, type = kColorPalette, bytesPerLine = (w + 7) / 8;
    } else if (image.format() == QImage::Format_Indexed8) {
        bits = 8, type = kColorPalette, bytesPerLine = w;
    } else if (image.format() == QImage::Format_Grayscale8) {
        bits = 8, type = kColorGrey, bytesPerLine = w;
    } else if (image.format() == QImage::Format_Grayscale16) {
        bits = 16, type = kColorGrey, bytesPerLine = 2 * w;
    } else if (deep) {
        // RGBX64 stores 8 bytes a pixel but 6 are announced, so RDReadBand shrinks a row of 100
        // pixels from 800 to 600 bytes.
        image.convertTo(QImage::Format_RGBX64);
        state.packRgb48 = true;
        bits = 48, bytesPerLine = 6 * w;
    } else if (image.format() == QImage::Format_RGB32) {
        state.packRgb32 = true;
        bgr = 1;
    } else {
        // Other opaque formats of up to 32 bits, such as RGB16, become bytes in red, green, blue
        // order, so bgr stays 0.
        image.convertTo(QImage::Format_RGB888);
    }
    if (type == kColorPalette)
        FillPalette(image, p->palette);
    p->width = w;
    p->height = image.height();
    p->colorType = static_cast<uint16_t>(type);
    p->bitsPerPixel = p->totalBits = static_cast<uint16_t>(bits);
    p->planes = 1;
    p->bytesPerLine = bytesPerLine;
    p->packed = 1;
    p->invertedGrey = 0;
    p->bgrOrder = bgr;
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        p->resolutionUnit = 3;
        p->xResolution = RoundedDotsPerCentimetre(image.dotsPerMeterX());
        p->yResolution = RoundedDotsPerCentimetre(image.dotsPerMeterY());
    }
    p->bandMode = kConvBandsByImgxio;
    p->rowOrder = kConvTopRowFirst;
    p->converterSetsBandRows = 0;
    p->maxBandRows = std::min(image.height(), kBandRows);
}

} // namespace

QTCONV_API int RDCheckFile(IOStream *source, const char *) {
    try {
        // StreamDevice takes the stream's position at construction as its zero, so the rewind must
        // come first.
        source->Seek(0, 0, nullptr);
        StreamDevice device(source);
        if (!device.open(QIODevice::ReadOnly))
            return 0;
        QImageReader reader(&device, ThisFormat().qtFormat);
        return reader.canRead() && !device.Failed() ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

QTCONV_API int RDReadHeader(ConvImageParams *p, char **, int) {
    try {
        p->stream->Seek(0, 0, nullptr);
        StreamDevice device(p->stream);
        if (!device.open(QIODevice::ReadOnly))
            return kConvCannotOpen;
        QImageReader reader(&device, ThisFormat().qtFormat);
        reader.setAutoTransform(false);
        const QSize declared = reader.size();
        // Compares the declared size with the bytes present before read() decodes the picture. A
        // reader that cannot tell the size gives an invalid one, and the check is skipped.
        if (declared.isValid() && !imgxio::DataCanHold(ThisFormat().qtFormat, uint64_t(declared.width()),
                                                       uint64_t(declared.height()), uint64_t(device.size())))
            return kConvInvalidFile;
        auto state = std::make_unique<ReadState>();
        if (!reader.read(&state->image) || state->image.isNull())
            return device.Failed() ? kConvEndOfFile : kQtReadFailed;
        Describe(*state, p);
        // Until here the unique_ptr frees the picture on a failure or exception; from now on
        // RDCleanUp must.
        p->converterState = state.release();
        return kConvOk;
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    } catch (...) {
        return kConvGeneral;
    }
}

QTCONV_API int RDSetupReading(ConvImageParams *) {
    return kConvOk;
}

// Bands may come in any order, since the whole picture is in memory. A row outside the picture
// ends the call with an error, after the rows before it were copied.
QTCONV_API int RDReadBand(ConvImageParams *p, void *buffer) {
    auto *state = static_cast<ReadState *>(p->converterState);
    if (!state)
        return kConvGeneral;
    const QImage &image = state->image;
    auto *out = static_cast<uint8_t *>(buffer);
    for (int k = 0; k < p->bandRows; ++k, out += p->bytesPerLine) {
        int row = p->bandFirstRow + k;
        if (row < 0 || row >= image.height())
            return kConvGeneral;
        const uchar *line = image.constScanLine(row);
        if (state->packRgb48) {
            for (int x = 0; x < image.width(); ++x)
                std::memcpy(out + 6 * x, line + 8 * x, 6);
        } else if (state->packRgb32) {
            const auto *pixels = reinterpret_cast<const QRgb *>(line);
            for (int x = 0; x < image.width(); ++x) {
                out[3 * x] = static_cast<uint8_t>(qBlue(pixels[x]));
                out[3 * x + 1] = static_cast<uint8_t>(qGreen(pixels[x]));
                out[3 * x + 2] = static_cast<uint8_t>(qRed(pixels[x]));
            }
        } else {
            // Qt pads rows to 4 bytes, the band does not: 5 RGB888 pixels are 16 bytes in the
            // image and 15 here.
            std::memcpy(out, line, static_cast<size_t>(p->bytesPerLine));
        }
    }
    return kConvOk;
}

QTCONV_API void RDCleanUp(ConvImageParams *p) {
    delete static_cast<ReadState *>(p->converterState);
    // Cleared so that a second call deletes null, which does nothing.
    p->converterState = nullptr;
}

namespace {
// The compression a file of this module's format always has; "" where it varies or there is none.
const char *FormatCompression() {
    const std::string_view key = ThisFormat().key;
    return key == "gif" ? "LZW" : key == "webp" ? "WebP" : "";
}
} // namespace

// RDReadHeader is passed on as the way to get the header, and it decodes the full picture;
// RDCleanUp goes along to free it.
QTCONV_API int RDGetImageInfo(IOStream *source, int image, const char *, ConvImageInfo *info) {
    return converters::DescribeByHeader(source, image, info, ThisFormat().description, FormatCompression(),
                                        RDReadHeader, RDCleanUp);
}
