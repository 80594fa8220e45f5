// Symbol chart and stitch pattern pages, and the printer entries of the chart modes.
#include <lacewyn/document/doc/chart_drawing.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/print/device_caps.h>
#include <lacewyn/render/print/document_pages.h>

#include "cell_images.h"
#include "cell_looks.h"
#include "page_cells.h"
#include "page_frame.h"
#include "symbol_texts.h"

#include <lacewyn/appcontext.h>
#include <platform/gdi/gdi.h>

#include <QPainter>

#include <algorithm>
#include <vector>

namespace lacewyn::print {

namespace {

const QColor kDividerGrey(92, 92, 92);

void DrawStitchPatternCells(CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page,
                            const CellReader &reader) {
    doc.m_params.BuildStitchBitmaps();
    CellImages images(doc);
    const int cell = page.Cell();
    const auto drawCell = [cell](QPainter &painter, const RECT &square, const QImage &image) {
        painter.drawImage(QRect(square.left, square.top, cell, cell), image);
    };
    // Looks are copied through this surface and uncopied cells are painted through dc, so both
    // must write to the same page.
    platform::GdiSurface surface(dc);
    // A cell picture's cache key tells its pixels: equal keys are one shared picture.
    const std::unique_ptr<CellLooks> looks = CellLooks::For(dc, surface, cell, QByteArrayLiteral("stitches"));
    ForEachPageCell(page, reader, [&](const PageCell &c) {
        if (!c.readable)
            return;
        const QImage *image = images.For(c.grid);
        if (!image)
            return;
        // The look is null both when the page keeps no looks and when this picture cannot be
        // copied; either way the cell is painted directly below.
        const CellLooks::Look *look =
            looks ? looks->Find(static_cast<uint64_t>(image->cacheKey()),
                                [&](const RECT &square) { drawCell(looks->Painter(), square, *image); })
                  : nullptr;
        if (look)
            CellLooks::Copy(surface, c.square, *look);
        else
            drawCell(dc, c.square, *image);
    });
}

// One instance draws on the page and another on the scratch picture of the looks, with the same
// code. Whatever Draw depends on besides the cell's place must therefore be in LookKey or
// LooksIdentity; otherwise a cell would be given the copied pixels of a different one.
class SymbolChartCells : public PageCells {
public:
    using PageCells::PageCells;

    // The outline comes first so that marks and symbols lie over it, and a cell that cannot be
    // read still gets its outline.
    void Draw(const PageCell &c) {
        DrawOutline(c);
        if (!c.readable)
            return;
        const int kind = c.grid.cell.Kind();
        // An empty cell goes to DrawWhole even when its kind is a partial one, and gets no symbol
        // there.
        if (!c.grid.cell.IsEmpty() && IsPartialKind(kind))
            DrawPartial(c, kind);
        else
            DrawWhole(c, kind);
    }

private:
    void DrawPartial(const PageCell &c, int kind) {
        int quarters[4] = {0, 0, 0, 0}, flosses[4];
        GetStitchKindQuarters(kind, quarters);
        QuarterFlosses(c.grid, flosses);
        dc_.setPen(Qt::black);
        // r is the quarter whose symbol stands for the whole three-quarter stitch, or -1 when
        // there is none. Kinds 17 to 24 skip this case and have each used quarter drawn by itself.
        const int r = FindThreeQuarterStitch(quarters, flosses);
        if ((kind < 17 || kind >= 25) && r != -1) {
            DrawQuarter(c, kind, r, flosses[r]);
            if (options_.grid) {
                dc_.setPen(QPen(kDividerGrey, 1));
                const RECT &s = c.square;
                // The divider follows the quarter: in a square from (0, 0) to (10, 10), quarters 0
                // and 3 give a line from (0, 10) to (10, 0), quarters 1 and 2 one from (0, 0) to
                // (10, 10).
                if (r == 0 || r == 3)
                    platform::GdiLine(dc_, {s.left, s.bottom}, {s.right, s.top});
                else
                    platform::GdiLine(dc_, {s.left, s.top}, {s.right, s.bottom});
            }
            return;
        }
        for (int q = 0; q < 4; ++q)
            if (quarters[q])
                DrawQuarter(c, kind, q, flosses[q]);
    }

    void DrawQuarter(const PageCell &c, int kind, int q, int floss) {
        const RECT quarter = QuarterRect(c.square, q);
        DrawQuarterDiagonal(kind, quarter, q);
        quarterTexts_.DrawCentred(surface_, quarter, Symbol(floss), Qt::black, true);
    }

