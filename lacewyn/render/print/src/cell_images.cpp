/*
 * Turns the document's 16 x 16 palette bitmaps into QImages and caches them at two levels. For
 * looks in its own table by a number made from the cell, and on a miss fetches the bitmap and asks
 * SharedCellImage, which matches by content across the process.
 */
#include "cell_images.h"

#include "cell_reader.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>

namespace lacewyn::print {

QImage ImageFromCellBitmap(const uint8_t *headerAndPalette, const uint8_t *pixels) {
    constexpr int kSide = 16;
    const uint8_t *palette = headerAndPalette + 40;
    QImage image(kSide, kSide, QImage::Format_RGB32);
    for (int y = 0; y < kSide; ++y) {
        // Rows are stored bottom-up: y = 0 reads row 15, at byte 240. Sixteen bytes per row need
        // no padding.
        const uint8_t *row = pixels + (kSide - 1 - y) * kSide;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < kSide; ++x) {
            const uint8_t *entry = palette + 4 * row[x];
            out[x] = qRgb(entry[2], entry[1], entry[0]);
        }
    }
    return image;
}

namespace {

// Pictures of equal content are one QImage for the whole process, so that every page of a job,
// and every job, hands the printer the same image and a PDF stores it once.
const QImage &SharedCellImage(const uint8_t *headerAndPalette, const uint8_t *pixels) {
    constexpr qsizetype kPaletteBytes = 1024, kPixelBytes = 256, kMaxShared = 4096;
    static QHash<QByteArray, QImage> shared;
    // The header is left out of the key because the conversion does not use it.
    QByteArray key(reinterpret_cast<const char *>(headerAndPalette + 40), kPaletteBytes);
    key.append(reinterpret_cast<const char *>(pixels), kPixelBytes);
    if (auto found = shared.constFind(key); found != shared.constEnd())
        return *found;
    // Clearing does not harm images already handed out: QImage copies share their pixels and keep
    // them alive.
    if (shared.size() >= kMaxShared)
        shared.clear();
    return *shared.insert(key, ImageFromCellBitmap(headerAndPalette, pixels));
}

} // namespace

// The pointer leads into images_, so use it before the next call, which may insert and move the
// entries.
const QImage *CellImages::For(const GridCell &c) {
    constexpr uint64_t kCanvasKey = ~uint64_t{0};
    const int kind = c.cell.Kind();
    const bool split = kind >= 15;
    uint64_t key = kCanvasKey;
    if (!c.cell.IsEmpty()) {
        // Floss 5 of kind 2 gives 0x205. The quarter flosses follow from bit 16, for split kinds
        // alone, so whatever second holds for other kinds cannot make duplicates.
        key = c.cell.floss | uint64_t(kind) << 8;
        if (split)
            key |= uint64_t(c.second[0]) << 16 | uint64_t(c.second[1]) << 24 | uint64_t(c.second[2]) << 32;
    }
    if (auto found = images_.constFind(key); found != images_.constEnd())
        return &*found;
    if (key == kCanvasKey) {
        const uint8_t *canvas = doc_.GetCanvasBitmap(true);
        return &*images_.insert(key, SharedCellImage(canvas, canvas + 40 + 1024));
    }
    // Checked before the document is asked for a bitmap. Unused quarters count as floss 0.
    const int flossCount = doc_.Params().FlossCount();
    const int flosses[4] = {c.cell.floss, split ? c.second[0] : 0, split ? c.second[1] : 0,
                            split ? c.second[2] : 0};
    for (const int floss : flosses)
        if (floss >= flossCount)
            return nullptr; // a damaged project's floss: the cell stays blank
    const uint8_t *bitmap =
        split ? doc_.GetCellBitmap(flosses[0], true, kind, flosses[1], flosses[2], flosses[3])
              : doc_.GetCellBitmap(flosses[0], true, kind, 0, 0, 0);
    return &*images_.insert(key, SharedCellImage(bitmap, doc_.GetStitchMask(kind, true)));
}

} // namespace lacewyn::print
