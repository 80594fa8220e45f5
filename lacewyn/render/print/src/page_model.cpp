/*
 * Does the integer arithmetic behind chart pages, without painter or document: which slice of the
 * grid a page shows, how large its cells are and how many pages a job needs. ChartPagePart's
 * result feeds FitChartToPage, whose geometry ChartBelowHeader then reduces. Grid rows count
 * upwards from the bottom, so the top parts hold the highest rows.
 */
#include <lacewyn/render/print/page_model.h>

#include <algorithm>

namespace lacewyn::print {

namespace {

// Rounds up for values from 0: 101 over 50 gives 3.
int CeilDiv(int64_t value, int64_t divisor) {
    return divisor <= 0 ? 1 : static_cast<int>((value + divisor - 1) / divisor);
}

// A device length in pixels of count cells at the fabric count, integer steps as the page
// rectangle takes them; damaged counts or sizes fall back to 1.
int64_t RealSizePixels(int count, int fabric, int deviceRes, int deviceSize) {
    // Whole millimetres are cut off first: 100 cells at 550 give 181, and 2100 pixels over 210 mm
    // turn that into 1810.
    const int64_t millimetres = static_cast<int64_t>(count) * 1000 / std::max(1, fabric);
    return deviceRes * millimetres / std::max(1, deviceSize);
}

} // namespace

// Flips the row of a 1-based index and keeps its column: with side 2, 1 becomes 3 and 3 becomes 1.
int MirrorGridIndex(int index, int side) {
    if (side <= 0)
        return index;
    return ((index - 1) % side) + side * (side - (index - 1) / side - 1) + 1;
}

// Unseparated pages are mirrored so that page 1 shows the top left; separated ones take the parts
// from the bottom left, a full set per group. For 101 columns by 80 rows on 2 pages per side,
// unseparated page 1 is part 3 with columns 0-49 and rows 40-79. Page 2 is part 4 and takes the
// odd column, 50-100.
PagePart ChartPagePart(int page, int pagesPerSide, int width, int height, bool separate) {
    PagePart part;
    pagesPerSide = std::max(1, pagesPerSide);
    page = std::max(1, page);
    if (separate) {
        part.group = (page - 1) / (pagesPerSide * pagesPerSide);
        part.partIndex = ((page - 1) % (pagesPerSide * pagesPerSide)) + 1;
    } else {
        part.partIndex = MirrorGridIndex(((page - 1) % (pagesPerSide * pagesPerSide)) + 1, pagesPerSide);
    }
    if (pagesPerSide == 1) {
        part.endCol = width;
        part.endRow = height;
        return part;
    }
    const int c = part.partIndex;
    const int blockRow = (c - 1) / pagesPerSide, blockCol = (c - 1) % pagesPerSide;
    part.rightmost = c % pagesPerSide == 0;
    part.top = c > pagesPerSide * (pagesPerSide - 1);
    part.firstCol = blockCol * (width / pagesPerSide);
    part.endCol = part.rightmost ? width : part.firstCol + width / pagesPerSide;
    part.firstRow = blockRow * (height / pagesPerSide);
    part.endRow = part.top ? height : part.firstRow + height / pagesPerSide;
    return part;
}

RECT PageRect(const DeviceCaps &caps, bool actualSize, int cols, int rows, int fabricAcross, int fabricDown) {
    if (!actualSize)
        return {caps.offsetX, caps.offsetY, caps.horzRes, caps.vertRes};
    return {caps.offsetX, caps.offsetY,
            static_cast<LONG>(caps.offsetX + RealSizePixels(cols, fabricAcross, caps.horzRes, caps.horzSize)),
            static_cast<LONG>(caps.offsetY + RealSizePixels(rows, fabricDown, caps.vertRes, caps.vertSize))};
}

// Pages form a square, so the needier direction decides: 3 across and 2 down gives 3 per side.
int ActualSizePagesPerSide(const DeviceCaps &caps, int width, int height, int fabricAcross, int fabricDown) {
    const int availWidth = caps.horzRes - 4 * caps.offsetX;
    const int availHeight = caps.vertRes - 8 * caps.offsetY;
    if (availWidth <= 0 || availHeight <= 0 || fabricAcross <= 0 || fabricDown <= 0 || caps.horzSize <= 0 ||
        caps.vertSize <= 0)
        return 1;
    const int64_t pixelWidth = RealSizePixels(width, fabricAcross, caps.horzRes, caps.horzSize);
    const int64_t pixelHeight = RealSizePixels(height, fabricDown, caps.vertRes, caps.vertSize);
    return std::max({1, CeilDiv(pixelWidth, availWidth), CeilDiv(pixelHeight, availHeight)});
}

namespace {

// Cells are square, so the tighter direction sets the size; an inverted rectangle gives a negative
// one.
int CellOf(const RECT &r, int cols, int rows) {
    if (cols <= 0 || rows <= 0)
        return 0;
    return std::min((r.bottom - r.top) / rows, (r.right - r.left) / cols);
}

} // namespace

ChartGeometry FitChartToPage(const RECT &page, int width, int height, int pagesPerSide,
                             const PagePart &part) {
    ChartGeometry g;
    const int64_t pageW = page.right - page.left, pageH = page.bottom - page.top;
    int64_t w = pageW, h = pageH;
    if (width > 0 && height > 0) {
        // Products are compared in 64 bits. A 2000 by 1000 page with a 100 by 100 grid is too
        // wide, so the width drops to 1000.
        if (w * height > h * width)
            w = h * width / height;
        else
            h = w * height / width;
    }
    // The last part holds the remainder and gets the full size; the others shrink in proportion to
    // keep one scale. With 101 columns on 2 pages and w = 1020, the last 51 columns and the first
    // 50, at 1000 wide, both get 20 pixels each.
    if (pagesPerSide > 1) {
        const int colStep = width / pagesPerSide, rowStep = height / pagesPerSide;
        const int lastCols = width - (pagesPerSide - 1) * colStep,
                  lastRows = height - (pagesPerSide - 1) * rowStep;
        if (!part.rightmost && lastCols > 0)
            w = colStep * w / lastCols;
        if (!part.top && lastRows > 0)
            h = rowStep * h / lastRows;
    }
    g.chart.left = static_cast<LONG>(page.left + (pageW - w) / 2);
    g.chart.top = static_cast<LONG>(page.top + (pageH - h) / 2);
    g.chart.right = static_cast<LONG>(g.chart.left + w);
    g.chart.bottom = static_cast<LONG>(g.chart.top + h);
    g.cell = CellOf(g.chart, part.Cols(), part.Rows());
    return g;
}

// Edges only move inwards, so the new cell never exceeds the old one and the room kept for numbers
// still suffices. The cell must therefore be recomputed last.
ChartGeometry ChartBelowHeader(ChartGeometry g, const PagePart &part, bool headerShown, int headerBottom,
                               bool markDigits) {
    if (headerShown)
        g.chart.top = std::max<LONG>(g.chart.top, headerBottom + 3 + (markDigits ? g.cell : 0));
    if (markDigits)
        g.chart.left = std::max<LONG>(g.chart.left, g.cell);
    g.cell = std::max(0, CellOf(g.chart, part.Cols(), part.Rows()));
    return g;
}

// Separate mode with no kinds in use gives 0 pages.
int ChartPageCount(int pagesPerSide, bool separate, int kindsInUse) {
    return pagesPerSide * pagesPerSide * (separate ? kindsInUse : 1);
}

int KeyPagesFor(int entries, int rowsPerPage) {
    return rowsPerPage <= 0 ? 0 : (entries + rowsPerPage - 1) / rowsPerPage;
}

// The inch branch divides by 2.54 in integers: 1000 stitches at fabric 550 give 1201, or 473 in
// inches. The result is at least 1, even for no stitches.
int ThreadLength(int64_t stitches, int fabric, bool inches) {
    if (fabric <= 0)
        return 1;
    const int64_t f = fabric;
    const int64_t length = inches ? (stitches * 66100 / 254) / f : stitches * 661 / f;
    return static_cast<int>(std::clamp<int64_t>(length, 1, INT32_MAX));
}

} // namespace lacewyn::print
