/*
 * Connects callers to imgxio and Qt for picture files: it asks for a file and loads it, probes its
 * size, saves a work area as JPEG, and answers small questions about formats and metadata values.
 * The ImExp_ wrappers only forward. SaveJpegFile does the most work: it pulls rows from the
 * source, encodes them, adds an EXIF block if it can, and writes the result in one atomic step.
 * Failure is 0, false or -1 depending on the function.
 */
#include <lacewyn/input/picture_file_extras.h>

#include <imgxio/convert.h>
#include <lacewyn/input/exif/exif_writer.h>
#include <lacewyn/input/picture_files.h>
#include <platform/atomicfile/atomic_file.h>

#include <QFile>
#include <QFileInfo>
#include <QImageWriter>

#include <cstring>
#include <vector>

int OpenAndReadImageFile(CAbstractReadWA *sink, QWidget *window, QString &path, int accepted,
                         CProgress *progress, char **passThrough, int passThroughValue) {
    if (!AskOpenImageFile(path, window))
        return 0;
    return ReadImageFile(sink, window, path, accepted, progress, passThrough, passThroughValue);
}

// The three outputs are written only on success; on false they still hold whatever the caller put
// there.
bool GetImageFileInfo(int *width, int *height, int *bitsPerPixel, const QString &path, int image) {
    if (CheckFileDrive(path) == 2)
        return false;
    ConvImageInfo info{};
    const std::wstring name = path.toStdWString();
    if (!ImExp_GetFileInfoW(&info, name.c_str(), image))
        return false;
    *width = info.width;
    *height = info.height;
    *bitsPerPixel = info.bitsPerPixel;
    return true;
}

int SaveJpegFile(const CAbstractWriteWA *source, const QString &target, const QString &sourcePicture,
                 int keep, int quality) {
    int width = 0, height = 0, format = 0;
    if (!source)
        return 0;
    source->GetSize(0, 0, &width, &height);
    source->GetFormat(0, 0, &format);
    // Only format 16 is accepted, since the row loop below reads three bytes a pixel; 65535 is the
    // largest side a JPEG header can state.
    if (format != 16 || width <= 0 || height <= 0 || width > 65535 || height > 65535)
        return 0;
    // Source rows are padded to four bytes: at width 5 that is (120 + 31) / 32 * 4 = 16 bytes for
    // 15 bytes of colour.
    std::vector<std::uint8_t> bgr(((24 * std::size_t(width) + 31) / 32) * 4);
    QByteArray jpeg = EncodeJpegRows(width, height, quality, [&](int top, std::uint8_t *rgb) {
        // The encoder counts rows from the top, GetRow from the bottom: with height 100, top 0
        // fetches row 99.
        if (source->GetRow(0, 0, height - 1 - top, bgr.data()) != 0)
            return false;
        for (int x = 0; x < width; ++x) {
            rgb[3 * x] = bgr[3 * x + 2];
            rgb[3 * x + 1] = bgr[3 * x + 1];
            rgb[3 * x + 2] = bgr[3 * x];
        }
        return true;
    });
    if (jpeg.isEmpty())
        return 0;
    QByteArray block;
    // EXIF data is optional: if the block cannot be read or refreshed, the JPEG is still saved,
    // just without it.
    if (!sourcePicture.isEmpty() && ReadExifBlock(&block, sourcePicture) &&
        RefreshExifBlock(&block, source, keep))
        jpeg = SpliceExifBlock(jpeg, block);
    return platform::WriteFileAtomically(QFile::encodeName(target).toStdString(),
                                         std::string_view(jpeg.constData(), static_cast<size_t>(jpeg.size())))
               ? 1
               : 0;
}

bool HasListedExtension(const QString &path, const QString &extensionList) {
    QFile file(path);
    // The open is a readability test: a matching name is not enough when the file is missing or
    // cannot be read.
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QString extension = QFileInfo(path).suffix().toLower();
    if (extension.isEmpty())
        return false;
    // Items match with or without the dot and in any letter case: "jpg| .PNG" accepts photo.JPG
    // and photo.png.
    for (const QString &item : extensionList.toLower().split(u'|'))
        if (item.trimmed() == extension || item.trimmed() == u'.' + extension)
            return true;
    return false;
}

// Returns the position in Qt's list of writable MIME types, or -1. On -1 `classId` is left as it
// was; on a match it gets the first format name for that type, or an empty string.
int FindImageEncoder(const QString &mimeType, QString *classId) {
    const QList<QByteArray> types = QImageWriter::supportedMimeTypes();
    for (qsizetype i = 0; i < types.size(); ++i) {
        if (QString::fromLatin1(types[i]).compare(mimeType, Qt::CaseInsensitive) != 0)
            continue;
        const QList<QByteArray> formats = QImageWriter::imageFormatsForMimeType(types[i]);
        if (classId)
            *classId = formats.isEmpty() ? QString() : QString::fromLatin1(formats.front());
        return static_cast<int>(i);
    }
    return -1;
}

// Divides by the element width of the type, dropping a partial element: 7 bytes of type 3 count as
// 3.
std::uint32_t PropertyItemCount(std::uint16_t type, std::uint32_t byteLength) {
    switch (type) {
    case 3:
        return byteLength / 2;
    case 4:
    case 9:
        return byteLength / 4;
    case 5:
    case 10:
        return byteLength / 8;
    default:
        return byteLength;
    }
}

// Reads just the first element, in the machine's own byte order. Zero is also the answer for null
// data, too few bytes and types not handled here, so it does not prove that a zero was stored.
std::uint32_t PropertyItemValue(std::uint16_t type, const void *bytes, std::uint32_t byteLength) {
    const auto *data = static_cast<const std::uint8_t *>(bytes);
    if (!data)
        return 0;
    if ((type == 1 || type == 2) && byteLength >= 1)
        return data[0];
    if (type == 3 && byteLength >= 2) {
        std::uint16_t value;
        // Copied rather than cast, because the bytes need not be aligned for a wider read.
        std::memcpy(&value, data, 2);
        return value;
    }
    if ((type == 4 || type == 9) && byteLength >= 4) {
        std::uint32_t value;
        std::memcpy(&value, data, 4);
        return value;
    }
    return 0;
}

int FillReadFormatsInfo(wchar_t *buffer, unsigned size) {
    return ImExp_FillReadFormatsInfoW(buffer, size);
}

int FillSaveFormatsInfo(wchar_t *buffer, unsigned size) {
    return ImExp_FillSaveFormatsInfoW(buffer, size);
}

int FillSaveFormatsInfoEx(wchar_t *buffer, unsigned size, int format) {
    return ImExp_FillSaveFormatsInfoExW(buffer, size, format);
}

int WriteFileW(const CAbstractWriteWA *source, QWidget *owner, const wchar_t *fileName, int *resultSlot,
               CProgress *progress, char **passThrough, int passThroughValue) {
    return ImExp_WriteFileW(source, owner, fileName, resultSlot, progress, passThrough, passThroughValue);
}
