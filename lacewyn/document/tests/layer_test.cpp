/*
 * Exercises layer editing, floss remapping, copy sharing, thumbnails, hit tests and the layer list
 * on small hand-made grids. The first grid holds a cell's floss and, shifted left by one, its
 * stitch kind, with bit 0 of that byte marking an empty cell; the second adds flosses for split
 * cells. Grid rows count up from the bottom, whereas back-stitch and knot coordinates count down
 * from the top, so tests that mix them flip by the grid height. Selections are given in chart
 * coordinates and reach the grid through the layer's position.
 */
#include "chart_fixtures.h"
#include "layer_fixtures.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using testing_support::Cell;
using testing_support::ChartTestApp;
using testing_support::Mask;
using testing_support::SetCell;

using Bytes = std::array<uint8_t, 3>;

TEST(CLayer, NewLayerIsEmpty) {
    const CLayer layer(10, 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 10; ++x)
            EXPECT_EQ(Cell(layer.first, x, y), (Bytes{0, 1, 0}));
    EXPECT_EQ(layer.GetRect(), QRect(0, 0, 10, 5));
}

// The Part's edge cases of layer editing, one row each.
TEST(CLayer, EditingEdgeCases) {
    // run is a plain function pointer, so the lambdas capture nothing and each builds its own
    // layer. A failed ASSERT leaves only its own lambda, and the later cases still run.
    struct Case {
        const char *name;
        void (*run)();
    };
    const Case cases[] = {
        {"resize doubles stitches and keeps split cells",
         [] {
             CLayer layer(10, 10);
             layer.backStitches.AddUnique(std::make_unique<CBackStitch>(1, 2, 3, 4, 0, 1, nullptr));
             layer.knots.AddKnot(std::make_unique<CFrenchKnot>(5, 7, 0, 1, nullptr));
             SetCell(layer.first, 3, 4, {1, 33 << 1, 0});
             SetCell(layer.second, 3, 4, {2, 3, 4});
             // Doubling the grid doubles back-stitch grid points and knot half-cells alike, and
             // cell (3, 4) fills the square (6, 8) to (7, 9). The second grid must be copied
             // along, or the split cell would lose its flosses.
             layer.Resize(10, 10, 20, 20, 0);
             EXPECT_EQ(layer.GridWidth(), 20);
             const CBackStitch &s = layer.backStitches.At(0);
             EXPECT_EQ(std::tie(s.x1, s.y1, s.x2, s.y2), std::make_tuple(2, 4, 6, 8));
             EXPECT_EQ(std::tie(layer.knots.At(0).x, layer.knots.At(0).y), std::make_tuple(10, 14));
             for (QPoint p : {QPoint(6, 8), QPoint(7, 9)}) {
                 EXPECT_EQ(Cell(layer.first, p.x(), p.y()), (Bytes{1, 33 << 1, 0}));
                 EXPECT_EQ(Cell(layer.second, p.x(), p.y()), (Bytes{2, 3, 4}));
             }
         }},
        {"resize from size 0 changes nothing",
         [] {
             CLayer layer(4, 4);
             layer.position = {2, 2};
             // The old width of 0 gives no ratio to scale by, so grid and position must both stay
             // as they are.
             layer.Resize(0, 4, 8, 8, 0);
             EXPECT_EQ(layer.GridWidth(), 4);
             EXPECT_EQ(layer.position, QPoint(2, 2));
         }},
        {"clearing one end of a back stitch keeps it",
         [] {
             CLayer layer(10, 10);
             // Grid point (2, 7) is the top-left corner of grid cell (2, 2).
             layer.backStitches.AddUnique(std::make_unique<CBackStitch>(2, 7, 5, 7, 0, 1, nullptr));
             // Both ends of this one lie in the masked cells (2, 2) and (3, 2), so it goes; the
             // one above ends at x 5, outside, and stays.
             layer.backStitches.AddUnique(std::make_unique<CBackStitch>(2, 7, 3, 7, 0, 1, nullptr));
             layer.knots.AddKnot(std::make_unique<CFrenchKnot>(5, 15, 0, 1, nullptr)); // cell (2, 2)
             const QRect rect(2, 2, 2, 1);
             const WAPtr mask = Mask(rect, {{2, 2}, {3, 2}});
             SetCell(layer.first, 2, 2, {4, 0, 0});
             layer.textLayer = 1;
             layer.ClearSelection({rect, mask.get(), false});
             ASSERT_EQ(layer.backStitches.GetSize(), 1);
             EXPECT_EQ(layer.backStitches.At(0).x2, 5);
             EXPECT_EQ(layer.knots.GetSize(), 0);
             // Clearing sets the empty bit but leaves floss 4 in byte 0, so a reader must test the
             // bit before using the floss.
             EXPECT_EQ(Cell(layer.first, 2, 2), (Bytes{4, 1, 0}));
             EXPECT_EQ(layer.textLayer, 0);
         }},
        {"removing a floss from a split cell",
         [] {
             CLayer layer(2, 2);
             SetCell(layer.first, 0, 0, {9, 26 << 1, 0});
             SetCell(layer.second, 0, 0, {3, 0, 5});
             SetCell(layer.first, 1, 0, {3, 34 << 1, 0});
             SetCell(layer.second, 1, 0, {0, 0, 3});
             const QRect rect(0, 0, 2, 1);
             const WAPtr mask = Mask(rect, {{0, 0}, {1, 0}});
             // New floss -1 means removal of floss 3. The first cell is left with floss 5 alone
             // and changes from split kind 26 to kind 10; the second has nothing left and turns
             // empty.
             EXPECT_EQ(layer.ReplaceColorInMask({rect, mask.get(), false}, -1, 3), 1);
             EXPECT_EQ(Cell(layer.first, 0, 0), (Bytes{5, 10 << 1, 0}));
             EXPECT_EQ(Cell(layer.first, 1, 0)[1] & kEmptyBit, 1); // no quarter left
         }},
        {"replacing a floss in whole cells",
         [] {
             CLayer layer(3, 1);
             SetCell(layer.first, 0, 0, {3, 7 << 1, 9});
             SetCell(layer.first, 1, 0, {4, 0, 0});
             SetCell(layer.first, 2, 0, {3, 0, 0});
             const QRect rect(0, 0, 3, 1);
             const WAPtr mask = Mask(rect, {{0, 0}, {1, 0}});
             // Arguments run new floss, then old. A match keeps its kind, while its third byte 9
             // becomes 0.
             layer.ReplaceColorInMask({rect, mask.get(), false}, 6, 3);
             EXPECT_EQ(Cell(layer.first, 0, 0), (Bytes{6, 7 << 1, 0}));
             EXPECT_EQ(Cell(layer.first, 1, 0), (Bytes{4, 0, 0}));
             EXPECT_EQ(Cell(layer.first, 2, 0), (Bytes{3, 0, 0})); // not selected
             EXPECT_EQ(layer.ReplaceColorInMask({QRect(5, 5, 1, 1), mask.get(), false}, 6, 3), 0);
         }},
        {"filling an inverted selection",
         [] {
             CLayer layer(3, 1);
             layer.position = {10, 10};
             const QRect rect(10, 10, 3, 1);
             // The mask marks the middle cell and the inverted flag turns that round, so chart x
             // 10 and 12 are filled, layer cells 0 and 2.
             const WAPtr mask = Mask(rect, {{11, 10}});
             EXPECT_EQ(layer.FillSelection({rect, mask.get(), true}, 2, 5), 1);
             EXPECT_EQ(Cell(layer.first, 0, 0), (Bytes{2, 5 << 1, 0}));
             EXPECT_EQ(Cell(layer.first, 1, 0), (Bytes{0, 1, 0}));
             EXPECT_EQ(Cell(layer.first, 2, 0), (Bytes{2, 5 << 1, 0}));
         }},
        {"rotating a text layer does nothing",
         [] {
             CLayer layer(3, 2);
             layer.textLayer = 1;
             // The flag makes Rotate leave the 3 x 2 grid untouched; once it is off, 90 degrees
             // swaps the sides.
             layer.Rotate(90);
             EXPECT_EQ(layer.GridWidth(), 3);
             layer.textLayer = 0;
             layer.Rotate(90);
             EXPECT_EQ(layer.GridWidth(), 2);
             EXPECT_EQ(layer.GridHeight(), 3);
         }},
        {"baking the scale",
         [] {
             CLayer layer(4, 2);
             SetCell(layer.first, 3, 1, {7, 0, 0});
             // Scales are in thousandths, so 2000 doubles the width: column 3 becomes columns 6
             // and 7. Afterwards the scale must be 1000 again, or it would apply a second time.
             layer.scaleX = 2000;
             layer.ApplyScale();
             EXPECT_EQ(layer.GridWidth(), 8);
             EXPECT_EQ(layer.GridHeight(), 2);
             EXPECT_EQ(Cell(layer.first, 7, 1), (Bytes{7, 0, 0}));
             EXPECT_EQ(layer.scaleX, 1000);
         }},
        {"back-stitch hit tests",
         [] {
             CLayer layer(10, 10);
             layer.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 4, 1, 0, 1, nullptr));
             layer.backStitches.AddUnique(std::make_unique<CBackStitch>(8, 0, 8, 10, 0, 1, nullptr));
             // Cell (4, 9) is grid point (4, 0) after the flip: the first segment passes 3
             // quarter-cells from it.
             EXPECT_EQ(layer.HitTestBackStitch({4, 9}), 0);
             EXPECT_EQ(layer.HitTestBackStitch({7, 5}), -1); // 4 quarter-cells from x = 8
             EXPECT_EQ(layer.HitTestBackStitch({8, 5}), 1);
             int end = -1;
             // Grid points number one more than cells in each direction, so the bottom ones need
             // cell row -1: 10 - 1 + 1 = 10, the second end of the vertical stitch.
             EXPECT_EQ(layer.FindBackStitchEnd(8, -1, &end), 1);
             EXPECT_EQ(end, 1);
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        c.run();
    }
}

