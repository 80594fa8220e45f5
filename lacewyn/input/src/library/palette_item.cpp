/*
 * Builds, stores and reloads the small previews of the project library. A plain item keeps a
 * 24-bit bitmap, header and pixels in one block of fixed length; the blackwork item keeps back
 * stitches scaled to the thumbnail box and no bitmap. Previews are made from a project file or
 * read from an archive, where MakePaletteItem chooses the class by its name. Bitmap bytes may be a
 * slice of the archive's own buffer, so loading need not copy them.
 */
#include <lacewyn/input/library/palette_item.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/errors.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/thumbnails/thumbnails.h>
#include <platform/archive/archive.h>

#include <QIODevice>

#include <cstring>
#include <stdexcept>
#include <utility>

namespace lacewyn {

// Keeps its own reference to the shared buffer, so the span stays valid as long as this object
// holds it. A slice therefore keeps the whole buffer in memory.
DibBytes::DibBytes(const QByteArray &whole, qsizetype offset, qsizetype size) : owner_(whole) {
    // Subtracting avoids the overflow that offset + size could give: 100 bytes at offset 90 leave
    // 10, so a size of 20 throws.
    if (offset < 0 || size < 0 || whole.size() - offset < size)
        throw std::out_of_range("picture bytes outside their buffer");
    bytes_ = std::span(reinterpret_cast<const uint8_t *>(owner_.constData()) + offset,
                       static_cast<std::size_t>(size));
}

namespace {

constexpr uint16_t kDibBitCount = 24;

// memcpy because the address need not be aligned, as with a slice from the middle of an archive.
// The bytes keep the host's order.
template <typename T> void PutLittle(uint8_t *at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

template <typename T> T GetLittle(const uint8_t *at) {
    T value{};
    std::memcpy(&value, at, sizeof(T));
    return value;
}

// Fills the BITMAPINFOHEADER fields up to the image size: one plane, no compression, rows of
// ThumbnailStride bytes. Later fields are not written and rely on the caller's zeroed buffer.
void WriteDibHeader(uint8_t *header, int width, int height) {
    PutLittle<uint32_t>(header, kDibHeaderBytes);
    PutLittle<int32_t>(header + 4, width);
    PutLittle<int32_t>(header + 8, height);
    PutLittle<uint16_t>(header + 12, 1);
    PutLittle<uint16_t>(header + 14, kDibBitCount);
    PutLittle<uint32_t>(header + 16, 0);
    PutLittle<uint32_t>(header + 20, static_cast<uint32_t>(ThumbnailStride(width) * height));
}

// The stored header must describe rows that fit the buffer, or drawing would read past it.
void CheckDibHeader(const uint8_t *header) {
    const int32_t width = GetLittle<int32_t>(header + 4), height = GetLittle<int32_t>(header + 8);
    if (GetLittle<uint32_t>(header) != kDibHeaderBytes || GetLittle<uint16_t>(header + 12) != 1 ||
        GetLittle<uint16_t>(header + 14) != kDibBitCount || GetLittle<uint32_t>(header + 16) != 0)
        Archive::Fail(ArchiveException::BadFormat, "thumbnail is not an uncompressed 24-bit picture");
    // The pixel area has a fixed length, so limiting both sides to the thumbnail box is what keeps
    // the rows within it.
    if (width < 1 || width > kLibraryThumbWidth || height < 1 || height > kLibraryThumbHeight)
        Archive::Fail(ArchiveException::BadFormat, "thumbnail size outside the box");
}

// The next kLibraryDibBytes of the archive, which the caller made sure are there: a slice of
// source when the archive reads it, else a copy.
DibBytes ReadDibBytes(Archive &archive, const QByteArray *source) {
    QIODevice &device = archive.Device();
    if (source) {
        const qint64 at = device.pos();
        // source must be the very bytes the device reads, since the device position is used as an
        // index into it. The seek moves past the picture so that the next read continues behind
        // it.
        if (at < 0 || source->size() - at < qint64{kLibraryDibBytes} || !device.seek(at + kLibraryDibBytes))
            Archive::Fail(ArchiveException::EndOfFile, "unexpected end of archive");
        return DibBytes(*source, at, kLibraryDibBytes);
    }
    QByteArray read(kLibraryDibBytes, Qt::Uninitialized);
    archive.ReadBytes(std::span(reinterpret_cast<uint8_t *>(read.data()), kLibraryDibBytes));
    return DibBytes(read, 0, kLibraryDibBytes);
}

} // namespace

QString CPaletteItem::LabelText() const {
    if (!HasDib())
        return {};
    // size holds the project's dimensions, not those of the bitmap, which DibSize reads from the
    // header.
    return QStringLiteral("%1x%2").arg(size.right - size.left).arg(size.bottom - size.top);
}

QSize CPaletteItem::DibSize() const {
    if (!HasDib())
        return {};
    return QSize(GetLittle<int32_t>(dib.data() + 4), GetLittle<int32_t>(dib.data() + 8));
}

void CPaletteItem::CreateThumbnail(const QString &file) {
    path = file;
    size = RECT{0, 0, kLibraryThumbWidth, kLibraryThumbHeight};
    // Zero-filled, so the tail past the fitted rows is the same in every cache.
    QByteArray buffer(kLibraryDibBytes, '\0');
    const std::span<uint8_t> bytes(reinterpret_cast<uint8_t *>(buffer.data()), kLibraryDibBytes);
    RECT box = size;
    SIZE projectSize{};
    DrawProjectFileThumbnailWithSize(file, box, bytes.subspan(kDibHeaderBytes), projectSize,
                                     &LoadDetachedProject);
    // Must follow the drawing, as the header takes its width and height from box after that call.
    WriteDibHeader(bytes.data(), box.right - box.left, box.bottom - box.top);
    dib = DibBytes(buffer, 0, kLibraryDibBytes);
    // Until here size held the thumbnail box; from now on it is the project size shown in the
    // label.
    size = RECT{0, 0, projectSize.cx, projectSize.cy};
}

// Fits the chart into the thumbnail box with its proportions kept and centres it on the shorter
// side. In a box of 120 by 90, a chart of 200 by 100 would get the height 100 * 120 / 200 = 60 and
// the top (90 - 60) / 2 = 15.
RECT FitBlackworkBox(int width, int height) {
    if (width <= 0 || height <= 0)
        throw InvalidArgument("blackwork chart has no area");
    RECT box{0, 0, kLibraryThumbWidth, kLibraryThumbHeight};
    const int64_t w = width, h = height;
    // Compares the proportions by cross-multiplying in 64 bits, which avoids both rounding and
    // overflow.
    if (h * kLibraryThumbWidth < w * kLibraryThumbHeight) {
        const int fitted = static_cast<int>(h * kLibraryThumbWidth / w);
        box.top = (kLibraryThumbHeight - fitted) / 2;
        box.bottom = box.top + fitted;
    } else {
        const int fitted = static_cast<int>(w * kLibraryThumbHeight / h);
        box.left = (kLibraryThumbWidth - fitted) / 2;
        box.right = box.left + fitted;
    }
    return box;
}

void CPaletteItemBS::CreateThumbnail(const QString &file) {
    path = file;
    const std::unique_ptr<CLacewyn40Doc> doc = LoadDetachedProjectFile(file);
    const KvWA2000::WA *chart = doc->StitchImage();
    if (!chart)
        throw InvalidArgument("blackwork project has no chart");
    const int width = chart->GetW(), height = chart->GetH();
    const RECT box = FitBlackworkBox(width, height);
    const int64_t boxWidth = box.right - box.left, boxHeight = box.bottom - box.top;
    // Multiplies before dividing to keep precision: x 0 maps to box.left and x equal to width to
    // box.right.
    const auto mapX = [&](int x) { return static_cast<int>(boxWidth * x / width + box.left); };
    const auto mapY = [&](int y) { return static_cast<int>(boxHeight * y / height + box.top); };
    // Comes after the checks that can throw, so a failed load keeps the old stitches and a
    // repeated call does not add to them.
    backStitches.RemoveAll();
    for (const auto &stitch : std::as_const(doc->m_backStitches))
        backStitches.Append(std::make_unique<CBackStitch>(mapX(stitch->x1), mapY(stitch->y1),
                                                          mapX(stitch->x2), mapY(stitch->y2), -1,
                                                          stitch->thickness, nullptr));
    dib = {};
    size = RECT{0, 0, width, height};
}

// Both directions must use the same order: path, picture flag, then size, length and bytes if
// there is a picture, and the stitches last. Without a picture size is not stored, and loading
// leaves it unchanged. source matters only when loading.
void CPaletteItem::Serialize(Archive &archive, const QByteArray *source) {
    if (archive.IsStoring()) {
        archive.WriteString(path);
        archive.WriteInt32(HasDib() ? 1 : 0);
        if (HasDib()) {
            for (int32_t value : {size.left, size.top, size.right, size.bottom})
                archive.WriteInt32(value);
            archive.WriteUInt32(static_cast<uint32_t>(dib.size()));
            archive.WriteBytes(dib.Bytes());
        }
        backStitches.Serialize(archive);
        return;
    }
    path = archive.ReadString();
    const int32_t hasPicture = archive.ReadInt32();
    if (hasPicture != 0 && hasPicture != 1)
        Archive::Fail(ArchiveException::BadFormat, "bad picture flag in thumbnail");
    // Cleared first and set only once the header has passed its check, so a failed load leaves no
    // picture rather than a wrong one.
    dib = {};
    if (hasPicture == 1) {
        size.left = archive.ReadInt32();
        size.top = archive.ReadInt32();
        size.right = archive.ReadInt32();
        size.bottom = archive.ReadInt32();
        if (archive.ReadUInt32() != kLibraryDibBytes)
            Archive::Fail(ArchiveException::BadFormat, "thumbnail of the wrong length");
        // ReadDibBytes counts on this check, which comes before it allocates a buffer.
        archive.Require(kLibraryDibBytes);
        DibBytes read = ReadDibBytes(archive, source);
        CheckDibHeader(read.data());
        dib = std::move(read);
    }
    backStitches.Serialize(archive);
}

std::unique_ptr<CPaletteItem> MakePaletteItem(const std::string &className) {
    if (className == CPaletteItem::kClassName)
        return std::make_unique<CPaletteItem>();
    if (className == CPaletteItemBS::kClassName)
        return std::make_unique<CPaletteItemBS>();
    // An unknown class name gives null, which the caller has to handle.
    return nullptr;
}

} // namespace lacewyn
