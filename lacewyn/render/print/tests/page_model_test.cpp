/*
 * Checks the arithmetic that lays charts and keys out on pages, without drawing anything. A page
 * number is turned into a part of the chart, the part is fitted into a rectangle, and the result
 * is shifted to make room for a header and numbers. The other tests cover actual-size printing,
 * thread length and page counts, with zero and damaged input among the cases.
 */
#include <lacewyn/render/print/page_model.h>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

// Flips the row and keeps the column: part 1 of a 3 x 3 split is in row 0, column 0, moves to row
// 2 and becomes 2 * 3 + 0 + 1 = 7. Applying it twice gives the first index back.
TEST(MirrorGridIndex, NumbersThePartsFromTheBottomLeft) {
    struct Case {
        int index, side, expected;
    };
    for (const Case c : {Case{1, 1, 1}, {1, 2, 3}, {4, 2, 2}, {1, 3, 7}, {3, 3, 9}, {9, 3, 3}, {5, 3, 5}})
        EXPECT_EQ(MirrorGridIndex(c.index, c.side), c.expected) << c.index << " of " << c.side;
}

TEST(ChartPagePart, SplitsColumnsAndRowsWithTheRestToTheRightAndTop) {
    struct Case {
        int page, a, width, height;
        int firstCol, endCol, firstRow, endRow;
    };
    // Rows count from the bottom of the chart and end values are exclusive. 101 columns on two
    // pages give 50 and 51; 91 rows on three give 30, 30 and 31, with the 31 in the top part, rows
    // 60 to 91.
    const Case cases[] = {
        {1, 1, 25, 30, 0, 25, 0, 30},     {1, 2, 101, 80, 0, 50, 40, 80}, // top left
        {2, 2, 101, 80, 50, 101, 40, 80},                                 // top right takes the odd column
        {3, 2, 101, 80, 0, 50, 0, 40},    {4, 2, 101, 80, 50, 101, 0, 40},
        {1, 3, 100, 91, 0, 33, 60, 91}, // top rows take the rest
        {9, 3, 100, 91, 66, 100, 0, 30},  {5, 3, 100, 91, 33, 66, 30, 60},
    };
    for (const Case &c : cases) {
        const PagePart part = ChartPagePart(c.page, c.a, c.width, c.height, false);
        EXPECT_EQ(part.firstCol, c.firstCol) << "page " << c.page << " of " << c.a;
        EXPECT_EQ(part.endCol, c.endCol) << "page " << c.page << " of " << c.a;
        EXPECT_EQ(part.firstRow, c.firstRow) << "page " << c.page << " of " << c.a;
        EXPECT_EQ(part.endRow, c.endRow) << "page " << c.page << " of " << c.a;
    }
}

TEST(ChartPagePart, SeparateModeGroupsPagesByKindWithoutMirroring) {
    const PagePart first = ChartPagePart(1, 2, 10, 10, true);
    EXPECT_EQ(first.group, 0);
    EXPECT_EQ(first.firstRow, 0); // bottom-left part first
    // Each group holds 2 * 2 = 4 pages, so page 5 is the first part of the second group.
    const PagePart fifth = ChartPagePart(5, 2, 10, 10, true);
    EXPECT_EQ(fifth.group, 1);
    EXPECT_EQ(fifth.partIndex, 1);
}

TEST(ChartPagePart, FewerStitchesThanPagesGiveEmptyParts) {
    // 2 columns over 3 pages is 0 by whole division, and the rest goes to the last page. The cell
    // size must come out as 0 instead of dividing by the empty part.
    const PagePart part = ChartPagePart(1, 3, 2, 2, false);
    EXPECT_EQ(part.Cols(), 0);
    const ChartGeometry g = FitChartToPage({0, 0, 1000, 1000}, 2, 2, 3, part);
    EXPECT_EQ(g.cell, 0);
    EXPECT_EQ(ChartBelowHeader(g, part, true, 20, true).cell, 0);
}

TEST(FitChartToPage, KeepsOneCellSizeOnEveryPage) {
    const RECT page{0, 0, 2000, 2800};
    int cells[4];
    for (int p = 1; p <= 4; ++p) {
        const PagePart part = ChartPagePart(p, 2, 101, 80, false);
        cells[p - 1] = FitChartToPage(page, 101, 80, 2, part).cell;
    }
    // The parts are 50 and 51 columns wide, so rounding may shift the cell by one pixel but no
    // more.
    for (int p = 1; p < 4; ++p)
        EXPECT_LE(std::abs(cells[p] - cells[0]), 1) << "page " << p + 1;
}

