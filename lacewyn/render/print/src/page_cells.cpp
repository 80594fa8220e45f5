/*
 * Holds what the cell painters of printed charts share, and describes each cell's drawing
 * compactly enough for pictures of cells to be reused. LookKey covers what differs between cells
 * and LooksIdentity what the whole page has in common; the two must together cover everything the
 * drawing methods read, apart from the painter's state. Symbols are worked out at the first
 * request and kept, so the floss list must stay unchanged while an object lives.
 */
#include "page_cells.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <platform/gdi/gdi.h>

#include <QDataStream>
#include <QIODevice>

#include <algorithm>

namespace lacewyn::print {

int CellSymbolTenths(const PageLayout &page, const PageOptions &options, const QPainter &dc) {
    // Half the cell's height in tenths of a point, 720 to the inch: a cell of 50 pixels at 300 dpi
    // gives 120 / 2 = 60, or 6 points. Symbols that are not digits get half as much again, 90.
    int tenths = page.Cell() * 720 / std::max(1, dc.device()->logicalDpiX()) / 2;
    if (!options.asDigits)
        tenths = tenths * 3 / 2;
    return std::max(1, tenths);
}

const MarkPens &PrintMarkPens() {
    static const QColor lightGrey(192, 192, 192);
    static const MarkPens pens{QPen(lightGrey, 1), QPen(lightGrey, 1, Qt::DotLine)};
    return pens;
}

PageCells::PageCells(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page,
                     const PageOptions &options)
    : doc_(doc), dc_(dc), surface_(dc), page_(page), options_(options),
      cellTexts_(SymbolFont(options.asDigits, CellSymbolTenths(page, options, dc), dc)),
      quarterTexts_(SymbolFont(options.asDigits, std::max(1, CellSymbolTenths(page, options, dc) / 2), dc)) {}

bool PageCells::Marked(const PageCell &c) const {
    // Counted from the chart's edges, not the page's, so marks continue from page to page. The
    // remainder needs a nonzero markEach; both callers ask only with the grid on.
    return (page_.TopRow() + c.i) % options_.markEach == 0 ||
           (page_.part.firstCol + c.j) % options_.markEach == 0;
}

uint64_t PageCells::LookKey(const PageCell &c) const {
    // Bit 0 tells readable cells, bit 1 marked ones; floss, kind byte and the three second-plane
    // bytes follow from bit 8 up. A readable, unmarked cell with floss 5 and kind byte 0 has key
    // 0x501.
    const uint64_t marked = options_.grid && Marked(c) ? 2 : 0;
    if (!c.readable)
        return marked;
    const StitchCell &cell = c.grid.cell;
    uint64_t key = 1 | marked | uint64_t{cell.floss} << 8 | uint64_t{cell.kindByte} << 16;
    // Only the split kinds read the second plane.
    if (cell.Kind() >= kFirstSplitKind)
        key |= uint64_t{c.grid.second[0]} << 24 | uint64_t{c.grid.second[1]} << 32 |
               uint64_t{c.grid.second[2]} << 40;
    return key;
}

QByteArray PageCells::LooksIdentity(char pageKind) {
    QByteArray identity;
    QDataStream out(&identity, QIODevice::WriteOnly);
    out << static_cast<qint8>(pageKind) << options_.grid << options_.asDigits << page_.groupKind;
    // Colours and symbols go in by value, so editing a floss gives a new identity and old looks
    // are not reused.
    for (int f = 0; f < doc_.Params().FlossCount(); ++f) {
        const CFlossColor &floss = doc_.Params().flosses[static_cast<size_t>(f)];
        out << floss.red << floss.green << floss.blue << Symbol(f);
    }
    return identity;
}

void PageCells::DrawOutline(const PageCell &c) {
    if (!options_.grid)
        return;
    const int cell = page_.Cell();
    const bool marked = Marked(c);
    // One pixel more than the cell, so that neighbouring outlines share a line instead of doubling
    // it.
    const platform::GdiRect square{c.square.left, c.square.top, c.square.left + cell + 1,
                                   c.square.top + cell + 1};
    if (surface_.direct()) {
        if (marked)
            surface_.WideOutline(square, qRgb(0, 0, 0));
        else
            surface_.Outline(square, qRgb(0, 0, 0));
        return;
    }
    dc_.setPen(QPen(Qt::black, marked ? 2 : 1));
    dc_.setBrush(Qt::NoBrush);
    platform::GdiRectangle(dc_, square);
}

void PageCells::DrawWholeCellMark(int kind, const RECT &square) {
    if (kind >= 1 && kind <= 16)
        DrawHalfStitchLines(kind, dc_, Edges(square), PrintMarkPens());
    else
        DrawStitchKindMark(kind, dc_, Edges(square), PrintMarkPens());
}

const QString &PageCells::Symbol(int floss) {
    if (symbols_.empty()) {
        symbols_.resize(kMaxFlosses);
        const CStitchParams &params = doc_.Params();
        for (int f = 0; f < std::min(kMaxFlosses, params.FlossCount()); ++f)
            symbols_[static_cast<size_t>(f)] =
                SymbolText(params.flosses[static_cast<size_t>(f)], options_.asDigits);
    }
    // Static because a reference to it is returned.
    static const QString kNone;
    return floss >= 0 && floss < kMaxFlosses ? symbols_[static_cast<size_t>(floss)] : kNone;
}

} // namespace lacewyn::print