// Filling works in runs of selected mask bytes: every layout of mask and layer must select
// exactly the cells that the selection's own per-cell test selects.
TEST(CLayer, FillSelectionMatchesTheCellTest) {
    struct Case {
        QPoint layerAt;
        QRect rect;
        bool inverted;
    };
    // One rectangle starts left of the layer and the last reaches past two of its sides, so runs
    // of mask bytes must be cut at the layer's edges.
    const Case cases[] = {
        {{0, 0}, QRect(0, 0, 37, 4), false},  {{0, 0}, QRect(0, 0, 37, 4), true},
        {{5, 1}, QRect(-3, 0, 37, 4), false}, {{5, 1}, QRect(-3, 0, 37, 4), true},
        {{-4, 0}, QRect(9, 2, 37, 4), false}, {{-4, 0}, QRect(9, 2, 37, 4), true},
        {{0, 0}, QRect(0, 0, 60, 9), true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.layerAt.x() << "," << c.rect.x() << "," << c.inverted);
        std::vector<QPoint> picked;
        // The modulus scatters short runs; on odd rows a block of 17 cells, offsets 13 to 29, adds
        // a long one.
        for (int y = c.rect.top(); y <= c.rect.bottom(); ++y)
            for (int x = c.rect.left(); x <= c.rect.right(); ++x)
                if ((x * 7 + y * 3) % 5 < 2 || (x > c.rect.left() + 12 && x < c.rect.left() + 30 && y % 2))
                    picked.push_back({x, y});
        WAPtr mask = Mask(c.rect, {});
        for (QPoint p : picked)
            mask->GetAccess()->GetWriteRow(p.y() - c.rect.y())[p.x() - c.rect.x()] = 1;
        const ChartSelection selection{c.rect, mask.get(), c.inverted};
        CLayer layer(50, 6);
        layer.position = c.layerAt;
        layer.FillSelection(selection, 4, 2);
        const Bytes filled{4, 2 << 1, 0}, empty{0, 1, 0};
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 50; ++x) {
                const QPoint chart = c.layerAt + QPoint(x, y);
                // The rectangle is tested first, because an inverted selection still ends at its
                // rectangle and does not take in the rest of the chart.
                const bool expected = c.rect.contains(chart) && selection.Selected(chart.x(), chart.y());
                EXPECT_EQ(Cell(layer.first, x, y), expected ? filled : empty) << x << "," << y;
            }
    }
}

