#pragma once
// Where a printed page's part of the chart lies: which cells a page number shows, the page
// rectangle on the device, the chart rectangle and cell size inside it, and the page counts.
// Pure arithmetic in the device's integer units; grid rows count up from the chart's bottom.
#include <platform/win32/records.h>

#include <cstdint>

namespace lacewyn::print {

// The device's capabilities as the printing arithmetic reads them.
struct DeviceCaps {
    int horzRes = 0;  // pixels across
    int vertRes = 0;  // pixels down
    int horzSize = 0; // millimetres across
    int vertSize = 0; // millimetres down
    int logPixelsX = 96;
    int logPixelsY = 96;
    int offsetX = 0; // printing offset of the paintable area
    int offsetY = 0;
};

// For a 1-based index in an n x n grid numbered row by row, the index in the row mirrored top to
// bottom.
int MirrorGridIndex(int index, int side);

// The part of the chart one page shows: columns [firstCol, endCol) and grid rows [firstRow, endRow).
struct PagePart {
    int partIndex = 1; // 1-based, counted from the bottom-left part
    int group = 0;     // separate mode: index into the stitch kinds in use
    int firstCol = 0, endCol = 0;
    int firstRow = 0, endRow = 0;
    bool rightmost = true;
    bool top = true;
    int Cols() const { return endCol - firstCol; }
    int Rows() const { return endRow - firstRow; }
};

// separate: pages come in groups of pagesPerSide² per stitch kind, each group unmirrored.
PagePart ChartPagePart(int page, int pagesPerSide, int width, int height, bool separate);

// Actual size off: (offset, device size); on: the part's real size from the fabric counts
// (hundredths of stitches per centimetre).
RECT PageRect(const DeviceCaps &caps, bool actualSize, int cols, int rows, int fabricAcross, int fabricDown);

// Pages per side that hold the whole chart at its real size (at least 1).
int ActualSizePagesPerSide(const DeviceCaps &caps, int width, int height, int fabricAcross, int fabricDown);

// The chart rectangle and square cell size of a part before the header is known (steps up to the
// first cell size); ChartBelowHeader then makes room for the header and the numbers.
struct ChartGeometry {
    RECT chart{};
    int cell = 0;
};
ChartGeometry FitChartToPage(const RECT &page, int width, int height, int pagesPerSide, const PagePart &part);
// headerShown: the header text is not empty or a position map is drawn.
ChartGeometry ChartBelowHeader(ChartGeometry geometry, const PagePart &part, bool headerShown,
                               int headerBottom, bool markDigits);

int ChartPageCount(int pagesPerSide, bool separate, int kindsInUse);
int KeyPagesFor(int entries, int rowsPerPage);

// Thread needed for a length in stitches (or cells of back stitch): 6.61 stitch widths each;
// fabric the larger count in hundredths per centimetre. Whole centimetres or inches, at least 1.
int ThreadLength(int64_t stitches, int fabric, bool inches);

} // namespace lacewyn::print
