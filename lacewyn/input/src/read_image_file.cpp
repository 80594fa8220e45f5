#include <lacewyn/input/codec_loader.h>
#include <lacewyn/input/jpeg_completeness.h>
#include <lacewyn/input/picture_files.h>

#include "plain_formats.h"

#include <imgxio/convert.h>
#include <kvwa/kvwa.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QImageReader>

#include <algorithm>
#include <array>
#include <string>

namespace {

using lacewyn::input::PlainFormatType;

bool IsGreyRamp(const QList<QRgb> &table) {
    for (int i = 0; i < table.size(); ++i)
        if (table[i] != qRgb(i, i, i))
            return false;
    return true;
}

struct PlainPicture {
    QImage image;
    int type = 0;
    QList<QRgb> palette;       // handed to the sink when not empty
    bool toColourRows = false; // rows still to be turned into blue, green, red
};

constexpr int kBandRows = 16;

// Rows first to first + count - 1 as blue, green, red. Colour is converted a band at a time, so
// the converted rows are still in the cache when the sink copies them.
QImage ColourBand(const QImage &image, int first, int count) {
    QImage view(image.constScanLine(first), image.width(), count, image.bytesPerLine(), image.format());
    if (image.colorCount() > 0)
        view.setColorTable(image.colorTable());
    return view.convertToFormat(QImage::Format_BGR888);
}

// The picture in the layout the sink takes, or a null image when imgxio should read it.
PlainPicture DecodePlain(QImageReader &reader, int accepted) {
    PlainPicture picture;
    QImage decoded;
    const std::optional<int> announced = PlainFormatType(lacewyn::input::ProbeFormat(reader, decoded));
    if (!announced)
        return picture;
    if (decoded.isNull())
        decoded = reader.read();
    const std::optional<int> type = PlainFormatType(decoded.format());
    if (decoded.isNull() || !type)
        return picture;
    picture.type = *type;
    if (!(accepted & picture.type)) {
        if (!(accepted & WA_RGB))
            return picture;
        picture.type = WA_RGB;
    }
    switch (picture.type) {
    case WA_RGB:
        picture.image = decoded;
        picture.toColourRows = decoded.format() != QImage::Format_BGR888;
        break;
    case WA_1BIT:
        picture.image = decoded.convertToFormat(QImage::Format_Mono);
        picture.palette = picture.image.colorTable();
        picture.palette.resize(2, 0);
        break;
    default: // 8-bit index or grey
        picture.image = decoded;
        if (decoded.format() == QImage::Format_Indexed8 && !IsGreyRamp(decoded.colorTable())) {
            picture.palette = decoded.colorTable();
            picture.palette.resize(256, qRgba(0, 0, 0, 0));
        } else {
            picture.type = WA_GRAY;
        }
        break;
    }
    return picture;
}

void AnnouncePalette(CAbstractReadWA &sink, const QList<QRgb> &palette) {
    std::array<uint8_t, 1024> entries{};
    for (int i = 0; i < palette.size(); ++i) {
        entries[static_cast<size_t>(i * 4)] = static_cast<uint8_t>(qRed(palette[i]));
        entries[static_cast<size_t>(i * 4 + 1)] = static_cast<uint8_t>(qGreen(palette[i]));
        entries[static_cast<size_t>(i * 4 + 2)] = static_cast<uint8_t>(qBlue(palette[i]));
    }
    sink.SetPalette(0, 0, entries.data(), static_cast<int>(palette.size()));
}

// 1 when delivered, 0 when stopped, -1 when imgxio should read the file.
int ReadPlain(CAbstractReadWA &sink, const QString &path, int accepted, CProgress *progress) {
    QImageReader reader(path);
    lacewyn::input::PrepareReader(reader);
    if (lacewyn::input::LeftToImgxio(reader))
        return -1;
    PlainPicture picture = DecodePlain(reader, accepted);
    if (picture.image.isNull())
        return -1;
    const QImage &image = picture.image;
    if (progress)
        progress->Begin();
    if (!picture.palette.isEmpty())
        AnnouncePalette(sink, picture.palette);
    sink.Reserved1(0);
    sink.Reserved2(0, 0);
    const int width = image.width(), height = image.height();
    sink.SetSize(0, 0, width, height);
    sink.SetFormat(0, 0, picture.type);
    sink.SetResolution(0, 0, static_cast<int>(image.dotsPerMeterX() * 0.0254),
                       static_cast<int>(image.dotsPerMeterY() * 0.0254));
    QImage band;
    int bandFirst = 0;
    for (int r = 0; r < height; ++r) {
        if (progress && progress->Step(r, height) == 0)
            return 0;
        const int y = height - 1 - r;
        const uint8_t *row = image.constScanLine(y);
        if (picture.toColourRows) {
            if (band.isNull() || y < bandFirst) {
                bandFirst = std::max(0, y - kBandRows + 1);
                band = ColourBand(image, bandFirst, y - bandFirst + 1);
            }
            row = band.constScanLine(y - bandFirst);
        }
        if (!row || sink.PutRow(0, 0, r, row) != 0)
            return 0;
    }
    if (progress)
        progress->End();
    return 1;
}

} // namespace

bool IsGdiplusImageFile(const QString &path) {
    QImageReader reader(path);
    lacewyn::input::PrepareReader(reader);
    if (lacewyn::input::LeftToImgxio(reader))
        return false;
    QImage decoded;
    return PlainFormatType(lacewyn::input::ProbeFormat(reader, decoded)).has_value();
}

int ReadImageFile(CAbstractReadWA *sink, QWidget *window, const QString &path, int accepted,
                  CProgress *progress, char **passThrough, int passThroughValue) {
    platform::WaitCursor waitCursor;
    if (!sink || CheckFileDrive(path) == 2)
        return 0;
    // A cut-off JPEG is refused here with the message imgxio gives for a short file, naming the
    // file (imgxio's JPEG converter refuses it too, but names none). A file ending in the end
    // marker is not walked: its cut, if any, is left to that converter.
    if (!lacewyn::input::JpegFileEndsWithEndMarker(path) && !lacewyn::input::JpegFileComplete(path)) {
        ReportConverterError(window, kConvEndOfFile, path.toUtf8().constData(), nullptr);
        return 0;
    }
    if (const int codec = ReadImageFileWithCodec(sink, path, accepted, progress))
        return codec;
    const int plain = ReadPlain(*sink, path, accepted, progress);
    if (plain >= 0)
        return plain;
    const std::wstring name = path.toStdWString();
    return ImExp_ReadFileW(sink, window, name.c_str(), accepted, progress, passThrough, passThroughValue);
}
