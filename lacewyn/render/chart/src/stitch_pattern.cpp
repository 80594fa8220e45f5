/*
 * Draws the chart as stitches by stamping a small image for each combination of kind and flosses.
 * PatternCells builds an image on first use from the document's 8-bit bitmaps, taking colours from
 * a palette and shapes from a pixel mask, and keeps it for later paints. The source is either the
 * 16 x 16 original or the document's copy scaled to the cell, decided once per paint. Selection,
 * back stitches and knots go on top.
 */
#include "chart_cells.h"

#include <lacewyn/document/model/stitch_cell.h>
#include <platform/gdi/gdi_surface.h>

#include <QPainter>

#include <cstring>
#include <tuple>

namespace lacewyn {

using namespace chart;

namespace {

constexpr int kSide = 16;
constexpr int kHeaderBytes = 40;
constexpr int kCanvasPixelsOffset = kHeaderBytes + 256 * 4;

// Copying the bytes avoids a misaligned read. In a bitmap header the width is at offset 4 and the
// height at offset 8.
int32_t HeaderValue(const uint8_t *header, size_t offset) {
    int32_t v = 0;
    std::memcpy(&v, header + offset, 4);
    return v;
}

// An 8-bit image, rows bottom-up, turned into a top-down RGB32 cell of w x h: copied when it
// already has that size, else sampled at source = destination x 16 / size.
QImage CellImage(const uint8_t *header, const uint8_t *pixels, int sourceW, int sourceH, int w, int h) {
    QRgb palette[256];
    const uint8_t *table = header + kHeaderBytes;
    // Palette entries are stored blue, green, red, then an unused byte.
    for (int i = 0; i < 256; ++i)
        palette[i] = qRgb(table[4 * i + 2], table[4 * i + 1], table[4 * i]);
    // Bitmap rows are padded to 4 bytes: a width of 16 stays 16, one of 17 takes 20.
    const int stride = (sourceW + 3) / 4 * 4;
    QImage image(w, h, QImage::Format_RGB32);
    for (int j = 0; j < h; ++j) {
        const int dibRow = h - 1 - j;
        // At h = 32 and sourceH = 16 the top line has dibRow 31 and reads source row 15, the last
        // stored.
        const uint8_t *source = pixels + static_cast<size_t>(dibRow * sourceH / h) * stride;
        auto *out = reinterpret_cast<QRgb *>(image.scanLine(j));
        for (int c = 0; c < w; ++c)
            out[c] = palette[source[c * sourceW / w]];
    }
    return image;
}

// Cell images per kind and quarter flosses, kept across paints of the same cell size while
// the document's cache stamp stays.
class PatternCells {
public:
    PatternCells(CLacewyn40Doc &doc, int cw, int ch, bool unscaled) : doc_(doc), cw_(cw), ch_(ch) {
        // Below 1:1 the document's copies scaled to the cell are used when they fit it.
        scaled_ = !unscaled && HeaderValue(doc.GetCanvasBitmap(false), 4) == cw &&
                  HeaderValue(doc.GetCanvasBitmap(false), 8) == ch;
        static KeptByKey<std::tuple<uint64_t, int, int, bool>, StampsByKey> kept;
        // scaled_ must be settled first, as it is part of the key: images from the two sources
        // differ even at one cell size. The shared pointer keeps this set alive if later paints
        // push it out.
        images_ = kept.Get({ChartCacheStamp(doc), cw, ch, scaled_});
    }

    const platform::GdiStamp &Image(const CellInfo &cell) {
        // Kind and flosses take 8 bits each, so they must stay below 256 to keep keys distinct.
        // Kind 3 with flosses 1, 2, 0, 0 gives 0x020103; the top 24 bits stay clear, so no
        // stitched cell meets the all-ones key of empty ones.
        const quint64 key = cell.empty ? ~quint64{0}
                                       : quint64(cell.kind) | quint64(cell.flosses[0]) << 8 |
                                             quint64(cell.flosses[1]) << 16 | quint64(cell.flosses[2]) << 24 |
                                             quint64(cell.flosses[3]) << 32;
        auto found = images_->find(key);
        if (found == images_->end())
            found = images_->emplace(key, platform::GdiStamp(Make(cell))).first;
        return found->second;
    }

private:
    QImage Make(const CellInfo &cell) {
        const bool unscaled = !scaled_;
        const int w = scaled_ ? cw_ : kSide, h = scaled_ ? ch_ : kSide;
        if (cell.empty) {
            // The canvas bitmap holds header, palette and pixels in one block, whereas a stitch
            // takes its palette from one bitmap and its pixels from the kind's mask.
            const uint8_t *canvas = doc_.GetCanvasBitmap(unscaled);
            return CellImage(canvas, canvas + kCanvasPixelsOffset, w, h, cw_, ch_);
        }
        const bool split = cell.kind >= kFirstSplitKind;
        // Kinds before the first split kind use one floss, so the other three are passed as 0.
        const uint8_t *header =
            doc_.GetCellBitmap(cell.flosses[0], unscaled, cell.kind, split ? cell.flosses[1] : 0,
                               split ? cell.flosses[2] : 0, split ? cell.flosses[3] : 0);
        return CellImage(header, doc_.GetStitchMask(cell.kind, unscaled), w, h, cw_, ch_);
    }

    CLacewyn40Doc &doc_;
    int cw_, ch_;
    bool scaled_ = false;
    std::shared_ptr<StampsByKey> images_;
};

} // namespace

void DrawStitchPattern(const ChartPaint &paint) {
    CellReader reader(paint.doc);
    if (!reader.Valid())
        return;
    QPainter &painter = paint.painter;
    const VisibleRange range = ComputeVisibleRange(paint.view, paint.clip, reader.Columns(), reader.Rows());
    // Integer division, so this is true from 1:1 upwards: 1000/1000 gives 1, 1000/2000 gives 0.
    const bool unscaled = paint.view.numerator / std::max(1, paint.view.denominator) != 0;
    PatternCells cells(paint.doc, range.cw, range.ch, unscaled);
    platform::GdiSurface surface(painter);
    StampVisibleCells(reader, range, surface,
                      [&](const CellInfo &cell) -> const platform::GdiStamp & { return cells.Image(cell); });
    DrawSelectionOutline(paint, range.CanvasRect());
    DrawBackStitches(paint);
    DrawFrenchKnots(paint, DISPLAY_STITCHES, nullptr);
}

} // namespace lacewyn
