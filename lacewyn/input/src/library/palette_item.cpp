#include <lacewyn/input/library/palette_item.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/errors.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/thumbnails/thumbnails.h>
#include <platform/archive/archive.h>

#include <cstring>
#include <utility>

namespace lacewyn {

namespace {

constexpr uint16_t kDibBitCount = 24;

template <typename T> void PutLittle(uint8_t *at, T value) {
    std::memcpy(at, &value, sizeof(T));
}

template <typename T> T GetLittle(const uint8_t *at) {
    T value{};
    std::memcpy(&value, at, sizeof(T));
    return value;
}

void WriteDibHeader(std::vector<uint8_t> &dib, int width, int height) {
    uint8_t *header = dib.data();
    PutLittle<uint32_t>(header, kDibHeaderBytes);
    PutLittle<int32_t>(header + 4, width);
    PutLittle<int32_t>(header + 8, height);
    PutLittle<uint16_t>(header + 12, 1);
    PutLittle<uint16_t>(header + 14, kDibBitCount);
    PutLittle<uint32_t>(header + 16, 0);
    PutLittle<uint32_t>(header + 20, static_cast<uint32_t>(ThumbnailStride(width) * height));
}

// The stored header must describe rows that fit the buffer, or drawing would read past it.
void CheckDibHeader(const std::vector<uint8_t> &dib) {
    const uint8_t *header = dib.data();
    const int32_t width = GetLittle<int32_t>(header + 4), height = GetLittle<int32_t>(header + 8);
    if (GetLittle<uint32_t>(header) != kDibHeaderBytes || GetLittle<uint16_t>(header + 12) != 1 ||
        GetLittle<uint16_t>(header + 14) != kDibBitCount || GetLittle<uint32_t>(header + 16) != 0)
        Archive::Fail(ArchiveException::BadFormat, "thumbnail is not an uncompressed 24-bit picture");
    if (width < 1 || width > kLibraryThumbWidth || height < 1 || height > kLibraryThumbHeight)
        Archive::Fail(ArchiveException::BadFormat, "thumbnail size outside the box");
}

} // namespace

QString CPaletteItem::LabelText() const {
    if (!HasDib())
        return {};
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
    dib.assign(kLibraryDibBytes, 0);
    RECT box = size;
    SIZE projectSize{};
    DrawProjectFileThumbnailWithSize(file, box, std::span(dib).subspan(kDibHeaderBytes), projectSize,
                                     &LoadDetachedProject);
    WriteDibHeader(dib, box.right - box.left, box.bottom - box.top);
    size = RECT{0, 0, projectSize.cx, projectSize.cy};
}

RECT FitBlackworkBox(int width, int height) {
    if (width <= 0 || height <= 0)
        throw InvalidArgument("blackwork chart has no area");
    RECT box{0, 0, kLibraryThumbWidth, kLibraryThumbHeight};
    const int64_t w = width, h = height;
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
    const auto mapX = [&](int x) { return static_cast<int>(boxWidth * x / width + box.left); };
    const auto mapY = [&](int y) { return static_cast<int>(boxHeight * y / height + box.top); };
    backStitches.RemoveAll();
    for (const auto &stitch : std::as_const(doc->m_backStitches))
        backStitches.Append(std::make_unique<CBackStitch>(mapX(stitch->x1), mapY(stitch->y1),
                                                          mapX(stitch->x2), mapY(stitch->y2), -1,
                                                          stitch->thickness, nullptr));
    dib.clear();
    size = RECT{0, 0, width, height};
}

void CPaletteItem::Serialize(Archive &archive) {
    if (archive.IsStoring()) {
        archive.WriteString(path);
        archive.WriteInt32(HasDib() ? 1 : 0);
        if (HasDib()) {
            for (int32_t value : {size.left, size.top, size.right, size.bottom})
                archive.WriteInt32(value);
            archive.WriteUInt32(static_cast<uint32_t>(dib.size()));
            archive.WriteBytes(dib);
        }
        backStitches.Serialize(archive);
        return;
    }
    path = archive.ReadString();
    const int32_t hasPicture = archive.ReadInt32();
    if (hasPicture != 0 && hasPicture != 1)
        Archive::Fail(ArchiveException::BadFormat, "bad picture flag in thumbnail");
    dib.clear();
    if (hasPicture == 1) {
        size.left = archive.ReadInt32();
        size.top = archive.ReadInt32();
        size.right = archive.ReadInt32();
        size.bottom = archive.ReadInt32();
        if (archive.ReadUInt32() != kLibraryDibBytes)
            Archive::Fail(ArchiveException::BadFormat, "thumbnail of the wrong length");
        archive.Require(kLibraryDibBytes);
        std::vector<uint8_t> read(kLibraryDibBytes);
        archive.ReadBytes(read);
        CheckDibHeader(read);
        dib = std::move(read);
    }
    backStitches.Serialize(archive);
}

std::unique_ptr<CPaletteItem> MakePaletteItem(const std::string &className) {
    if (className == CPaletteItem::kClassName)
        return std::make_unique<CPaletteItem>();
    if (className == CPaletteItemBS::kClassName)
        return std::make_unique<CPaletteItemBS>();
    return nullptr;
}

} // namespace lacewyn
