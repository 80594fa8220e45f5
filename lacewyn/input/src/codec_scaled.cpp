/*
 * Loads pictures shrunk to fit a box as 24-bit DIBs, and reads and writes the rating number kept
 * in a file's EXIF data. Both loaders go through LoadFitted, which checks the file, reports the
 * picture's unscaled size and depth, and then decodes, scales and copies the rows. The rating
 * functions turn every exception into 0 or false, so a caller can't tell an unreadable file from
 * one rated 0.
 */
#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/exif/exif_tags.h>
#include <lacewyn/input/exif/exif_writer.h>
#include <lacewyn/input/jpeg_completeness.h>

#include "plain_formats.h"

#include <QImageReader>

#include <algorithm>
#include <cstring>

namespace {

using lacewyn::CDib;

// The size fitted into the box, keeping the aspect; a picture that fits keeps its size.
QSize FitInto(QSize size, QSize box) {
    if (size.width() <= box.width() && size.height() <= box.height())
        return size;
    const int64_t w = size.width(), h = size.height();
    // Compares the aspect ratios by cross-multiplying, in 64 bits so that large sizes don't
    // overflow. For 4000 x 3000 in a 160 x 160 box, 480000 < 640000, so the width limits and the
    // height becomes 3000 * 160 / 4000 = 120. The minimum of 1 keeps a very long, thin picture
    // from ending with an empty side.
    if (h * box.width() < w * box.height())
        return {box.width(), std::max<int>(1, static_cast<int>(h * box.width() / w))};
    return {std::max<int>(1, static_cast<int>(w * box.height() / h)), box.height()};
}

std::unique_ptr<CDib> LoadFitted(const QString &path, QSize box, int *width, int *height, int *bitsPerPixel,
                                 const CodecAbortCallback &abort) {
    if (!IsCodecFactoryReady() || box.width() < 1 || box.height() < 1 ||
        !lacewyn::input::JpegFileComplete(path))
        return nullptr;
    QImageReader reader(path);
    lacewyn::input::PrepareReader(reader);
    if (lacewyn::input::DeclaresMoreThanItsData(reader))
        return nullptr;
    QImage decoded;
    const std::optional<int> type =
        lacewyn::input::CodecFormatType(lacewyn::input::ProbeFormat(reader, decoded));
    // The probe may leave a decoded picture behind. Size and pixels are then taken from it;
    // otherwise the size comes from the reader and the pixels are read below.
    const QSize size = decoded.isNull() ? reader.size() : decoded.size();
    if (!type || size.isEmpty())
        return nullptr;
    // The outputs are set before the pixels are decoded, so they can be filled in even when the
    // answer is null.
    if (width)
        *width = size.width();
    if (height)
        *height = size.height();
    if (bitsPerPixel)
        *bitsPerPixel = lacewyn::input::TypeBitsPerPixel(*type);
    const QSize fitted = FitInto(size, box);
    if (decoded.isNull()) {
        // The scaled size has to be set before read(), which then delivers the picture at that
        // size.
        if (fitted != size)
            reader.setScaledSize(fitted);
        decoded = reader.read();
    } else if (fitted != size) {
        decoded = decoded.scaled(fitted, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    const QImage image = decoded.convertToFormat(QImage::Format_BGR888);
    if (image.isNull())
        return nullptr;
    auto dib = std::make_unique<CDib>(CDib::Create(image.width(), image.height(), 24, nullptr));
    if (dib->State() == 0)
        return nullptr;
    // The two row strides may be padded differently; copying the smaller one stays inside both
    // rows.
    const size_t rowBytes = std::min<size_t>(dib->Stride(), static_cast<size_t>(image.bytesPerLine()));
    for (int y = 0; y < image.height(); ++y) {
        // The callback is asked at row 0 and every 16 rows after it; a non-zero answer discards
        // the partly filled DIB.
        if (y % 16 == 0 && abort && abort(0) != 0)
            return nullptr;
        std::memcpy(dib->Bits() + dib->Stride() * static_cast<size_t>(y), image.constScanLine(y), rowBytes);
    }
    // The rows were copied top line first, and this reverses their order.
    dib->FlipVertical();
    return dib;
}

} // namespace

std::unique_ptr<CDib> LoadScaledPicture(const QString &path, QSize box, int *width, int *height,
                                        int *bitsPerPixel, const CodecAbortCallback &abort) {
    return LoadFitted(path, box, width, height, bitsPerPixel, abort);
}

std::unique_ptr<CDib> LoadThumbnailWithInfo(const QString &path, QSize box, int *width, int *height,
                                            int *bitsPerPixel, int *usedFullPicture, CodecPictureInfo *info,
                                            const CodecAbortCallback &abort) {
    // Embedded thumbnails and the EXIF fields come with the EXIF module; until then the picture
    // itself is scaled and the fields stay empty.
    std::unique_ptr<CDib> dib = LoadFitted(path, box, width, height, bitsPerPixel, abort);
    if (dib && usedFullPicture)
        *usedFullPicture = 1;
    if (dib && info)
        *info = CodecPictureInfo{};
    return dib;
}

uint16_t ReadPictureRating(const QString &path) {
    try {
        CFileReader reader(path);
        std::uint32_t rating = 0;
        if (!ReadExifNumber(reader, kTagRating, &rating) && GetExifFileKind(reader) == 1) {
            // A TIFF without EXIF or GPS directory keeps its rating in IFD0 alone.
            ExifLocation location;
            // A SHORT fills only the first two bytes of the value field. In a big-endian file a
            // rating of 5 is 00 05 00 00, which as a 32-bit value would read 327680, so type 3 is
            // taken from the raw bytes.
            if (LocateExif(reader, &location))
                for (const ExifIfdEntry &entry : ExifReadDirectory(reader, 0, location.ifd0))
                    if (entry.tag == kTagRating)
                        rating = entry.type == 3 ? ExifGet16(entry.raw, reader.bigEndian) : entry.value;
        }
        // Clamps instead of cutting off the high bits: 70000 becomes 65535, not 4464.
        return static_cast<uint16_t>(std::min<std::uint32_t>(rating, 0xFFFF));
    } catch (...) {
        return 0;
    }
}

bool WritePictureRating(const QString &path, uint16_t rating) {
    try {
        CFileReader reader(path);
        switch (GetExifFileKind(reader)) {
        case 1:
            return SetTiffRating(path, rating) != 0;
        case 2:
            return SetJpegRating(path, rating) != 0;
        default:
            return false;
        }
    } catch (...) {
        return false;
    }
}
