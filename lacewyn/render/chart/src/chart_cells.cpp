/*
 * Supplies what the chart renderers need per cell: the range of cells to draw, the decoded content
 * of each cell, the fonts, and cached images of symbols and whole cells. A renderer computes the
 * range, then has the reader select a row before asking for its cells. Text and cell images live
 * in function-local caches shared by all instances. Their keys contain a stamp hashed from the
 * chart's state, so a change to the chart, a colour or a symbol leads to fresh images rather than
 * stale ones.
 */
#include "chart_cells.h"

#include <lacewyn/appcontext.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <platform/gdi/gdi.h>
#include <platform/win32/cp1252.h>

#include <QFontMetrics>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <tuple>

namespace lacewyn::chart {

namespace {

constexpr char kDigitFace[] = "Arial";
constexpr char kSymbolFace[] = "VXStitch";

bool AsDigits() {
    return App().Options().symbolsAsDigits != 0;
}

// The cell font's size in tenths of a point before the digit or symbol factor.
int BaseTenths(int cw, int ch, const QPaintDevice &device) {
    // Half the shorter cell side, as a font size: 16 pixels at 96 dpi give 16 * 720 / 96 / 2 = 60
    // tenths, or 6 points. The lower bound of 1 prevents division by zero on a device that reports
    // no resolution.
    return std::min(cw, ch) * 720 / std::max(1, device.logicalDpiX()) / 2;
}

QFont FaceFont(int tenths, const QPaintDevice &device) {
    QFont font = platform::pointFont(QString::fromLatin1(AsDigits() ? kDigitFace : kSymbolFace),
                                     std::max(1, tenths), device);
    font.setStyleStrategy(QFont::NoAntialias);
    return font;
}

} // namespace

VisibleRange ComputeVisibleRange(const ViewGeometry &view, const QRect &clip, int columns, int rows) {
    VisibleRange range;
    range.cw = view.CellWidth();
    range.ch = view.CellHeight();
    // Left plus width is used because QRect::right() is one less, and the edges here are
    // exclusive.
    const EdgeRect client{clip.left(), clip.top(), clip.left() + clip.width(), clip.top() + clip.height()};
    const EdgeRect cells = view.ClientRectToCells(client).Normalized();
    // The range is half-open and one cell wider on each side, then cut to the chart. A clip beside
    // the chart leaves it empty, and left and top are then not computed.
    range.x0 = std::max(0, cells.left - 1);
    range.y0 = std::max(0, cells.top - 1);
    range.x1 = std::min(columns, cells.right + 1);
    range.y1 = std::min(rows, cells.bottom + 1);
    if (range.Empty())
        return range;
    // Converting the whole cells back gives their client rectangle; adding the scroll position
    // turns its upper left corner into canvas coordinates. Rows count from the bottom, so the
    // corners must be normalized first.
    const EdgeRect back = view.CellRectToClient({range.x0, range.y0, range.x1, range.y1}).Normalized();
    range.left = back.left + view.scroll.x();
    range.top = back.top + view.scroll.y();
    return range;
}

// Without a stitch image the reader stays empty and reports 0 columns and rows. A second plane of
// another size is ignored, because both planes are read with the same row and column.
CellReader::CellReader(const CLacewyn40Doc &doc) {
    if (!doc.StitchImage())
        return;
    first_ = doc.StitchImage();
    firstAccess_ = first_->GetReadAccess();
    if (doc.SecondPlane() && doc.SecondPlane()->GetW() == first_->GetW() &&
        doc.SecondPlane()->GetH() == first_->GetH()) {
        second_ = doc.SecondPlane();
        secondAccess_ = second_->GetReadAccess();
    }
    flossCount_ = doc.Params().FlossCount();
}

int CellReader::Columns() const {
    return first_ ? first_->GetW() : 0;
}

int CellReader::Rows() const {
    return first_ ? first_->GetH() : 0;
}

// Must run before Cell for each row, and only if there is a stitch image, since the row is read
// through its access object.
void CellReader::SetRow(int row) {
    firstRow_ = firstAccess_->GetReadRow(row);
    secondRow_ = second_ ? secondAccess_->GetReadRow(row) : nullptr;
}

CellInfo CellReader::Cell(int column) const {
    CellInfo cell;
    if (!firstRow_)
        return cell;
    // A cell takes three bytes: the first is its floss, and the second holds the kind above its
    // lowest bit, so 0x22 is kind 17.
    const uint8_t *p = firstRow_ + 3 * column;
    cell.kindByte = p[1];
    cell.kind = p[1] >> 1;
    cell.empty = (p[1] & kEmptyBit) != 0;
    const bool split = cell.kind >= kFirstSplitKind;
    const uint8_t *s = secondRow_ ? secondRow_ + 3 * column : nullptr;
    cell.flosses[0] = p[0];
    // Split kinds take the flosses of quarters 1 to 3 from the three bytes of the second plane, or
    // 0 without one. Other kinds repeat the first floss.
    for (int q = 1; q < 4; ++q)
        cell.flosses[q] = split ? (s ? s[q - 1] : 0) : p[0];
    GetStitchKindQuarters(cell.kind, cell.quarters);
    if (!cell.empty) {
        // A floss number beyond the palette makes the whole cell empty. Quarter 0 is always
        // checked, the others only where the kind uses them. The kind byte is updated too, so it
        // agrees with the flag.
        for (int q = 0; q < 4; ++q)
            if (cell.flosses[q] >= flossCount_ && (q == 0 || cell.quarters[q])) {
                cell.empty = true;
                cell.kindByte |= kEmptyBit;
            }
    }
    return cell;
}

CellFonts MakeCellFonts(int cw, int ch, const QPaintDevice &device) {
    int s = BaseTenths(cw, ch, device);
    if (!AsDigits())
        s = s * 3 / 2;
    // Symbols are half as large again as digits, and the small font is half the cell font: a base
    // of 60 gives 90 and 45 for symbols, 60 and 30 for digits.
    s = std::max(1, s);
    return {FaceFont(s, device), FaceFont(std::max(1, s / 2), device)};
}

QFont MakeKnotFont(int cw, int ch, const QPaintDevice &device) {
    int s = BaseTenths(cw, ch, device);
    if (!AsDigits())
        s = s * 3 / 2;
    return FaceFont(std::max(1, s / 2), device);
}

QString SymbolText(const CFlossColor &floss) {
    // Digits count from one, so symbol 0 is shown as 1.
    if (AsDigits())
        return QString::number(floss.symbol + 1);
    if (floss.symbol < 0 || floss.symbol > 255)
        return {};
    return QString(QChar(cp1252::ToUnicode(App().SymbolTable()[static_cast<size_t>(floss.symbol)])));
}

QString FlossSymbolText(const CLacewyn40Doc &doc, int floss) {
    if (floss < 0 || floss >= doc.Params().FlossCount())
        return {};
    return SymbolText(doc.Params().flosses[static_cast<size_t>(floss)]);
}

uint64_t ChartCacheStamp(const CLacewyn40Doc &doc) {
    // FNV-1a over the values; the generations make it differ between documents too.
    uint64_t h = 14695981039346656037ull;
    auto mix = [&h](uint64_t v) {
        for (int i = 0; i < 8; ++i, v >>= 8)
            h = (h ^ (v & 0xFF)) * 1099511628211ull;
    };
    mix(doc.GetChartGeneration());
    mix(doc.Params().Bitmaps().generation);
    mix(AsDigits());
    // Colour fills bits 0 to 23 and the symbol starts at bit 24, so neither can hide a change in
    // the other.
    for (const CFlossColor &f : doc.Params().flosses)
        mix(uint64_t(f.red) | uint64_t(f.green) << 8 | uint64_t(f.blue) << 16 |
            uint64_t(uint32_t(f.symbol)) << 24);
    for (const uint8_t c : App().SymbolTable())
        mix(c);
    return h;
}

TextStamps::TextStamps(const CLacewyn40Doc &doc, const QFont &font, bool opaque)
    : doc_(doc), font_(font), opaque_(opaque) {
    static KeptByKey<std::tuple<uint64_t, QString, bool>, Images> kept;
    // Opacity is part of the key because the same text is drawn black on white when opaque, and
    // otherwise in a contrasting colour on a transparent ground.
    kept_ = kept.Get({ChartCacheStamp(doc), font.key(), opaque});
}

const platform::GdiStamp &TextStamps::Make(int floss) {
    const QString text = FlossSymbolText(doc_, floss);
    const QRgb colour =
        opaque_ ? qRgb(0, 0, 0) : TextColourOn(doc_.Params().flosses[static_cast<size_t>(floss)]);
    platform::GdiStamp &stamp = kept_->stamps[static_cast<size_t>(floss)];
    // Set before the test for empty text, so a floss without a symbol is not prepared again at
    // every draw.
    kept_->made[static_cast<size_t>(floss)] = true;
    if (text.isEmpty())
        return stamp;
    const QFontMetrics metrics(font_);
    // At least one pixel each way, as a QImage with a zero side would be null.
    QImage image(std::max(1, metrics.horizontalAdvance(text)), std::max(1, metrics.height()),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(opaque_ ? Qt::white : Qt::transparent);
    {
        // The inner block ends the painter before the image is moved into the stamp.
        QPainter p(&image);
        p.setFont(font_);
        p.setPen(QColor::fromRgb(colour));
        p.drawText(0, metrics.ascent(), text);
    }
    stamp = platform::GdiStamp(std::move(image));
    return stamp;
}

void TextStamps::Draw(platform::GdiSurface &surface, const EdgeRect &rect, int floss) {
    if (floss < 0 || floss >= kMaxFlosses)
        return;
    const platform::GdiStamp &stamp =
        kept_->made[static_cast<size_t>(floss)] ? kept_->stamps[static_cast<size_t>(floss)] : Make(floss);
    const QImage &image = stamp.image();
    if (image.isNull())
        return;
    // Centres the text: an image 6 wide in a cell 16 wide starts 5 pixels in, and one 20 wide
    // starts 2 pixels before the cell.
    surface.Stamp(rect.left + (rect.right - rect.left - image.width()) / 2,
                  rect.top + (rect.bottom - rect.top - image.height()) / 2, stamp);
}

CellImages::CellImages(const CLacewyn40Doc &doc, int mode, const VisibleRange &range, const CellFonts &fonts,
                       const platform::GdiSurface &target)
    : cw_(range.cw), ch_(range.ch) {
    // Beyond this a cell's image costs more memory than drawing it costs time.
    constexpr int kLargestCell = 160;
    // Leaves the image set unassigned, so no cell images are kept for this target or size.
    if (!target.direct() || cw_ > kLargestCell || ch_ > kLargestCell)
        return;
    static KeptByKey<std::tuple<uint64_t, int, int, int, QString>, StampsByKey> kept;
    images_ = kept.Get({ChartCacheStamp(doc), mode, cw_, ch_, fonts.cell.key() + fonts.small.key()});
}

quint64 CellImages::Key(const CellInfo &cell) {
    // Everything a cell's drawing reads: its kind byte, its quarters and their flosses.
    quint64 key = quint64(cell.kindByte & 0xFF) | quint64(cell.empty) << 8;
    for (int q = 0; q < 4; ++q)
        key |= quint64(cell.flosses[q] & 0x1FF) << (9 + 9 * q) | quint64(cell.quarters[q] != 0) << (45 + q);
    return key;
}

QRgb TextColourOn(const CFlossColor &floss) {
    // Splits at about half of the full sum, 765: grey 127 sums to 381 and gets white text, grey
    // 128 sums to 384 and gets black.
    return floss.red + floss.green + floss.blue <= 381 ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
}

QColor FlossQColor(const CFlossColor &floss) {
    return QColor(floss.red, floss.green, floss.blue);
}

} // namespace lacewyn::chart