TEST(CLayer, RemapToFlossesUsesTheNearestNewFloss) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    CStitchParams old;
    old.flosses = {CFlossColor{{}, {}, {}, 1, 0, 250, 0, 0}, CFlossColor{{}, {}, {}, 2, 1, 0, 0, 240}};
    CStitchParams now = old;
    // The new list has blue first and red second, so old index 0 maps to 1 and 1 to 0.
    now.flosses = {CFlossColor{{}, {}, {}, 3, 0, 0, 0, 255}, CFlossColor{{}, {}, {}, 4, 1, 255, 0, 0}};
    CLayer layer(2, 1);
    SetCell(layer.first, 0, 0, {0, 0, 0});
    SetCell(layer.first, 1, 0, {1, 25 << 1, 0});
    SetCell(layer.second, 1, 0, {0, 9, 9});
    layer.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 1, 1, nullptr));
    // Floss -1 names no entry and must pass through unmapped.
    layer.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 2, 1, -1, 1, nullptr));
    layer.knots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 0, 1, nullptr));
    EXPECT_THROW(layer.RemapToFlosses(old, now), InvalidArgument); // the stale 9 of a split cell
    SetCell(layer.second, 1, 0, {0, 1, 1});
    SetCell(layer.first, 1, 0, {1, 25 << 1, 0});
    layer.RemapToFlosses(old, now);
    EXPECT_EQ(Cell(layer.first, 0, 0)[0], 1);
    EXPECT_EQ(Cell(layer.second, 1, 0), (Bytes{1, 0, 0}));
    EXPECT_EQ(layer.backStitches.At(0).floss, 0);
    EXPECT_EQ(layer.backStitches.At(1).floss, -1);
    EXPECT_EQ(layer.knots.At(0).floss, 1);
}

