#pragma once
// What the symbol-chart and colour-block pages' cell painters share: the document, page and
// options, the symbol texts of whole cells and quarters sized to the page's cells, each cell's
// outline, and the cell marks in the printed pages' pens.
#include "cell_looks.h"
#include "page_frame.h"
#include "symbol_texts.h"

#include <lacewyn/render/chart_paint.h>
#include <platform/gdi/gdi_surface.h>

#include <QPainter>

#include <cstdint>
#include <memory>
#include <vector>

namespace lacewyn::print {

// The cell symbols' size in tenths of a point on the page's device.
int CellSymbolTenths(const PageLayout &page, const PageOptions &options, const QPainter &dc);

// The printed marks' pens: light grey, one device unit wide.
const MarkPens &PrintMarkPens();

inline EdgeRect Edges(const RECT &r) {
    return {r.left, r.top, r.right, r.bottom};
}

class PageCells {
public:
    PageCells(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page, const PageOptions &options);
    const QFont &QuarterFont() const { return quarterTexts_.Font(); }
    const platform::GdiSurface &Surface() const { return surface_; }
    // What a cell's drawing depends on besides its place: equal keys draw equal pixels.
    uint64_t LookKey(const PageCell &c) const;
    // What every cell's drawing depends on besides its key and the painter; pageKind tells the
    // kinds of cells apart.
    QByteArray LooksIdentity(char pageKind);
    void CopyLook(const PageCell &c, const CellLooks::Look &look) {
        CellLooks::Copy(surface_, c.square, look);
    }

protected:
    // The cell's square outlined in black, 2 pixels wide on a marked row or column, nothing with
    // "GRID" off.
    void DrawOutline(const PageCell &c);
    // On a marked row or column.
    bool Marked(const PageCell &c) const;
    void DrawQuarterDiagonal(int kind, const RECT &quarter, int q) {
        lacewyn::DrawQuarterDiagonal(kind, dc_, Edges(quarter), q, PrintMarkPens());
    }
    // The dotted half-stitch lines of kinds 1-16, else the kind's line mark.
    void DrawWholeCellMark(int kind, const RECT &square);
    // The symbol of every floss, worked out once per page; empty for indices the list lacks.
    const QString &Symbol(int floss);

    const CLacewyn40Doc &doc_;
    QPainter &dc_;
    platform::GdiSurface surface_;
    const PageLayout &page_;
    const PageOptions &options_;
    SymbolTexts cellTexts_;
    SymbolTexts quarterTexts_;
    std::vector<QString> symbols_;
};

// Every cell of the page drawn by cells.Draw, or copied from its look when the page keeps the
// looks of its cells; makeCells(painter) answers cells of the same kind drawing on painter, and
// pageKind tells that kind from the others.
template <typename Cells, typename MakeCells>
void DrawPageCells(QPainter &dc, const PageLayout &page, const CellReader &reader, Cells &cells,
                   char pageKind, MakeCells makeCells) {
    const std::unique_ptr<CellLooks> looks =
        CellLooks::For(dc, cells.Surface(), page.Cell(), cells.LooksIdentity(pageKind));
    if (!looks) {
        ForEachPageCell(page, reader, [&](const PageCell &c) { cells.Draw(c); });
        return;
    }
    auto lookCells = makeCells(looks->Painter());
    ForEachPageCell(page, reader, [&](const PageCell &c) {
        const CellLooks::Look *look = looks->Find(cells.LookKey(c), [&](const RECT &square) {
            PageCell moved = c;
            moved.square = square;
            lookCells.Draw(moved);
        });
        if (look)
            cells.CopyLook(c, *look);
        else
            cells.Draw(c);
    });
}

} // namespace lacewyn::print
