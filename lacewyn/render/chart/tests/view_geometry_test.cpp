/*
 * Checks how ViewGeometry converts between client pixels, chart cells and picture pixels, and how
 * its zoom steps behave. Chart supplies a geometry of fixed cell count; the parameterised test
 * sends points from cells to the screen and back over many zooms and scroll positions, while the
 * plain tests pin single values. Rows of cells and pictures count up from the bottom, whereas
 * client y grows downwards, so most expectations contain a flip.
 */
#include <lacewyn/render/view_geometry.h>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

// A 100 x 80 chart of w x h cells at 1:1.
ViewGeometry Chart(int w, int h, int num = 1000, QPoint scroll = {0, 0}) {
    ViewGeometry v;
    v.cellSize = {w, h};
    // The document size is in pixels at 1:1, not in cells.
    v.documentSize = {100 * w, 80 * h};
    v.numerator = num;
    v.scroll = scroll;
    return v;
}

TEST(ViewGeometry, ClientToCellUsesFloorAndTheRowDrawnAtThePoint) {
    const ViewGeometry v = Chart(16, 16);
    // Row 79 is the top row. At y = 16 one whole cell has been passed, giving 79 - 1 = 78.
    EXPECT_EQ(v.ClientToCell({0, 0}), QPoint(0, 79));
    EXPECT_EQ(v.ClientToCell({0, 1}), QPoint(0, 79));
    EXPECT_EQ(v.ClientToCell({15, 16}), QPoint(0, 78));
    EXPECT_EQ(v.ClientToCell({16, 17}), QPoint(1, 78));
    // Left of and above a centred canvas lies outside it.
    const ViewGeometry centred = Chart(16, 16, 1000, {-5, -5});
    // Canvas position -5 must floor to cell -1; truncation would give 0 and so hit column 0. The
    // row becomes 79 + 1 = 80, one above the top.
    EXPECT_EQ(centred.ClientToCell({0, 0}), QPoint(-1, 80));
}

struct ConversionCase {
    int cellW, cellH, num;
    QPoint scroll;
};

class Conversions : public ::testing::TestWithParam<ConversionCase> {};

// Every conversion agrees with the cell rectangle drawn on the screen: the point at a cell's
// drawn top left corner and at its last pixel both map back to that cell.
TEST_P(Conversions, RoundTripThroughTheDrawnCell) {
    const ConversionCase c = GetParam();
    const ViewGeometry v = Chart(c.cellW, c.cellH, c.num, c.scroll);
    const int cw = v.CellWidth(), ch = v.CellHeight();
    ASSERT_GE(cw, 1);
    ASSERT_GE(ch, 1);
    for (const QPoint cell : {QPoint(0, 0), QPoint(3, 7), QPoint(99, 79), QPoint(50, 0), QPoint(0, 79)}) {
        // CellToClient returns the lower left corner, whose y is one past the cell's last pixel
        // row. For cell (3, 7) of 16 x 16 at 1:1 without scroll that is (48, 1168), so the cell
        // runs from (48, 1152) to (63, 1167).
        const QPoint lowerLeft = v.CellToClient(cell.x(), cell.y());
        const QPoint topLeft(lowerLeft.x(), lowerLeft.y() - ch);
        const QPoint last(lowerLeft.x() + cw - 1, lowerLeft.y() - 1);
        EXPECT_EQ(v.ClientToCell(topLeft), cell);
        EXPECT_EQ(v.ClientToCell(last), cell);
        int quadrant = -1;
        EXPECT_EQ(v.ClientToCellQuadrant(topLeft, &quadrant), cell);
        // Bit 0 of the quadrant means the right half and bit 1 the lower half. A side only one
        // pixel long counts as its second half, so a 1 x 1 cell gives 3 even at its top left.
        EXPECT_EQ(quadrant, (cw > 1 ? 0 : 1) + (ch > 1 ? 0 : 2));
        EXPECT_EQ(v.ClientToCellQuadrant(last, &quadrant), cell);
        EXPECT_EQ(quadrant, 3);
        // Corners also count from the bottom, so the top edge of row y is corner y + 1.
        EXPECT_EQ(v.ClientToCellCorner(topLeft), QPoint(cell.x(), cell.y() + 1));
        const QPoint half = v.ClientToHalfCell(topLeft);
        // Half cells count down from the top, unlike cells: cell (3, 7) starts at (6, 144).
        EXPECT_EQ(half, QPoint(2 * cell.x(), 2 * (79 - cell.y())));
        const EdgeRect r = v.CellRectToClient({cell.x(), cell.y(), cell.x() + 1, cell.y() + 1});
        EXPECT_EQ(r, (EdgeRect{topLeft.x(), topLeft.y(), topLeft.x() + cw, topLeft.y() + ch}));
        // The right and bottom edges are exclusive; without the - 1 they would fall in the
        // neighbouring cells.
        const EdgeRect back = v.ClientRectToCells({r.left, r.top, r.right - 1, r.bottom - 1}).Normalized();
        EXPECT_EQ(back, (EdgeRect{cell.x(), cell.y(), cell.x(), cell.y()}));
    }
    // Pictures: W x H pixels with row 0 at the bottom.
    ViewGeometry p = v;
    p.chartMode = false;
    const QPoint client = p.ImageToClient({40, 30});
    EXPECT_EQ(p.ImageRectToClient({40, 30, 40, 30}),
              (EdgeRect{client.x(), client.y(), client.x(), client.y()}));
    const QPoint image = p.ClientToImage(client);
    // Below 1:1 several picture pixels share one client pixel, so the way back is inexact. The
    // tolerance is 33 at numerator 31 and 1 at 4000.
    EXPECT_LE(std::abs(image.x() - 40), 1000 / c.num + 1);
    EXPECT_LE(std::abs(image.y() - 30), 1000 / c.num + 1);
    EXPECT_EQ(p.ClientRectToImage({client.x(), client.y(), client.x(), client.y()}),
              (EdgeRect{image.x(), image.y(), image.x(), image.y()}));
}

