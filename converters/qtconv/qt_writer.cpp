// The writer half: bands fill a QImage of the layout imgxio settled on; Qt encodes it at the end.
#include "qtconv.h"
#include "stream_device.h"

#include <QImage>
#include <QImageWriter>

#include <cstring>
#include <memory>
#include <new>

#define QTCONV_API extern "C" __attribute__((visibility("default")))

namespace {

// The whole picture, allocated in WRSetupWriting, filled by the bands and encoded in WREndWriting;
// WRCleanUp frees it.
struct WriteState {
    QImage image;
    bool unpackRgb48 = false; // 6-byte pixels into RGBX64
};

// The Qt image for a colour type and depth, with the line length the writer wants.
QImage::Format QtFormatFor(int type, int bits, int width, int *bytesPerLine, bool *rgb48) {
    *rgb48 = false;
    // Type and depth make one key, so type 3 at 24 bits is 324. The depth leaves alpha out, which
    // is why 548 takes 8 bytes a pixel. Line lengths are without Qt's row padding.
    switch (type * 100 + bits) {
    case 1:
        *bytesPerLine = (width + 7) / 8;
        return QImage::Format_Mono;
    case 8:
        *bytesPerLine = width;
        return QImage::Format_Grayscale8;
    case 16:
        *bytesPerLine = 2 * width;
        return QImage::Format_Grayscale16;
    case 208:
        *bytesPerLine = width;
        return QImage::Format_Indexed8;
    case 324:
        *bytesPerLine = 3 * width;
        return QImage::Format_RGB888;
    case 524:
        *bytesPerLine = 4 * width;
        return QImage::Format_RGBA8888;
    case 348:
        *bytesPerLine = 6 * width;
        *rgb48 = true;
        return QImage::Format_RGBX64;
    case 548:
        *bytesPerLine = 8 * width;
        return QImage::Format_RGBA64;
    default:
        return QImage::Format_Invalid;
    }
}

// The pnm module chooses among Qt names by layout: 1 bit goes to pbm, other grey to pgm and the
// rest to ppm.
const char *QtWriteFormat(int type, int bits) {
    if (std::strcmp(ThisFormat().key, "pnm") != 0)
        return ThisFormat().qtFormat;
    return bits == 1 ? "pbm" : (type == kColorGrey ? "pgm" : "ppm");
}

} // namespace

QTCONV_API int WRSetupWriting(ConvWriteParams *p, char **, int) {
    try {
        int bytesPerLine = 0;
        bool rgb48 = false;
        QImage::Format format = QtFormatFor(p->colorType, p->bitsPerPixel, p->width, &bytesPerLine, &rgb48);
        if (format == QImage::Format_Invalid)
            return kConvUnsupported;
        auto state = std::make_unique<WriteState>();
        state->image = QImage(p->width, p->height, format);
        // A QImage that could not be allocated comes back null instead of throwing.
        if (state->image.isNull())
            return kConvNoMemory;
        state->unpackRgb48 = rgb48;
        // Indexed and mono pixels are only indexes, so the image needs its colours before
        // encoding. Entry 5 is read from 5, 261 and 517 of the planes.
        if (format == QImage::Format_Indexed8 || format == QImage::Format_Mono) {
            int count = format == QImage::Format_Mono ? 2 : 256;
            QList<QRgb> table(count);
            for (int i = 0; i < count; ++i)
                table[i] = qRgb(p->palette[i], p->palette[256 + i], p->palette[512 + i]);
            state->image.setColorTable(table);
        }
        // From inches to metres: 300 dots per inch become 11811 per metre.
        if (p->resolutionUnit == 2 && p->xResolution > 0 && p->yResolution > 0) {
            state->image.setDotsPerMeterX(qRound(p->xResolution / 0.0254));
            state->image.setDotsPerMeterY(qRound(p->yResolution / 0.0254));
        }
        // These settings must agree with the image format: RGB888 and RGBA8888 keep red first,
        // hence bgrOrder 0, and bytesPerLine is the stride with which WRWriteBand steps through
        // the band.
        p->bytesPerLine = bytesPerLine;
        p->packed = 1;
        p->bgrOrder = 0;
        p->planes = 1;
        p->bandMode = kConvBandsByImgxio;
        p->rowOrder = kConvTopRowFirst;
        p->converterSetsBandRows = 0;
        // The image holds all rows, so one band may span the full height.
        p->maxBandRows = p->height;
        p->converterState = state.release();
        return kConvOk;
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    } catch (...) {
        return kConvGeneral;
    }
}

// Nothing goes to the stream yet; the encoder writes header and pixels together in WREndWriting.
QTCONV_API int WRWriteHeader(ConvWriteParams *) {
    return kConvOk;
}

QTCONV_API int WRWriteBand(ConvWriteParams *p, void *band) {
    auto *state = static_cast<WriteState *>(p->converterState);
    if (!state)
        return kConvGeneral;
    QImage &image = state->image;
    const auto *in = static_cast<const uint8_t *>(band);
    for (int k = 0; k < p->bandRows; ++k, in += p->bytesPerLine) {
        int row = p->bandFirstRow + k;
        if (row < 0 || row >= image.height())
            return kConvGeneral;
        uchar *line = image.scanLine(row);
        if (!state->unpackRgb48) {
            // Copied row by row because Qt pads each line to 4 bytes: 5 RGB888 pixels are 15 bytes
            // in the band and 16 in the image.
            std::memcpy(line, in, static_cast<size_t>(p->bytesPerLine));
            continue;
        }
        for (int x = 0; x < image.width(); ++x) {
            std::memcpy(line + 8 * x, in + 6 * x, 6);
            // RGBX64 requires its fourth sample to be opaque, 0xFFFF.
            line[8 * x + 6] = line[8 * x + 7] = 0xFF;
        }
    }
    return kConvOk;
}

QTCONV_API int WREndWriting(ConvWriteParams *p) {
    auto *state = static_cast<WriteState *>(p->converterState);
    if (!state)
        return kConvGeneral;
    try {
        StreamDevice device(p->stream);
        if (!device.open(QIODevice::WriteOnly))
            return kQtWriteFailed;
        QImageWriter writer(&device, QtWriteFormat(p->colorType, p->bitsPerPixel));
        // The top of Qt's 0 to 100 scale, for formats that can lose detail.
        writer.setQuality(100);
        // The device remembers stream errors, which separates a failed write from a picture Qt
        // could not encode.
        if (!writer.write(state->image))
            return device.Failed() ? kConvDiskFull : kQtWriteFailed;
        return kConvOk;
    } catch (const std::bad_alloc &) {
        return kConvNoMemory;
    } catch (...) {
        return kConvGeneral;
    }
}

QTCONV_API void WRCleanUp(ConvWriteParams *p) {
    delete static_cast<WriteState *>(p->converterState);
    p->converterState = nullptr;
}