    // A negative groupKind shows the symbol of every filled cell. Otherwise cells of other kinds
    // keep their mark but get an empty text, so a page for one group still shows where the other
    // stitches lie.
    void DrawWhole(const PageCell &c, int kind) {
        QString text;
        if (!c.grid.cell.IsEmpty() && (page_.groupKind < 0 || kind == page_.groupKind))
            text = Symbol(c.grid.cell.floss);
        // The mark goes under the symbol, so the text must be drawn after it.
        DrawWholeCellMark(kind, c.square);
        cellTexts_.DrawCentred(surface_, c.square, text, Qt::black, true);
    }
};

} // namespace

void DrawChartPage(CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid, int pagesPerSide, int kind,
                   const RECT &pageRect) {
    if (!grid)
        return;
    // The hints and background set from here on are part of the painter state that the looks are
    // drawn with, so they must be in place before the cells are drawn. The restore at the end
    // gives the caller its own state back.
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    dc.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // Texts of the symbol chart stand on white, whatever the previous page left.
    dc.setBackgroundMode(Qt::OpaqueMode);
    dc.setBackground(Qt::white);
    const PageOptions options = ReadPageOptions();
    const CellReader reader(grid, doc.SecondPlane());
    // Separate pages per group apply to the symbol chart alone; a stitch pattern page is laid out
    // without them even when the option is on.
    const PageLayout page = LayOutPage(doc, dc, reader.Width(), reader.Height(), pagesPerSide, pageRect,
                                       options, options.separate && kind == DISPLAY_SYMBOLS);
    if (page.drawable) {
        if (kind == DISPLAY_STITCHES) {
            DrawStitchPatternCells(doc, dc, page, reader);
            DrawKnotsOnPage(doc, dc, page, DISPLAY_STITCHES, nullptr);
        } else {
            // The cells keep references to page and options, and the knots below use their quarter
            // font, so all three must live until the page is done.
            SymbolChartCells cells(doc, dc, page, options);
            // Later layers cover earlier ones: numbers, cells, grid and knots, then the back
            // stitches and the central mark over both kinds of page.
            DrawMarkNumbers(dc, page, options);
            DrawPageCells(dc, page, reader, cells, 'S',
                          [&](QPainter &painter) { return SymbolChartCells(doc, painter, page, options); });
            DrawPageGrid(dc, page, options);
            DrawKnotsOnPage(doc, dc, page, DISPLAY_SYMBOLS, &cells.QuarterFont());
        }
        DrawBackStitchesOnPage(doc, dc, page);
        DrawCentralMark(dc, page, options);
    }
    dc.restore();
}

namespace {

// The page rectangle of the document's print page in a chart mode.
RECT ChartModePageRect(const CLacewyn40Doc &doc, const QPainter &dc, const KvWA2000::ReadWA &grid,
                       int pagesPerSide) {
    // The rectangle depends on the document's current print page, because the part of the chart on
    // that page decides how many columns and rows have to fit. At least one page per side is
    // assumed, so a zero setting is harmless here.
    const DeviceCaps caps = DeviceCapsOf(*dc.device());
    const PagePart part = ChartPagePart(doc.Print().printPage, std::max(1, pagesPerSide), grid.GetW(),
                                        grid.GetH(), App().Options().printSeparate != 0);
    return PageRect(caps, doc.Print().actualSize, part.Cols(), part.Rows(), doc.Params().fabricAcross,
                    doc.Params().fabricDown);
}

} // namespace

void PrintChartPage(CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid, int pagesPerSide,
                    int kind) {
    // The grid is dereferenced for the page rectangle before DrawChartPage could check it, so null
    // has to be caught here.
    if (!grid)
        return;
    DrawChartPage(doc, dc, grid, pagesPerSide, kind, ChartModePageRect(doc, dc, *grid, pagesPerSide));
}

void PrintSymbolChartPage(CLacewyn40Doc &doc, QPainter &dc) {
    PrintChartPage(doc, dc, doc.StitchImage(), std::max(1, App().Options().printFit), 1);
}

void PrintColorBlocksPage(const CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid,
                          int pagesPerSide, bool withSymbols) {
    // As in PrintChartPage, the page rectangle needs the grid's size.
    if (!grid)
        return;
    DrawColorBlocksPage(doc, dc, grid, pagesPerSide, withSymbols,
                        ChartModePageRect(doc, dc, *grid, pagesPerSide));
}

} // namespace lacewyn::print