TEST(CLayer, RemapToFlossesChecksOnlyFilledCells) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    CStitchParams old;
    old.flosses = {CFlossColor{{}, {}, {}, 1, 0, 250, 0, 0}, CFlossColor{{}, {}, {}, 2, 1, 0, 0, 240}};
    CStitchParams now = old;
    std::swap(now.flosses[0], now.flosses[1]);
    CLayer layer(20, 2);
    SetCell(layer.first, 17, 1, {200, kEmptyBit, 0}); // an empty cell keeps whatever byte 0 held
    SetCell(layer.first, 3, 0, {1, 0, 0});
    layer.RemapToFlosses(old, now);
    EXPECT_EQ(Cell(layer.first, 17, 1), (Bytes{200, kEmptyBit, 0}));
    EXPECT_EQ(Cell(layer.first, 3, 0), (Bytes{0, 0, 0}));
    // Index 2 is one past the two old flosses. The check must come before any write, or the layer
    // would be left half remapped: the cell at (3, 0) would turn from 0 to 1.
    SetCell(layer.first, 18, 1, {2, 0, 0});
    EXPECT_THROW(layer.RemapToFlosses(old, now), InvalidArgument);
    EXPECT_EQ(Cell(layer.first, 3, 0), (Bytes{0, 0, 0})); // nothing changed
}

TEST(CLayer, SetFromDocumentSharesTheImageUntilEitherWrites) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    CStitchParams params;
    const CLayer document(3, 2);
    SetCell(document.first, 1, 1, {2, 0, 0});
    CBSObArray stitches;
    stitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 2, 1, nullptr));
    CFKObArray knots;
    knots.AddKnot(std::make_unique<CFrenchKnot>(1, 1, 2, 1, nullptr));
    CLayer layer(1, 1);
    layer.SetFromDocument(document.first, document.second, stitches, knots, params);
    EXPECT_EQ(Cell(layer.first, 1, 1), (Bytes{2, 0, 0}));
    EXPECT_EQ(layer.backStitches.GetSize(), 1);
    EXPECT_EQ(layer.knots.GetSize(), 1);
    // The longer side becomes 64 and the other follows in whole pixels: 64 * 2 / 3 = 42.
    EXPECT_EQ(layer.thumbnailExtent, QSize(64, 42));
    // Writing through the layer must first detach its grid, or the document's cell would turn to 3
    // as well.
    SetCell(layer.first, 1, 1, {3, 0, 0});
    EXPECT_EQ(Cell(document.first, 1, 1), (Bytes{2, 0, 0}));
}

