/*
 * Makes, stores and shows browser thumbnails, each held as one buffer of a 40-byte header and
 * bottom-up 24-bit rows. The constructor reads a picture through the read pipeline and samples one
 * source pixel for each thumbnail pixel. Serialize moves the same buffer to and from an archive,
 * and Thumbnail turns it the right way up as a Qt image. An empty buffer means there is no
 * thumbnail.
 */
#include "palette_item.h"

#include "read_pipeline.h"
#include "read_wa.h"

#include <imgxio/imgxio.h>

#include <platform/archive/archive.h>

#include <QImage>

#include <algorithm>
#include <cstring>

namespace imgxio {

namespace {

constexpr size_t kThumbHeaderSize = 40;
constexpr int32_t kThumbPixelsPerMetre = 2835;

uint32_t Little32(const uint8_t *at) {
    // The top byte is widened to unsigned first, since 128 or more shifted by 24 does not fit an
    // int.
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<uint32_t>(at[3]) << 24);
}

bool HeaderDescribes(const uint8_t *header, int width, int height) {
    // The height must be stored as a positive number, which means bottom-up rows, as Thumbnail
    // expects; one plane, 24 bits and no compression must match too.
    return Little32(header) == kThumbHeaderSize && Little32(header + 4) == static_cast<uint32_t>(width) &&
           Little32(header + 8) == static_cast<uint32_t>(height) && header[12] == 1 && header[13] == 0 &&
           header[14] == 24 && header[15] == 0 && Little32(header + 16) == 0;
}

} // namespace

void FitThumbnail(int w, int h, int &thumbWidth, int &thumbHeight) {
    const int64_t w64 = w, h64 = h;
    // Cross-multiplied in 64 bits, so no ratio is rounded: 1000 x 500 gives 60000 < 90000, hence
    // 120 wide and 60 high.
    if (h64 * ThumbMaxWidth < w64 * ThumbMaxHeight) {
        thumbWidth = ThumbMaxWidth;
        thumbHeight = static_cast<int>(std::max<int64_t>(1, h64 * ThumbMaxWidth / w64));
    } else {
        thumbHeight = ThumbMaxHeight;
        thumbWidth = static_cast<int>(std::max<int64_t>(1, w64 * ThumbMaxHeight / h64));
    }
}

CPaletteItem::CPaletteItem(const std::string &path) {
    CReadWA sink;
    int thumbWidth = 0, thumbHeight = 0;
    // The reader may give a picture reduced towards the thumbnail, which is then shrunk as a
    // whole one would be.
    const SmallestNeeded thumbnailSize = [&](int w, int h) {
        // Gets the size before any reduction, so the proportions are those of the file, and keeps
        // the result for the code after the read.
        FitThumbnail(w, h, thumbWidth, thumbHeight);
        return PictureSize{thumbWidth, thumbHeight};
    };
    if (!ReadFileReduced(&sink, path, kImExp24Bit, thumbnailSize) || !sink.HasPicture())
        return;
    const int w = sink.Width(), h = sink.Height();
    width_ = thumbWidth;
    height_ = thumbHeight;
    const size_t stride = DibStride(width_);
    dib_.assign(kThumbHeaderSize + stride * static_cast<size_t>(height_), 0);
    WriteDibHeader(dib_.data(), width_, height_, static_cast<uint32_t>(stride * height_),
                   kThumbPixelsPerMetre);
    for (int i = 0; i < height_; ++i) {
        // i stays below height_, so the source row stays below h: with h = 300 and height_ = 60,
        // row 59 comes from row 295.
        const uint8_t *from = sink.Row(static_cast<int>(static_cast<int64_t>(i) * h / height_));
        uint8_t *to = dib_.data() + kThumbHeaderSize + static_cast<size_t>(i) * stride;
        for (int j = 0; j < width_; ++j)
            std::memcpy(to + 3 * j, from + 3 * (static_cast<int64_t>(j) * w / width_), 3);
    }
    sink.FreeDib();
}

void CPaletteItem::Serialize(lacewyn::Archive &archive) {
    if (archive.IsStoring()) {
        archive.WriteUInt32(static_cast<uint32_t>(fileTime));
        archive.WriteUInt32(static_cast<uint32_t>(fileTime >> 32));
        archive.WriteInt32(width_);
        archive.WriteInt32(height_);
        // Without a size the record ends after the four numbers; loading stops at the same place.
        if (width_ != 0 && height_ != 0)
            archive.WriteBytes(dib_);
        return;
    }
    const uint64_t low = archive.ReadUInt32();
    fileTime = low | (static_cast<uint64_t>(archive.ReadUInt32()) << 32);
    const int32_t width = archive.ReadInt32(), height = archive.ReadInt32();
    // Checked before a buffer is sized from these numbers, so a damaged archive cannot ask for a
    // huge one.
    if (width < 0 || width > ThumbMaxWidth || height < 0 || height > ThumbMaxHeight)
        lacewyn::Archive::Fail(lacewyn::ArchiveException::BadFormat, "thumbnail size out of range");
    width_ = width;
    height_ = height;
    dib_.clear();
    if (width == 0 || height == 0)
        return;
    const size_t bytes = kThumbHeaderSize + DibStride(width) * static_cast<size_t>(height);
    archive.Require(bytes);
    dib_.resize(bytes);
    archive.ReadBytes(dib_);
    if (!HeaderDescribes(dib_.data(), width, height))
        lacewyn::Archive::Fail(lacewyn::ArchiveException::BadFormat, "thumbnail header does not match");
}

QImage CPaletteItem::Thumbnail() const {
    if (dib_.empty())
        return {};
    QImage image(width_, height_, QImage::Format_RGB888);
    const size_t stride = DibStride(width_);
    for (int y = 0; y < height_; ++y) {
        const uint8_t *row = dib_.data() + kThumbHeaderSize + static_cast<size_t>(height_ - 1 - y) * stride;
        uint8_t *out = image.scanLine(y);
        for (int x = 0; x < width_; ++x) {
            // The DIB keeps blue, green, red; the image wants red first.
            out[3 * x] = row[3 * x + 2];
            out[3 * x + 1] = row[3 * x + 1];
            out[3 * x + 2] = row[3 * x];
        }
    }
    return image;
}

} // namespace imgxio
