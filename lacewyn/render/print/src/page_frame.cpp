/*
 * Works out where a chart page's cells lie, draws the page's header and position map, and overlays
 * the parts common to several page kinds. LayOutPage comes first: it picks the page's slice of the
 * grid, fits it to the page rectangle, draws the header, then moves the chart below it. The
 * drawing functions take the resulting PageLayout and return at once when it is not drawable. Rows
 * and columns are numbered across the whole grid, from its top left, so marks and central lines
 * continue from one page to the next.
 */
#include "page_frame.h"

#include <lacewyn/render/chart_paint.h>

#include <lacewyn/appcontext.h>
#include <platform/gdi/gdi.h>
#include <platform/gdi/gdi_surface.h>
#include <platform/win32/cp1252.h>

#include <QPainter>

#include <algorithm>
#include <vector>

namespace lacewyn::print {

namespace {

const QString kArial = QStringLiteral("Arial");
const QString kSymbolFont = QStringLiteral("VXStitch");
// The stock dark grey brush.
const QColor kDarkGrey(64, 64, 64);

// The rectangle a top-left aligned text takes from a point, one line per "\n".
QRect MeasureText(const QPainter &dc, QPoint from, const QString &text) {
    // An empty header measures zero high, which makes LayOutPage skip the position map.
    if (text.isEmpty())
        return QRect(from, QSize(0, 0));
    // The huge box leaves the text unbounded, so only its own "\n" breaks start new lines.
    return dc.fontMetrics().boundingRect(QRect(from, QSize(1 << 20, 1 << 20)), Qt::AlignLeft | Qt::AlignTop,
                                         text);
}

// Part 1 is the bottom left box, because ChartPagePart counts grid rows upwards. With a header 40
// pixels high and 2 pages per side, boxes are 20 pixels wide; i = 0 lands 20 pixels below the
// header's top and i = 2 level with it. The map starts two header heights to the right of the
// text.
void DrawPositionMap(QPainter &dc, const QRect &header, int pagesPerSide, int partIndex) {
    const int s = header.height() / pagesPerSide;
    dc.save();
    dc.setPen(QPen(Qt::black, 1));
    for (int i = 0; i < pagesPerSide * pagesPerSide; ++i) {
        const int x = header.right() + 1 + 2 * header.height() + (i % pagesPerSide) * s;
        const int y = header.top() + (pagesPerSide - 1 - i / pagesPerSide) * s;
        dc.setBrush(i == partIndex - 1 ? QBrush(kDarkGrey) : QBrush(Qt::white));
        platform::GdiRectangle(dc, {x, y, x + s, y + s});
    }
    dc.restore();
}

} // namespace

PageOptions ReadPageOptions() {
    const AppOptions &o = App().Options();
    PageOptions p;
    // The step is a divisor in the grid and number code, so zero or a negative setting becomes 10.
    p.markEach = o.printMarkEach > 0 ? o.printMarkEach : 10;
    p.markDigits = o.printMarksDigits != 0;
    p.central = o.printCentral != 0;
    p.posMark = o.printPosMark != 0;
    p.grid = o.printGrid != 0;
    p.asDigits = o.symbolsAsDigits != 0;
    p.separate = o.printSeparate != 0;
    return p;
}

QString SymbolText(const CFlossColor &floss, bool asDigits) {
    if (asDigits)
        return QString::asprintf("%d", floss.symbol + 1);
    // The symbol indexes a table of code page 1252 bytes, so an index outside 0 to 255 gives no
    // text. Digits need no table and skip this check.
    if (floss.symbol < 0 || floss.symbol > 255)
        return {};
    return QString(QChar(cp1252::ToUnicode(App().SymbolTable()[static_cast<size_t>(floss.symbol)])));
}

QFont SymbolFont(bool asDigits, int tenths, const QPainter &dc) {
    return platform::pointFont(asDigits ? kArial : kSymbolFont, tenths, *dc.device());
}

QFont ArialFont(int tenths, const QPainter &dc) {
    return platform::pointFont(kArial, tenths, *dc.device());
}

// The header is measured and drawn in the font the painter already has, so callers must select it
// first; its height then decides how far the chart moves down. Page number, header numbers and
// stitch kinds come from the document's print state, which must be set before the call.
PageLayout LayOutPage(const CLacewyn40Doc &doc, QPainter &dc, int width, int height, int pagesPerSide,
                      const RECT &pageRect, const PageOptions &options, bool separate) {
    const PrintState &state = doc.Print();
    PageLayout page;
    page.width = width;
    page.height = height;
    page.pagesPerSide = std::max(1, pagesPerSide);
    page.part = ChartPagePart(state.printPage, page.pagesPerSide, width, height, separate);
    if (separate) {
        const auto &kinds = state.stitchKindsInUse;
        // A group past the end of the list keeps groupKind at -1.
        if (page.part.group < static_cast<int>(kinds.size()))
            page.groupKind = kinds[static_cast<size_t>(page.part.group)];
    }
    const ChartGeometry fitted = FitChartToPage(pageRect, width, height, page.pagesPerSide, page.part);

    QString header;
    doc.FormatPageHeader(header, state.headerPage, state.headerPageCount);
    const QRect headerRect = MeasureText(dc, QPoint(pageRect.left, pageRect.top / 4), header);
    if (!header.isEmpty())
        dc.drawText(headerRect, Qt::AlignLeft | Qt::AlignTop, header);
    const bool positionMap = page.pagesPerSide > 1 && options.posMark;
    if (positionMap && headerRect.height() > 0)
        DrawPositionMap(dc, headerRect, page.pagesPerSide, page.part.partIndex);

    // This must follow the header measurement, since top plus height is the first pixel row below
    // the text. A position map counts as a header even when the text is empty.
    page.geometry = ChartBelowHeader(fitted, page.part, positionMap || !header.isEmpty(),
                                     headerRect.top() + headerRect.height(), options.markDigits);
    // A grid with fewer columns or rows than pages per side gives empty parts, and a tiny page can
    // give a cell of 0.
    page.drawable = page.part.Cols() > 0 && page.part.Rows() > 0 && page.geometry.cell > 0;
    return page;
}

// Quarter 0 is the cell's own floss in both cases; for split kinds, quarters 1 to 3 come from
// entries 0 to 2 of the second plane.
void QuarterFlosses(const GridCell &c, int flosses[4]) {
    const bool split = c.cell.Kind() >= kFirstSplitKind;
    flosses[0] = c.cell.floss;
    for (int q = 1; q < 4; ++q)
        flosses[q] = split ? c.second[static_cast<size_t>(q - 1)] : c.cell.floss;
}

RECT QuarterRect(const RECT &square, int q) {
    // The qualified name reaches the outer namespace's function, which this function of the same
    // name hides.
    const EdgeRect r = lacewyn::QuarterRect({square.left, square.top, square.right, square.bottom}, q);
    return {r.left, r.top, r.right, r.bottom};
}

const CFlossColor *FlossOrNull(const CLacewyn40Doc &doc, int index) {
    const CStitchParams &params = doc.Params();
    if (index < 0 || index >= params.FlossCount())
        return nullptr;
    return &params.flosses[static_cast<size_t>(index)];
}

// Collects the line pieces as rectangles first, then writes them as pixels on an image or strokes
// them on other devices. A piece is thick when a cell on either side of it is in a marked row or
// column.
void DrawPageGrid(QPainter &dc, const PageLayout &page, const PageOptions &options) {
    if (!options.grid || !page.drawable)
        return;
    const int cell = page.Cell(), cols = page.part.Cols(), rows = page.part.Rows();
    // The bounds test lets the outermost boundaries ask about the neighbours -1 and cols, which
    // count as unmarked.
    const auto columnMarked = [&](int j) {
        return j >= 0 && j < cols && (page.part.firstCol + j) % options.markEach == 0;
    };
    const auto rowMarked = [&](int i) {
        return i >= 0 && i < rows && (page.TopRow() + i) % options.markEach == 0;
    };
    std::vector<QRect> lines;
    // Runs of equal width along each boundary become one rectangle.
    const auto boundary = [&](int count, auto thickAt, auto rectOf) {
        // With 20 rows, a step of 10 and the page at the chart's top, a boundary between unmarked
        // columns gives runs 0-1 thick, 1-10 thin, 10-11 thick and 11-20 thin: four rectangles
        // instead of 20. The test for k == count comes first, so the last run is closed without
        // looking past the end.
        int start = 0;
        for (int k = 1; k <= count; ++k)
            if (k == count || thickAt(k) != thickAt(start)) {
                lines.push_back(rectOf(start, k, thickAt(start)));
                start = k;
            }
    };
    for (int j = 0; j <= cols; ++j) {
        const int x = page.Left() + j * cell;
        const bool columnThick = columnMarked(j - 1) || columnMarked(j);
        boundary(
            rows, [&](int i) { return columnThick || rowMarked(i); },
            [&](int from, int to, bool thick) {
                const int top = page.Top() + from * cell - (thick ? 1 : 0);
                // Both corners are inclusive. With x = 110, a thin line covers column 110 and a
                // thick one 109 and 110; starting one pixel higher fills the corner with a thick
                // crossing line.
                return QRect(QPoint(x - (thick ? 1 : 0), top), QPoint(x, page.Top() + to * cell));
            });
    }
    for (int i = 0; i <= rows; ++i) {
        const int y = page.Top() + i * cell;
        const bool rowThick = rowMarked(i - 1) || rowMarked(i);
        boundary(
            cols, [&](int j) { return rowThick || columnMarked(j); },
            [&](int from, int to, bool thick) {
                const int left = page.Left() + from * cell - (thick ? 1 : 0);
                return QRect(QPoint(left, y - (thick ? 1 : 0)), QPoint(page.Left() + to * cell, y));
            });
    }
    dc.save();
    if (dc.device()->devType() == QInternal::Image) {
        // Thousands of short spans: written straight into the picture where it allows.
        platform::GdiSurface surface(dc);
        for (const QRect &line : lines)
            surface.FillRect(line, qRgb(0, 0, 0));
    } else {
        // Strokes rather than filled rectangles: a PDF viewer widens thin fills.
        const QPen thin(Qt::black, 1), thick(Qt::black, 2);
        for (const QRect &line : lines) {
            // A run is at least one cell long, so a thick piece measures 3 pixels or more
            // lengthwise and its shorter side gives back the line width. The 2-wide pen is centred
            // on the second pixel's near edge and so covers both.
            const bool wide = std::min(line.width(), line.height()) == 2;
            dc.setPen(wide ? thick : thin);
            if (!wide)
                dc.drawLine(line.topLeft(), line.bottomRight());
            else if (line.width() <= line.height())
                dc.drawLine(QLineF(line.right(), line.top(), line.right(), line.bottom() + 1));
            else
                dc.drawLine(QLineF(line.left(), line.bottom(), line.right() + 1, line.bottom()));
        }
    }
    dc.restore();
}

void DrawMarkNumbers(QPainter &dc, const PageLayout &page, const PageOptions &options) {
    if (!options.markDigits || !page.drawable)
        return;
    const int cell = page.Cell();
    dc.save();
    // Cell pixels become tenths of a point, then are halved: a cell of 20 pixels at 96 dpi gives
    // 14400 / 96 / 2 = 75, or 7.5 points.
    dc.setFont(ArialFont(cell * 720 / std::max(1, dc.device()->logicalDpiX()) / 2, dc));
    dc.setPen(Qt::black);
    // Longer numbers may run out of their one-cell box, hence no clipping.
    const auto number = [&](int left, int top, int value) {
        dc.drawText(QRect(left, top, cell, cell), Qt::AlignLeft | Qt::AlignTop | Qt::TextDontClip,
                    QString::asprintf("%d", value));
    };
    // Numbers count from 0 and sit one cell above or left of the chart, in the room
    // ChartBelowHeader keeps when digits are on.
    for (int j = 0; j < page.part.Cols(); ++j)
        if ((page.part.firstCol + j) % options.markEach == 0)
            number(page.Left() + j * cell, page.Top() - cell, page.part.firstCol + j);
    for (int i = 0; i < page.part.Rows(); ++i)
        if ((page.TopRow() + i) % options.markEach == 0)
            number(page.Left() - cell, page.Top() + i * cell, page.TopRow() + i);
    dc.restore();
}

void DrawCentralMark(QPainter &dc, const PageLayout &page, const PageOptions &options) {
    if (!options.central || !page.drawable)
        return;
    const int cell = page.Cell();
    const int cols = page.part.Cols(), rows = page.part.Rows();
    dc.save();
    dc.setPen(QPen(Qt::black, 3));
    const int m = page.width / 2;
    // The line runs along the left edge of column width / 2. The half-open range gives it to one
    // side only: for 100 columns on 2 pages per side, m = 50 belongs to the right-hand page, not
    // to the left one ending at 50.
    if (page.part.firstCol <= m && m < page.part.firstCol + cols) {
        const int x = page.Left() + (m - page.part.firstCol) * cell;
        platform::GdiLine(dc, {x, page.Top() - 5 * cell}, {x, page.Top() + (rows + 5) * cell});
    }
    const int t = page.height / 2, t0 = page.TopRow();
    if (t0 <= t && t < t0 + rows) {
        const int y = page.Top() + (t - t0) * cell;
        platform::GdiLine(dc, {page.Left() - 5 * cell, y}, {page.Left() + (cols + 5) * cell, y});
    }
    dc.restore();
}

namespace {

QRect ChartClip(const PageLayout &page) {
    const RECT &r = page.geometry.chart;
    // RECT excludes its right and bottom edges while QRect's corners are inclusive, hence the - 1.
    return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}

} // namespace

void DrawBackStitchesOnPage(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page) {
    if (!page.drawable || doc.m_backStitches.IsEmpty())
        return;
    dc.save();
    // The whole stitch list is drawn on every page, and this clip keeps the other pages' stitches
    // out. Intersecting respects a clip the caller has set.
    dc.setClipRect(ChartClip(page), Qt::IntersectClip);
    for (const auto &stitch : doc.m_backStitches) {
        // A damaged project's floss outside the list is skipped rather than stopping the page.
        if (stitch->floss < -1 || !stitch->flosses ||
            stitch->floss >= static_cast<int>(stitch->flosses->size()))
            continue;
        stitch->Draw(dc, page.Cell(), page.Cell(), -page.Left(), -page.Top(), page.part.firstCol,
                     page.TopRow());
    }
    dc.restore();
}

void DrawKnotsOnPage(const CLacewyn40Doc &doc, QPainter &dc, const PageLayout &page, int mode,
                     const QFont *font) {
    if (!page.drawable || doc.m_frenchKnots.IsEmpty())
        return;
    dc.save();
    dc.setClipRect(ChartClip(page), Qt::IntersectClip);
    for (const auto &knot : doc.m_frenchKnots) {
        // As for back stitches, -1 is let through to Draw, while lower values, a missing list or
        // an index past its end skip the knot.
        if (knot->floss < -1 || !knot->flosses || knot->floss >= static_cast<int>(knot->flosses->size()))
            continue;
        knot->Draw(dc, page.Cell(), page.Cell(), -page.Left(), -page.Top(), mode, font, page.part.firstCol,
                   page.TopRow());
    }
    dc.restore();
}

} // namespace lacewyn::print