// Two cell shapes, seven zooms and three scroll positions give 42 cases. At 31 and 62 a 16-pixel
// side scales to less than one pixel and must be held at 1; the negative scroll stands for a
// centred canvas.
std::vector<ConversionCase> ConversionCases() {
    std::vector<ConversionCase> cases;
    for (const QSize cell : {QSize(16, 16), QSize(16, 21)})
        for (const int num : {31, 62, 125, 500, 1000, 2000, 4000})
            for (const QPoint scroll : {QPoint(0, 0), QPoint(37, 101), QPoint(-4, -9)})
                cases.push_back({cell.width(), cell.height(), num, scroll});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(AllZooms, Conversions, ::testing::ValuesIn(ConversionCases()));

TEST(ViewGeometry, PinnedValues) {
    const ViewGeometry v = Chart(16, 16);
    // Corners round to the nearest one: 7 + 8 = 15 is still in the first cell, 8 + 8 = 16 reaches
    // the next.
    EXPECT_EQ(v.ClientToCellCorner({7, 0}).x(), 0);
    EXPECT_EQ(v.ClientToCellCorner({8, 0}).x(), 1);
    // Half cells are 8 pixels here and round to the nearest point, (x + 4) / 8: 11 gives 1 and 12
    // gives 2.
    const int halves[][2] = {{0, 0}, {3, 0}, {4, 1}, {11, 1}, {12, 2}, {15, 2}, {16, 2}, {20, 3}};
    for (const auto &h : halves)
        EXPECT_EQ(v.ClientToHalfCell({h[0], 0}).x(), h[1]) << h[0];
    // Negative positions keep the floor rule.
    const ViewGeometry centred = Chart(16, 16, 1000, {-20, 0});
    EXPECT_EQ(centred.ClientToHalfCell({0, 0}).x(), -2);
    const ViewGeometry tall = Chart(16, 21, 1000, {0, 5});
    int quadrant = -1;
    // The scroll of 5 puts these points at canvas y 9 and 11, either side of the middle of a
    // 21-pixel cell.
    EXPECT_EQ(tall.ClientToCellQuadrant({9, 4}, &quadrant), QPoint(0, 79));
    EXPECT_EQ(quadrant, 1);
    EXPECT_EQ(tall.ClientToCellQuadrant({7, 6}, &quadrant), QPoint(0, 79));
    EXPECT_EQ(quadrant, 2);
    EXPECT_EQ(tall.CellToClient(0, 0), QPoint(0, 80 * 21 - 5));
    const ViewGeometry tiny = Chart(16, 16, 31);
    EXPECT_EQ(tiny.CellWidth(), 1);
    EXPECT_EQ(tiny.CellHeight(), 1);
    EXPECT_EQ(tiny.ClientToCell({5, 0}), QPoint(5, 79));
}

TEST(ViewGeometry, ScrollTotalCountsCellsInChartsAndPixelsInPictures) {
    ViewGeometry v = Chart(16, 21, 4000);
    // The cell is scaled first and then multiplied by the cell count: 16 x 21 becomes 64 x 84.
    EXPECT_EQ(v.ScrollTotal(), QSize(100 * 64, 80 * 84));
    v.chartMode = false;
    v.cellSize = {16, 16};
    v.documentSize = {1001, 7};
    v.numerator = 8000;
    EXPECT_EQ(v.ScrollTotal(), QSize(8008, 56));
}

TEST(ViewZoom, ZoomInBeepsBeforeTheLargestCanvas) {
    ViewGeometry v;
    v.documentSize = {2000, 2000};
    for (const int expected : {2000, 4000, 8000}) {
        EXPECT_TRUE(v.ZoomIn());
        EXPECT_EQ(v.numerator, expected);
    }
    // At 8000 a side of 2000 measures 16000. The next doubling, to 32000, is refused: false is
    // returned and the zoom stays as it was.
    EXPECT_FALSE(v.ZoomIn());
    EXPECT_EQ(v.numerator, 8000);
}

TEST(ViewZoom, ZoomOutStopsAtAboutOneToThirtyTwo) {
    struct Case {
        int den;
        std::vector<int> steps;
    } cases[] = {{1000, {500, 250, 125, 62, 31, 31}}, {2000, {500, 250, 125, 62, 62}}};
    for (const Case &c : cases) {
        ViewGeometry v;
        v.denominator = c.den;
        for (const int expected : c.steps) {
            v.ZoomOut();
            EXPECT_EQ(v.numerator, expected) << c.den;
        }
    }
}

TEST(ViewZoom, FitInWindowFollowsTheTighterSideAndNeverGivesZero) {
    struct Case {
        QSize doc, client;
        // The expected value is the smaller of denominator * client / document over both sides:
        // the third case has 4000 across and 3200 down.
        int den, expected;
    } cases[] = {
        {{2000, 1000}, {1000, 1000}, 1000, 500}, // wider than the window: follows the width
        {{1000, 2000}, {1000, 1000}, 1000, 500}, // taller: follows the height
        {{500, 500}, {1000, 800}, 2000, 3200},   // smaller: zooms in
        {{30000, 30000}, {10, 10}, 1000, 1},     // would be 0
    };
    for (const Case &c : cases) {
        ViewGeometry v;
        v.documentSize = c.doc;
        v.denominator = c.den;
        v.FitInWindow(c.client);
        EXPECT_EQ(v.numerator, c.expected);
        // Halving a numerator of 1 would give 0, and a zoom of zero cannot be undone when mapping
        // client points back.
        v.ZoomOut();
        EXPECT_GE(v.numerator, 1);
        EXPECT_NO_FATAL_FAILURE(v.ClientToImage({5, 5}));
    }
}

TEST(ViewZoom, SavedPositionIsKeptAtOneToOne) {
    ViewGeometry v = Chart(16, 16, 2000, {400, 100});
    v.ActualSize();
    // The position is saved scaled back to 1:1: 400 * 1000 / 2000 = 200.
    EXPECT_EQ(v.savedScroll, QPoint(200, 50));
    EXPECT_EQ(v.SavedScrollAtZoom(), QPoint(200, 50));
    // ZoomIn saves the scroll at the old zoom before doubling, so the scroll must first match 1:1.
    v.scroll = {200, 50};
    v.ZoomIn();
    EXPECT_EQ(v.SavedScrollAtZoom(), QPoint(400, 100));
    v.InitialZoom();
    EXPECT_EQ(v.numerator, 1000);
    EXPECT_EQ(v.denominator, 2000);
    // InitialZoom keeps the saved (200, 50) and only halves it on reading; saving again from the
    // current scroll at 2:1 would lead to (50, 12).
    EXPECT_EQ(v.SavedScrollAtZoom(), QPoint(100, 25));
}

} // namespace
} // namespace lacewyn