// Selection edits of a copied layer unshare only the grid bands whose cells they change.
TEST(CLayer, SelectionEditsKeepUnchangedBandsShared) {
    CLayer layer(4, 4 * kGridBandRows.rows);
    const int row = kGridBandRows.rows + 2;
    SetCell(layer.first, 2, row, {3, 0, 0});
    const CLayer snapshot(layer);
    // A null mask with the inverted flag selects the whole rectangle.
    const QRect whole(0, 0, 4, layer.GridHeight());
    // Nothing of floss 7 anywhere: every band stays shared.
    EXPECT_EQ(layer.ReplaceColorInMask({whole, nullptr, true}, 5, 7), 1);
    // Equal row addresses prove shared storage, which equal cell values would not.
    const auto shared = [&](int y) {
        return layer.first->GetReadAccess()->GetReadRow(y) == snapshot.first->GetReadAccess()->GetReadRow(y);
    };
    for (int y = 0; y < layer.GridHeight(); ++y)
        ASSERT_TRUE(shared(y)) << y;
    layer.ReplaceColorInMask({whole, nullptr, true}, 5, 3);
    EXPECT_EQ(Cell(layer.first, 2, row), (Bytes{5, 0, 0}));
    EXPECT_EQ(Cell(snapshot.first, 2, row), (Bytes{3, 0, 0}));
    // The changed row, two past the first band, lies in band 1, so only that band may have been
    // copied.
    for (int y = 0; y < layer.GridHeight(); ++y)
        EXPECT_EQ(shared(y), y / kGridBandRows.rows != 1) << y;
}

TEST(RenderChartColors, KeepsTheAspectRatioAndRowsRunUp) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    CStitchParams params;
    params.flosses = {CFlossColor{{}, {}, {}, 1, 0, 10, 20, 30}};
    CLayer layer(4, 2);
    SetCell(layer.first, 0, 0, {0, 0, 0}); // bottom-left
    QRect rect(0, 0, 64, 60);
    std::vector<uint8_t> pixels(kThumbnailBufferBytes, 0xEE);
    // rect goes in as the space available and comes back as the size used: 4 x 2 cells in 64 x 60
    // give 16-pixel cells and 64 x 32.
    RenderChartColors(params, *layer.first, &rect, pixels.data());
    EXPECT_EQ(rect.size(), QSize(64, 32));
    EXPECT_EQ(pixels[0], 30); // first stored row is the bottom: blue, green, red
    EXPECT_EQ(pixels[2], 10);
    // Row 31 is the top one, at 64 * 3 bytes per row; its first cell is empty and shows the canvas
    // colour.
    const size_t topRow = 31 * 64 * 3;
    EXPECT_EQ(pixels[topRow], params.canvasColor[2]);
    SetCell(layer.first, 1, 1, {5, 0, 0});
    EXPECT_THROW(RenderChartColors(params, *layer.first, &rect, pixels.data()), InvalidArgument);
    layer.first = nullptr;
    layer.UpdateThumbnail(params);
    EXPECT_EQ(layer.thumbnailExtent, QSize(0, 0));
}

TEST(CLayer, FindKnotAtConvertsThroughTheViewAndTheLayer) {
    CLayer layer(4, 3);
    layer.position = {2, 1};
    // Pixel (70, 90) is chart half-cell (7, 9). The layer starts 2 cells from the left and 6 - 1 -
    // 3 = 2 cells below the chart's top, so 4 is taken off each: (3, 5), the knot.
    layer.knots.AddKnot(std::make_unique<CFrenchKnot>(3, 5, 0, 1, nullptr));
    // The view maps client pixels to chart half-cells at 10 pixels each.
    const ClientToHalfCell view = [](QPoint client) { return QPoint(client.x() / 10, client.y() / 10); };
    // Chart height 6: half-cell y 5 + 2 (3 + 1 - 6) = 1 on the layer; x 7 - 4 = 3.
    EXPECT_EQ(layer.FindKnotAt(QPoint(70, 90), view, 6), 0);
    EXPECT_EQ(layer.FindKnotAt(QPoint(71, 99), view, 6), 0);
    EXPECT_EQ(layer.FindKnotAt(QPoint(80, 90), view, 6), -1);
}

