#pragma once
// What the chart renderers share: the visible cell range, reading cells with their quarter
// flosses, the symbol fonts and texts, and stamped text.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/chart_paint.h>
#include <platform/gdi/gdi_surface.h>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QString>

#include <limits>
#include <list>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

namespace lacewyn::chart {

inline const QColor kGridGrey(192, 192, 192);
inline const QColor kDiagonalGrey(92, 92, 92);

// One-pixel pens; cosmetic ones take the painter's fast paths.
inline QPen ThinPen(const QColor &colour, Qt::PenStyle style = Qt::SolidLine) {
    QPen pen(colour, 1, style);
    pen.setCosmetic(true);
    return pen;
}
// The light grey pen of outlines and marks, made once.
inline const QPen &GridPen() {
    static const QPen pen = ThinPen(kGridGrey);
    return pen;
}

// Cells x0 <= column < x1, y0 <= row < y1 (rows from the bottom); (left, top) is the canvas
// corner of column x0 and row y1 - 1.
struct VisibleRange {
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    int left = 0, top = 0;
    int cw = 1, ch = 1;
    bool Empty() const { return x0 >= x1 || y0 >= y1; }
    QRect CanvasRect() const { return QRect(left, top, (x1 - x0) * cw, (y1 - y0) * ch); }
};
VisibleRange ComputeVisibleRange(const ViewGeometry &view, const QRect &clip, int columns, int rows);

// One cell with the flosses of its quarters. A floss index beyond the floss list (a damaged
// file or a stale layer) makes the cell read as empty.
struct CellInfo {
    bool empty = true;
    int kind = 0;
    int kindByte = 1;
    int flosses[4] = {0, 0, 0, 0};
    int quarters[4] = {0, 0, 0, 0};
    // Drawn by its quarters: kind 3 and above, stitched, not a full-cell special kind.
    bool IsPartCell() const { return kindByte > 5 && !empty && kind != 17 && !(kind >= 20 && kind <= 24); }
};

class CellReader {
public:
    explicit CellReader(const CLacewyn40Doc &doc);
    bool Valid() const { return first_ != nullptr; }
    int Columns() const;
    int Rows() const;
    void SetRow(int row);
    CellInfo Cell(int column) const;

private:
    const KvWA2000::WA *first_ = nullptr;
    const KvWA2000::WA *second_ = nullptr;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> firstAccess_;
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> secondAccess_;
    const uint8_t *firstRow_ = nullptr;
    const uint8_t *secondRow_ = nullptr;
    int flossCount_ = 0;
};

// Visits the range's cells row by row from the top, each with its canvas rectangle.
template <typename Visit>
void ForEachVisibleCell(CellReader &reader, const VisibleRange &range, Visit visit) {
    for (int k = 0, row = range.y1 - 1; row >= range.y0; ++k, --row) {
        reader.SetRow(row);
        const int top = range.top + k * range.ch;
        for (int column = range.x0; column < range.x1; ++column) {
            const int left = range.left + (column - range.x0) * range.cw;
            visit(reader.Cell(column), EdgeRect{left, top, left + range.cw, top + range.ch});
        }
    }
}

// Stamps the range's cells band by band from the top: stampOf(cell) gives each cell's stamp,
// which must stay valid while its band is written.
template <typename StampOf>
void StampVisibleCells(CellReader &reader, const VisibleRange &range, platform::GdiSurface &surface,
                       StampOf stampOf) {
    std::vector<const platform::GdiStamp *> band(static_cast<size_t>(std::max(0, range.x1 - range.x0)));
    for (int k = 0, row = range.y1 - 1; row >= range.y0; ++k, --row) {
        reader.SetRow(row);
        const int top = range.top + k * range.ch;
        for (int column = range.x0; column < range.x1; ++column)
            band[static_cast<size_t>(column - range.x0)] = &stampOf(reader.Cell(column));
        // A band's last line, the grid line under it, is the next band's first.
        surface.StampRow(range.left, top, range.cw, band,
                         row > range.y0 ? range.ch : std::numeric_limits<int>::max());
    }
}

// Stamps by key; node-based, so a stamp stays where it is while others are added.
using StampsByKey = std::unordered_map<quint64, platform::GdiStamp>;

struct CellFonts {
    QFont cell;
    QFont small;
};
// The cell font and the font for quarters, sized for the zoomed cell on the painter's device.
CellFonts MakeCellFonts(int cw, int ch, const QPaintDevice &device);
// The font French knots get when none is given.
QFont MakeKnotFont(int cw, int ch, const QPaintDevice &device);
QString SymbolText(const CFlossColor &floss);
QString FlossSymbolText(const CLacewyn40Doc &doc, int floss);

// What cell and glyph images made from a document depend on besides their sizes: its chart
// generation, its cell bitmaps' generation, the flosses' colours and symbols and the symbol
// settings. Images made under one stamp are kept across paints.
uint64_t ChartCacheStamp(const CLacewyn40Doc &doc);

// The values last made for a few keys, kept across paints (the GUI thread's paints only).
template <typename Key, typename Value> class KeptByKey {
public:
    std::shared_ptr<Value> Get(const Key &key) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->first == key) {
                entries_.splice(entries_.begin(), entries_, it);
                return it->second;
            }
        entries_.emplace_front(key, std::make_shared<Value>());
        if (entries_.size() > kKept)
            entries_.pop_back();
        return entries_.front().second;
    }

