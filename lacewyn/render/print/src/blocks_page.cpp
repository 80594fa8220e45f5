// Colour block pages: every cell, or covered quarter, filled with its floss colour.
#include <lacewyn/document/doc/chart_drawing.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/print/document_pages.h>

#include "page_cells.h"
#include "page_frame.h"
#include "symbol_texts.h"

#include <platform/gdi/gdi.h>

#include <QPainter>

#include <algorithm>

namespace lacewyn::print {

namespace {

const QColor kDividerGrey(92, 92, 92);

QColor ColourOf(const CFlossColor &floss) {
    return QColor(floss.red, floss.green, floss.blue);
}

// Draws one cell of a colour block page. Whole and empty cells go to DrawWhole, partial stitches
// to DrawPartial, and withSymbols_ decides whether symbols are put on top of the colours.
class ColourBlockCells : public PageCells {
public:
    ColourBlockCells(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page,
                     const PageOptions &options, bool withSymbols)
        : PageCells(doc, dc, page, options), withSymbols_(withSymbols) {}

    void Draw(const PageCell &c) {
        DrawOutline(c);
        // An unreadable cell keeps its outline but gets no colour or symbol.
        if (!c.readable)
            return;
        const int kind = c.grid.cell.Kind();
        if (!c.grid.cell.IsEmpty() && IsPartialKind(kind))
            DrawPartial(c, kind);
        else
            DrawWhole(c, kind);
    }

private:
    // With the grid off, shapes are filled without a border.
    QPen OutlinePen(const QColor &colour) const { return options_.grid ? QPen(colour, 1) : QPen(Qt::NoPen); }

    // Quarters are numbered 0 top left, 1 top right, 2 bottom left and 3 bottom right. A
    // three-quarter stitch is drawn as one triangle over half the cell; other partial kinds are
    // drawn quarter by quarter.
    void DrawPartial(const PageCell &c, int kind) {
        int quarters[4] = {0, 0, 0, 0}, flosses[4];
        GetStitchKindQuarters(kind, quarters);
        QuarterFlosses(c.grid, flosses);
        const int r = FindThreeQuarterStitch(quarters, flosses);
        const RECT &s = c.square;
        // Kinds 17 to 24 take the quarter loop below even when a three-quarter stitch is found.
        if ((kind < 17 || kind >= 25) && r != -1) {
            const CFlossColor *floss = FlossOrNull(doc_, flosses[r]);
            if (!floss)
                return;
            // The right angle lies in the corner of quarter r, and the long side is the cell's
            // diagonal. For r = 0 the corners are bottom left, top left and top right.
            QPolygon triangle;
            switch (r) {
            case 0:
                triangle << QPoint(s.left, s.bottom) << QPoint(s.left, s.top) << QPoint(s.right, s.top);
                break;
            case 1:
                triangle << QPoint(s.left, s.top) << QPoint(s.right, s.top) << QPoint(s.right, s.bottom);
                break;
            case 2:
                triangle << QPoint(s.left, s.top) << QPoint(s.left, s.bottom) << QPoint(s.right, s.bottom);
                break;
            default:
                triangle << QPoint(s.left, s.bottom) << QPoint(s.right, s.bottom) << QPoint(s.right, s.top);
                break;
            }
            dc_.setPen(OutlinePen(Qt::black));
            dc_.setBrush(ColourOf(*floss));
            platform::GdiPolygon(dc_, triangle);
            // The symbol goes into the quarter at the right angle, not the middle of the cell,
            // where it would sit on the diagonal.
            const RECT quarter = QuarterRect(s, r);
            DrawQuarterDiagonal(kind, quarter, r);
            QuarterSymbol(quarter, flosses[r]);
            // Drawn last, so the grey divider covers the black outline along the triangle's long
            // side: bottom left to top right for quarters 0 and 3, the other diagonal for 1 and 2.
            if (options_.grid) {
                dc_.setPen(QPen(kDividerGrey, 1));
                if (r == 0 || r == 3)
                    platform::GdiLine(dc_, {s.left, s.bottom}, {s.right, s.top});
                else
                    platform::GdiLine(dc_, {s.left, s.top}, {s.right, s.bottom});
            }
            return;
        }
        for (int q = 0; q < 4; ++q) {
            if (!quarters[q])
                continue;
            // A floss missing from the list skips this quarter alone; the remaining quarters are
            // still drawn.
            const CFlossColor *floss = FlossOrNull(doc_, flosses[q]);
            if (!floss)
                continue;
            const RECT quarter = QuarterRect(s, q);
            // The cell's own grid line stays visible on its left and top.
            const int left = quarter.left + (q % 2 == 0 ? 1 : 0), top = quarter.top + (q / 2 == 0 ? 1 : 0);
            dc_.setPen(OutlinePen(ColourOf(*floss)));
            dc_.setBrush(ColourOf(*floss));
            // GDI leaves out a rectangle's right and bottom edge, and one pixel more when there is
            // no pen, which the - 2 below matches. A left quarter from x 0 to 10 is filled from 1
            // to 8 without the grid.
            if (options_.grid)
                platform::GdiRectangle(dc_, {left, top, quarter.right, quarter.bottom});
            else
                dc_.fillRect(QRect(QPoint(left, top), QPoint(quarter.right - 2, quarter.bottom - 2)),
                             ColourOf(*floss));
            DrawQuarterDiagonal(kind, quarter, q);
            QuarterSymbol(quarter, flosses[q]);
        }
    }

