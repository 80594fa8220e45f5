#pragma once
// What chart, stitch-pattern and colour-block pages share: the options a page reads, the part
// and geometry of the page with its header and position map, the row and column numbers, the
// central lines, and the back stitches and knots clipped to the chart.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/print/page_model.h>

#include "cell_reader.h"

#include <QFont>
#include <QString>

class QPainter;

namespace lacewyn::print {

struct PageOptions {
    int markEach = 10;
    bool markDigits = true;
    bool central = false;
    bool posMark = true;
    bool grid = true;
    bool asDigits = true;
    bool separate = false;
};
PageOptions ReadPageOptions();

// The symbol of a floss: its symbol index + 1 as a number, or its character of the symbol font.
QString SymbolText(const CFlossColor &floss, bool asDigits);
// "Arial" or the symbol font, sized in tenths of a point for the painter's device.
QFont SymbolFont(bool asDigits, int tenths, const QPainter &dc);
QFont ArialFont(int tenths, const QPainter &dc);

// The page's part and final geometry; the header and position map are drawn on the way.
struct PageLayout {
    PagePart part;
    ChartGeometry geometry;
    int width = 0, height = 0; // the whole grid
    int pagesPerSide = 1;
    int groupKind = -1;    // separate mode: the stitch kind of the page's group
    bool drawable = false; // false: the part has no cells, only the header is drawn
    int Left() const { return geometry.chart.left; }
    int Top() const { return geometry.chart.top; }
    int Cell() const { return geometry.cell; }
    // The grid row shown by page row i (0 at the top).
    int GridRow(int i) const { return part.firstRow + part.Rows() - 1 - i; }
    // The row index from the chart's top edge of page row 0.
    int TopRow() const { return height - part.firstRow - part.Rows(); }
};

PageLayout LayOutPage(const CLacewyn40Doc &doc, QPainter &dc, int gridWidth, int gridHeight, int pagesPerSide,
                      const RECT &pageRect, const PageOptions &options, bool separate);

// One square of a page's cells: page row i from the top, page column j, its square and cell.
struct PageCell {
    int i = 0, j = 0;
    RECT square{};
    bool readable = false;
    GridCell grid;
};

// Every cell of the page, top row first and left to right.
template <typename Visit>
void ForEachPageCell(const PageLayout &page, const CellReader &reader, Visit visit) {
    if (!page.drawable)
        return;
    const int cell = page.Cell();
    PageCell c;
    for (c.i = 0; c.i < page.part.Rows(); ++c.i) {
        const int top = page.Top() + c.i * cell;
        const CellReader::Row row = reader.RowAt(page.GridRow(c.i));
        for (c.j = 0; c.j < page.part.Cols(); ++c.j) {
            const int left = page.Left() + c.j * cell;
            c.square = {left, top, left + cell, top + cell};
            c.readable = row.Read(page.part.firstCol + c.j, c.grid);
            visit(c);
        }
    }
}

// Partial stitches are drawn quarter by quarter.
inline bool IsPartialKind(int kind) {
    return (kind >= 3 && kind <= 16) || kind == 18 || kind == 19 || (kind >= 25 && kind <= 35);
}

// The flosses of quarters 0-3: the cell's own, or the second plane's for split kinds.
void QuarterFlosses(const GridCell &cell, int flosses[4]);
RECT QuarterRect(const RECT &square, int q);
// The checked floss, or null for an index the list does not hold.
const CFlossColor *FlossOrNull(const CLacewyn40Doc &doc, int index);

// The cell squares' outlines of the whole page, drawn after the cells: a black line 2 pixels
// wide (the line and the pixel before it) around cells of a marked row or column, else 1 pixel.
// Nothing with "GRID" off.
void DrawPageGrid(QPainter &dc, const PageLayout &page, const PageOptions &options);

void DrawMarkNumbers(QPainter &dc, const PageLayout &page, const PageOptions &options);
void DrawCentralMark(QPainter &dc, const PageLayout &page, const PageOptions &options);
void DrawBackStitchesOnPage(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page);
void DrawKnotsOnPage(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page, int mode,
                     const QFont *font);

} // namespace lacewyn::print
