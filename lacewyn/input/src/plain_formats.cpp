/*
 * Decides which pictures are decoded through Qt and which work-area type their pixels get.
 * LeftToImgxio screens a file by its first bytes, then by Qt's format name and by its declared
 * size; ProbeFormat finds the pixel format of a file that passes, and the two type functions
 * translate it, an empty result meaning that the format is not taken. PrepareReader has to run
 * before the reader decodes, since its settings act on the read.
 */
#include "plain_formats.h"

#include <imgxio/data_bound.h>

#include <QFile>
#include <QImageReader>

#include <algorithm>
#include <array>

namespace lacewyn::input {
namespace {

bool StartsAsJpegOrPng(const QString &path) {
    static constexpr std::array<uint8_t, 3> kJpeg = {0xFF, 0xD8, 0xFF};
    static constexpr std::array<uint8_t, 8> kPng = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    QFile file(path);
    std::array<uint8_t, kPng.size()> start{};
    if (!file.open(QIODevice::ReadOnly))
        return false;
    // A PNG needs its whole eight-byte signature, a JPEG only three bytes, so a file of 3 to 7
    // bytes can still match as JPEG.
    const qint64 got = file.read(reinterpret_cast<char *>(start.data()), qint64(start.size()));
    return (got >= qint64(kJpeg.size()) && std::equal(kJpeg.begin(), kJpeg.end(), start.begin())) ||
           (got == qint64(kPng.size()) && start == kPng);
}

} // namespace

std::optional<int> PlainFormatType(QImage::Format format) {
    switch (format) {
    // Qt decodes colour JPEGs to RGB32: counted as 24-bit colour, not as 32 bits without alpha.
    case QImage::Format_RGB32:
    case QImage::Format_RGB888:
    case QImage::Format_BGR888:
    case QImage::Format_RGB16:
    case QImage::Format_RGB555:
    case QImage::Format_RGB666:
    case QImage::Format_RGB444:
    case QImage::Format_RGBX8888:
        return WA_RGB;
    case QImage::Format_Mono:
    case QImage::Format_MonoLSB:
        return WA_1BIT;
    case QImage::Format_Indexed8:
    case QImage::Format_Grayscale8:
        return WA_8BIT;
    // Formats with alpha or 16-bit channels end here; CodecFormatType picks out the ones it takes
    // before falling back to this table.
    default:
        return std::nullopt;
    }
}

std::optional<int> CodecFormatType(QImage::Format format) {
    switch (format) {
    case QImage::Format_Grayscale16:
        return WA_16GRAY;
    case QImage::Format_RGBX64:
    case QImage::Format_RGBA64:
    case QImage::Format_RGBA64_Premultiplied:
        return WA_48RGB;
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        return WA_RGB;
    default:
        return PlainFormatType(format);
    }
}

QImage::Format ProbeFormat(QImageReader &reader, QImage &decoded) {
    const QImage::Format announced = reader.imageFormat();
    if (announced != QImage::Format_Invalid)
        return announced;
    // This uses up the read: when `decoded` is filled, the caller has to take the picture from it
    // instead of reading again. A failed read leaves a null image, whose format is Format_Invalid.
    decoded = reader.read();
    return decoded.format();
}

int TypeBitsPerPixel(int type) {
    // Unknown codes are announced as colour rows.
    const int bits = WATypeBitsPerPixel(type);
    return bits != 0 ? bits : 24;
}

bool LeftToImgxio(QImageReader &reader) {
    if (StartsAsJpegOrPng(reader.fileName()))
        return true;
    const QByteArray format = reader.format();
    return format == "jpeg" || format == "png" || DeclaresMoreThanItsData(reader);
}

bool DeclaresMoreThanItsData(QImageReader &reader) {
    const QSize declared = reader.size();
    // An invalid size means the plug-in could not tell it, and then nothing is held against the
    // file.
    return declared.isValid() && reader.device() &&
           !imgxio::DataCanHold(reader.format().toStdString(), uint64_t(declared.width()),
                                uint64_t(declared.height()), uint64_t(reader.device()->size()));
}

void PrepareReader(QImageReader &reader) {
    reader.setAutoTransform(false);
    // The limit is in megabytes and static in Qt, so it applies to every QImageReader in the
    // process, not only to this one.
    QImageReader::setAllocationLimit(1024);
}

} // namespace lacewyn::input