TEST(FitChartToPage, CentresTheChartAndFitsItsAspect) {
    const PagePart part = ChartPagePart(1, 1, 25, 25, false);
    const ChartGeometry g = FitChartToPage({10, 20, 260, 420}, 25, 25, 1, part);
    EXPECT_EQ(g.chart.left, 10);
    EXPECT_EQ(g.chart.right, 260);
    // The page is 250 wide and 400 high. A square chart takes the full 250, and the 150 left over
    // is split, putting the top at 20 + 75 = 95.
    EXPECT_EQ(g.chart.top, 20 + (400 - 250) / 2);
    EXPECT_EQ(g.cell, 10);
}

TEST(ChartBelowHeader, MakesRoomForTheHeaderAndTheNumbers) {
    const PagePart part = ChartPagePart(1, 1, 10, 10, false);
    ChartGeometry g{{0, 0, 200, 200}, 20};
    const ChartGeometry moved = ChartBelowHeader(g, part, true, 30, true);
    // The header's 30 pixels, a gap of 3 and one cell of 20 for the numbers make 53. That leaves
    // 147 pixels of height and 180 of width, and the smaller quotient sets the cell.
    EXPECT_EQ(moved.chart.top, 30 + 3 + 20);
    EXPECT_EQ(moved.chart.left, 20);
    EXPECT_EQ(moved.cell, 14); // min(147 / 10, 180 / 10)
    EXPECT_EQ(ChartBelowHeader(g, part, false, 30, false).chart.top, 0);
}

TEST(ActualSize, PagesPerSideAndPageRectangleFollowTheFabricCount) {
    // 10 pixels a millimetre; a fabric count of 1000 is one stitch a millimetre.
    const DeviceCaps caps{1200, 2000, 120, 200, 254, 254, 0, 0};
    // 300 stitches are 300 mm on a page 120 mm wide, which rounds up to 3. The height needs only
    // one page, and the larger number counts for both directions.
    EXPECT_EQ(ActualSizePagesPerSide(caps, 300, 100, 1000, 1000), 3);
    EXPECT_EQ(ChartPageCount(3, false, 4), 9);
    // Separate mode repeats the 2 * 2 parts for each of the 3 groups.
    EXPECT_EQ(ChartPageCount(2, true, 3), 12);
    const RECT r = PageRect(caps, true, 100, 50, 1000, 1000);
    EXPECT_EQ(r.right, 1000);
    EXPECT_EQ(r.bottom, 500);
    // Without actual size the rectangle starts at the device's offsets and reaches its full width,
    // whatever the fabric count.
    const RECT whole = PageRect({1200, 2000, 120, 200, 254, 254, 30, 40}, false, 100, 50, 1000, 1000);
    EXPECT_EQ(whole.left, 30);
    EXPECT_EQ(whole.top, 40);
    EXPECT_EQ(whole.right, 1200);
}

TEST(ActualSize, DamagedCountsAndDevicesNeverDivideByZero) {
    EXPECT_EQ(ActualSizePagesPerSide({0, 0, 0, 0, 96, 96, 0, 0}, 100, 100, 552, 552), 1);
    EXPECT_EQ(ActualSizePagesPerSide({1000, 1000, 0, 0, 96, 96, 0, 0}, 100, 100, 552, 552), 1);
    EXPECT_EQ(ActualSizePagesPerSide({1000, 1000, 100, 100, 96, 96, 0, 0}, 100, 100, 0, 552), 1);
    // Zero millimetres together with a zero and a negative count must still give a rectangle with
    // some width.
    const RECT r = PageRect({1000, 1000, 0, 0, 96, 96, 0, 0}, true, 10, 10, 0, -5);
    EXPECT_GT(r.right, 0);
}

TEST(ThreadLength, SixPointSixOneStitchWidthsPerStitch) {
    struct Case {
        int64_t stitches;
        int fabric;
        bool inches;
        int expected;
    };
    // 1000 * 6.61 / 5.52 = 1197.5 cm, cut to 1197; divided by 2.54 it is 471 inches. Fractions are
    // dropped, not rounded: 18857.7 gives 18857. No stitches or a zero fabric count give 1, the
    // lowest result.
    const Case cases[] = {
        {1000, 552, false, 1197}, {1000, 552, true, 471}, {40000, 552, true, 18857},
        {1, 552, false, 1},       {0, 552, true, 1},      {1000, 0, false, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ThreadLength(c.stitches, c.fabric, c.inches), c.expected)
            << c.stitches << " at " << c.fabric;
}

TEST(KeyPagesFor, RoundsUpToWholePages) {
    // An empty list takes no page at all, which lets callers add the counts of two lists.
    EXPECT_EQ(KeyPagesFor(0, 32), 0);
    EXPECT_EQ(KeyPagesFor(32, 32), 1);
    EXPECT_EQ(KeyPagesFor(33, 32), 2);
}

} // namespace
} // namespace lacewyn::print