    void QuarterSymbol(const RECT &quarter, int floss) {
        if (!withSymbols_)
            return;
        dc_.setPen(Qt::black);
        quarterTexts_.DrawCentred(surface_, quarter, Symbol(floss), Qt::black, false);
    }

    void DrawWhole(const PageCell &c, int kind) {
        const bool empty = c.grid.cell.IsEmpty();
        // The result may be null for an empty cell. That is allowed because an empty cell is
        // filled white and returns before the floss is read for its symbol.
        const CFlossColor *floss = FlossOrNull(doc_, c.grid.cell.floss);
        if (!empty && !floss)
            return;
        QColor colour = empty ? QColor(Qt::white) : ColourOf(*floss);
        // A square from 10 to 30 is filled from 11 to 29 with the grid and from 10 to 29 without
        // it, as 30 already belongs to the next cell.
        const RECT &s = c.square;
        // With "GRID" on the black outline is the page grid, drawn after the cells.
        if (options_.grid)
            surface_.FillRect(QRect(QPoint(s.left + 1, s.top + 1), QPoint(s.right - 1, s.bottom - 1)),
                              colour.rgb());
        else
            surface_.FillRect(QRect(QPoint(s.left, s.top), QPoint(s.right - 1, s.bottom - 1)), colour.rgb());
        DrawWholeCellMark(kind, s);
        // On a page for one stitch kind, cells of other kinds keep their colour but get no symbol.
        if (!withSymbols_ || empty || (page_.groupKind >= 0 && kind != page_.groupKind))
            return;
        // The symbol stands out against light and dark blocks alike.
        const int sum = floss->red + floss->green + floss->blue;
        // The sum runs from 0 to 765. Pure red gives 255 and a white symbol; 382 is the first sum
        // that gives a black one.
        cellTexts_.DrawCentred(surface_, s, Symbol(c.grid.cell.floss), sum > 381 ? Qt::black : Qt::white,
                               false);
    }

    bool withSymbols_;
};

} // namespace

// Draws in layers, later ones on top: mark numbers, cells, page grid, knots, back stitches,
// central mark. Moving the grid before the cells would let partial stitches paint over its lines.
// A null grid draws nothing.
void DrawColorBlocksPage(const CLacewyn40Doc &doc, QPainter &dc, const KvWA2000::ReadWA *grid,
                         int pagesPerSide, bool withSymbols, const RECT &pageRect) {
    if (!grid)
        return;
    // Paired with the restore at the end, so the caller's painter state survives the changes made
    // here.
    dc.save();
    dc.setRenderHint(QPainter::Antialiasing, false);
    // Block symbols stand on their colour, never on a box of background.
    dc.setBackgroundMode(Qt::TransparentMode);
    const PageOptions options = ReadPageOptions();
    const CellReader reader(grid, doc.SecondPlane());
    const PageLayout page = LayOutPage(doc, dc, reader.Width(), reader.Height(), pagesPerSide, pageRect,
                                       options, options.separate);
    if (page.drawable) {
        ColourBlockCells cells(doc, dc, page, options, withSymbols);
        DrawMarkNumbers(dc, page, options);
        // The letter, the cells object and the one built for another painter follow the same
        // withSymbols; change them together.
        DrawPageCells(dc, page, reader, cells, withSymbols ? 'W' : 'B', [&](QPainter &painter) {
            return ColourBlockCells(doc, painter, page, options, withSymbols);
        });
        DrawPageGrid(dc, page, options);
        // Knots borrow the font held by cells, so cells has to outlive this call.
        DrawKnotsOnPage(doc, dc, page, withSymbols ? DISPLAY_BLOCKS_SYMBOLS : DISPLAY_BLOCKS,
                        &cells.QuarterFont());
        DrawBackStitchesOnPage(doc, dc, page);
        DrawCentralMark(dc, page, options);
    }
    dc.restore();
}

} // namespace lacewyn::print