TEST(CLayer, ResizeByHandleMovesOneCornerOrEdge) {
    struct Case {
        int handle;
        QPoint cell;
        QRect rect; // expected rectangle on the chart
    };
    // A 10 x 4 grid at (5, 5): rectangle (5, 5)-(14, 8).
    const Case cases[] = {
        {1, {3, 4}, QRect(QPoint(3, 4), QPoint(14, 8))},
        {2, {0, 1}, QRect(QPoint(5, 1), QPoint(14, 8))},
        {4, {24, 0}, QRect(QPoint(5, 5), QPoint(24, 8))},
        {5, {9, 12}, QRect(QPoint(5, 5), QPoint(9, 12))},
        {8, {0, 99}, QRect(QPoint(0, 5), QPoint(14, 8))},
        {5, {5, 5}, QRect(QPoint(5, 5), QPoint(14, 8))},  // 1 x 1 is ignored
        {7, {14, 6}, QRect(QPoint(5, 5), QPoint(14, 8))}, // 1 wide is ignored
        {9, {0, 0}, QRect(QPoint(5, 5), QPoint(14, 8))},  // no such handle
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.handle);
        CLayer layer(10, 4);
        layer.position = {5, 5};
        // Handles 1 and 5 move opposite corners; 2, 4 and 8 move one edge and leave the cell's
        // other coordinate unused. Handle 4 to x 24 spreads 10 columns over 20 cells, twice the
        // width.
        layer.ResizeByHandle(c.handle, c.cell);
        EXPECT_EQ(layer.GetRect(), c.rect);
        EXPECT_EQ(layer.GridWidth(), 10); // only the scale changes
    }
}

TEST(CLayer, ListRowsRunFromTheTopLayerDown) {
    const LayerListMetrics list{3, 200, 10};
    // Rows lie 64 pixels apart, the last layer first: row 0 starts at (3 - 1 - 0) * 64 - 10 = 118,
    // with 10 as the scroll offset. At 65 high, neighbours share one pixel line.
    EXPECT_EQ(list.RowRect(2), QRect(0, -10, 200, 65));
    EXPECT_EQ(list.RowRect(0), QRect(0, 118, 200, 65));
    // The visibility box of the middle row is (14, 75)-(35, 96).
    EXPECT_TRUE(CLayer::HitVisibilityBox(list, 1, QPoint(14, 75)));
    EXPECT_TRUE(CLayer::HitVisibilityBox(list, 1, QPoint(35, 96)));
    EXPECT_FALSE(CLayer::HitVisibilityBox(list, 1, QPoint(36, 80)));
    EXPECT_FALSE(CLayer::HitVisibilityBox(list, 1, QPoint(20, 74)));
    EXPECT_FALSE(CLayer::HitVisibilityBox(list, 0, QPoint(20, 80)));
}

TEST(CLayer, DrawListRowShowsTheCurrentRowAndTheThumbnail) {
    ChartTestApp t;
    t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}});
    CStitchParams params;
    params.flosses = {CFlossColor{{}, {}, {}, 1, 0, 10, 20, 30}};
    CLayer layer(2, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
            SetCell(layer.first, x, y, {0, 0, 0});
    // DrawListRow gets no floss list, so the thumbnail must be made here, after the cells are
    // filled.
    layer.UpdateThumbnail(params);
    layer.current = 1;
    QImage image(200, 130, QImage::Format_RGB32);
    image.fill(Qt::black);
    {
        // The painter has to be gone before the image is read, hence the block.
        QPainter painter(&image);
        layer.DrawListRow(painter, LayerListMetrics{2, 200, 0}, 1);
    }
    EXPECT_EQ(image.pixelColor(5, 5), QColor(170, 199, 245));
    EXPECT_EQ(image.pixelColor(54 + 30, 2 + 30), QColor(10, 20, 30)); // 60 x 60 thumbnail, centred
    EXPECT_EQ(image.pixelColor(5, 100), QColor(Qt::black));           // the base layer's row is untouched
    EXPECT_EQ(image.pixelColor(14, 21), QColor(128, 128, 128));       // a visible layer's box is sunken
}

} // namespace
} // namespace lacewyn