private:
    static constexpr size_t kKept = 8;
    std::list<std::pair<Key, std::shared_ptr<Value>>> entries_;
};

// The symbol images per floss, drawn centred in a rectangle: opaque ones black on white,
// transparent ones black or white by the floss's brightness.
class TextStamps {
public:
    TextStamps(const CLacewyn40Doc &doc, const QFont &font, bool opaque);
    void Draw(platform::GdiSurface &surface, const EdgeRect &rect, int floss);

private:
    struct Images {
        std::array<platform::GdiStamp, kMaxFlosses> stamps;
        std::array<bool, kMaxFlosses> made{};
    };
    const platform::GdiStamp &Make(int floss);

    const CLacewyn40Doc &doc_;
    QFont font_;
    bool opaque_;
    std::shared_ptr<Images> kept_;
};

// Whole cells drawn once per look and stamped. Every cell of the symbol chart and the colour
// blocks covers its rectangle, outline included, so its image stands for its drawing wherever
// it falls; that holds on a raster target painted straight (GdiSurface::direct), and for cells
// small enough to keep, so elsewhere Enabled() is false and cells are drawn one by one.
class CellImages {
public:
    CellImages(const CLacewyn40Doc &doc, int mode, const VisibleRange &range, const CellFonts &fonts,
               const platform::GdiSurface &target);
    bool Enabled() const { return images_ != nullptr; }
    // The cell's image; draw(painter, surface, rect) draws the cell in rect at the origin.
    template <typename DrawCell> const platform::GdiStamp &Get(const CellInfo &cell, DrawCell &&draw) {
        const quint64 key = Key(cell);
        auto found = images_->find(key);
        if (found == images_->end()) {
            QImage image(cw_ + 1, ch_ + 1, QImage::Format_RGB32);
            {
                QPainter painter(&image);
                platform::GdiSurface surface(painter);
                draw(painter, surface, EdgeRect{0, 0, cw_, ch_});
            }
            found = images_->emplace(key, platform::GdiStamp(std::move(image))).first;
        }
        return found->second;
    }

private:
    static quint64 Key(const CellInfo &cell);

    int cw_ = 1, ch_ = 1;
    std::shared_ptr<StampsByKey> images_;
};

// Black or white, whichever reads on the floss colour.
QRgb TextColourOn(const CFlossColor &floss);
QColor FlossQColor(const CFlossColor &floss);

} // namespace lacewyn::chart
