/*
 * Exercises the editing operations on an in-memory chart and a view without a window. Some tests
 * call an operation such as PenStrokeAt directly; others press and release through
 * OnToolButtonDown and OnToolButtonUp, where m_nTool picks the operation. Results are read from
 * the layer grids, the undo snapshots and what the view and ui recorded. Client y grows downwards
 * while cell rows count from the bottom, so cell positions go through At or CellToClient.
 */
#include "tools_fixture.h"

#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/edit_tool.h>
#include <lacewyn/render/tools/mouse_flags.h>

#include <QBuffer>
#include <QFile>
#include <QTemporaryDir>

namespace lacewyn {
namespace {

using namespace testing_support;
using Bytes = std::array<uint8_t, 3>;

class EditOperationsTest : public ToolsTest {};

// With shape 0 an even width has no middle cell and reaches further left and down: width 4 at (10,
// 6) covers columns 8 to 11 and rows 4 to 7. With shape 1 the pen's even widths paint what the odd
// width below paints, while the eraser clears a plus of five cells at width 3 and the full 3 x 3
// at width 4.
TEST_F(EditOperationsTest, PenAndEraserFootprints) {
    struct Case {
        int width, shape;
        bool erase;
        CellSet cells;
    } cases[] = {
        {1, 1, false, Block(10, 6, 1, 1)},
        {2, 1, false, Block(10, 6, 1, 1)},
        {3, 1, false, Block(9, 5, 3, 3)},
        {4, 1, false, Block(9, 5, 3, 3)},
        {1, 0, false, Block(10, 6, 1, 1)},
        {2, 0, false, Block(9, 5, 2, 2)},
        {3, 0, false, Block(9, 5, 3, 3)},
        {4, 0, false, Block(8, 4, 4, 4)},
        {1, 1, true, Block(10, 6, 1, 1)},
        {2, 1, true, Block(10, 6, 1, 1)},
        {3, 1, true, CellSet{{10, 5}, {9, 6}, {10, 6}, {11, 6}, {10, 7}}},
        {4, 1, true, Block(9, 5, 3, 3)},
        {1, 0, true, Block(10, 6, 1, 1)},
        {2, 0, true, Block(9, 5, 2, 2)},
        {3, 0, true, Block(9, 5, 3, 3)},
        {4, 0, true, Block(8, 4, 4, 4)},
    };
    for (const Case &c : cases) {
        const Bytes full{1, 0, 0};
        FillGrid(Base().first, c.erase ? full : Bytes{0, kEmptyBit, 0});
        doc->m_params.penWidth = c.width;
        doc->m_params.penShape = c.shape;
        const QPoint at = At(10, 6);
        if (c.erase)
            tools.EraseAt(at.x(), at.y(), view);
        else
            tools.PenStrokeAt(at.x(), at.y(), view);
        CellSet changed = StitchedCells(Base().first);
        // StitchedCells finds what is left standing, so the eraser's footprint is the complement
        // over the whole 20 x 12 grid.
        if (c.erase) {
            const CellSet all = Block(0, 0, kColumns, kRows);
            CellSet erased;
            for (const auto &cell : all)
                if (!changed.count(cell))
                    erased.insert(cell);
            changed = erased;
        }
        EXPECT_EQ(changed, c.cells) << "width " << c.width << " shape " << c.shape << " erase " << c.erase;
    }
    EXPECT_EQ(UndoDepth(*doc), 0); // the handlers push, not the operations
}

// Byte 0 of a cell is the floss, here the fixture's currentFloss 2. Byte 1 holds the kind shifted
// up by one, 3 << 1 = 6, and the empty bit as well.
TEST_F(EditOperationsTest, PenPaintsTheCurrentFlossAndKindAndRecomposes) {
    doc->m_params.drawStitch = 3;
    const QPoint at = At(4, 2);
    tools.PenStrokeAt(at.x(), at.y(), view);
    EXPECT_EQ(Cell(Base().first, 4, 2), (Bytes{2, 3 << 1, 0}));
    // The stroke itself must bring the composed image up to date, as the test makes no
    // RebuildStitchImage call.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 4, 2), (Bytes{2, 3 << 1, 0}));
    EXPECT_TRUE(view.invalidated.contains(at));
    // Outside the chart nothing happens.
    tools.PenStrokeAt(-5, -5, view);
    EXPECT_EQ(StitchedCells(Base().first).size(), 1u);
}

// The chart cell is converted to the layer's own grid, where scale 1000 is one to one. At 2000
// column 5 becomes 5 * 1000 / 2000 = 2, the same as column 4; at 500 column 3 becomes 6 and the
// block runs to 7.
TEST_F(EditOperationsTest, PenOnScaledLayers) {
    struct Case {
        int scale;
        QPoint chartCell;
        CellSet layerCells;
    } cases[] = {
        // An enlarged layer: the converted block is empty in both directions and widens to one cell.
        {2000, {4, 2}, Block(2, 1, 1, 1)},
        {2000, {5, 3}, Block(2, 1, 1, 1)},
        // A reduced layer: one chart cell covers 2 x 2 layer cells.
        {500, {3, 3}, Block(6, 6, 2, 2)},
    };
    for (const Case &c : cases) {
        const int size = c.scale == 2000 ? 10 : 40;
        CLayer &layer = AddLayer(size, size * kRows / kColumns, QPoint(0, 0), c.scale);
        doc->m_params.penShape = 0;
        const QPoint at = At(c.chartCell.x(), c.chartCell.y());
        tools.PenStrokeAt(at.x(), at.y(), view);
        EXPECT_EQ(StitchedCells(layer.first), c.layerCells) << "scale " << c.scale;
    }
}

TEST_F(EditOperationsTest, RectangleAndEllipseCommits) {
    // Draws one figure on an emptied grid with no mouse move between press and release, so the
    // commit must take its end point from the release.
    auto commit = [&](int tool, QPoint from, QPoint to) -> CellSet {
        FillGrid(Base().first, {0, kEmptyBit, 0});
        doc->m_nTool = tool;
        EXPECT_TRUE(tools.OnToolButtonDown(MK_LBUTTON, At(from.x(), from.y()), view));
        tools.OnToolButtonUp(0, At(to.x(), to.y()), view);
        return StitchedCells(Base().first);
    };
    // Columns 2 to 5 and rows 2 to 4 are 12 cells; without the interior cells (3, 3) and (4, 3)
    // the outline keeps 10.
    CellSet outline;
    for (const auto &cell : Block(2, 2, 4, 3))
        if (cell.first == 2 || cell.first == 5 || cell.second == 2 || cell.second == 4)
            outline.insert(cell);
    EXPECT_EQ(commit(TOOL_RECTANGLE, {2, 2}, {5, 4}), outline);
    EXPECT_EQ(commit(TOOL_FILLED_RECTANGLE, {2, 2}, {5, 4}), Block(2, 2, 4, 3));
    // A single-row ellipse has no interior: filled and hollow paint the same cells.
    const CellSet hollow = commit(TOOL_ELLIPSE, {2, 5}, {9, 5});
    EXPECT_FALSE(hollow.empty());
    EXPECT_EQ(commit(TOOL_FILLED_ELLIPSE, {2, 5}, {9, 5}), hollow);
    // A taller filled ellipse has cells inside its outline.
    EXPECT_GT(commit(TOOL_FILLED_ELLIPSE, {2, 1}, {12, 9}).size(),
              commit(TOOL_ELLIPSE, {2, 1}, {12, 9}).size());
    EXPECT_EQ(UndoDepth(*doc), 6); // one snapshot per commit
}

TEST_F(EditOperationsTest, LineReachesItsEndCellAndAClickPaintsOneCell) {
    doc->m_nTool = TOOL_LINE;
    tools.OnToolButtonDown(MK_LBUTTON, At(1, 1), view);
    tools.OnToolButtonUp(0, At(6, 3), view);
    const CellSet line = StitchedCells(Base().first);
    // One cell per column along the longer axis, both ends included: 6 - 1 + 1 = 6.
    EXPECT_EQ(line.size(), 6u);
    EXPECT_TRUE(line.count({1, 1}) && line.count({6, 3}));
    FillGrid(Base().first, {0, kEmptyBit, 0});
    const int depth = UndoDepth(*doc);
    tools.OnToolButtonDown(MK_LBUTTON, At(8, 8), view);
    tools.OnToolButtonUp(0, At(8, 8), view);
    EXPECT_EQ(StitchedCells(Base().first), Block(8, 8, 1, 1));
    EXPECT_EQ(UndoDepth(*doc), depth + 1);
}

TEST_F(EditOperationsTest, BackStitchesStayOnTheLayerGrid) {
    const ViewGeometry g = view.Geometry();
    // Drags between grid points, which are corners of cells, and returns how many stitches the
    // layer then holds, so a refused stitch shows as an unchanged 1.
    auto stitch = [&](QPoint from, QPoint to) {
        doc->m_nTool = TOOL_BACKSTITCH;
        tools.OnToolButtonDown(MK_LBUTTON, g.CellToClient(from.x(), from.y()), view);
        tools.OnToolButtonUp(0, g.CellToClient(to.x(), to.y()), view);
        return Base().backStitches.GetSize();
    };
    EXPECT_EQ(stitch({18, 3}, {20, 3}), 1); // ends on the right edge
    const CBackStitch &s = Base().backStitches.At(0);
    // Stored rows count from the top, so the view's row 3 is kept as 12 - 3 = 9.
    EXPECT_EQ((std::array<int, 4>{s.x1, s.y1, s.x2, s.y2}),
              (std::array<int, 4>{18, kRows - 3, 20, kRows - 3}));
    EXPECT_EQ(s.thickness, 1);
    EXPECT_EQ(stitch({19, 5}, {21, 5}), 1); // one grid point beyond the edge
    EXPECT_EQ(stitch({4, 4}, {4, 4}), 1);   // the same grid point twice
    EXPECT_EQ(stitch({20, 3}, {18, 3}), 1); // the same stitch the other way round
}

// The centre of cell (5, 5) and the point one pixel to its right share a half cell. The second
// call adds no knot but leaves the present one with the new floss.
TEST_F(EditOperationsTest, KnotsAreAddedOncePerHalfCell) {
    const QPoint at = At(5, 5);
    tools.AddKnotAt(at.x(), at.y(), view);
    doc->m_params.currentFloss = 4;
    tools.AddKnotAt(at.x() + 1, at.y(), view);
    ASSERT_EQ(Base().knots.GetSize(), 1);
    EXPECT_EQ(Base().knots.At(0).floss, 4);
    EXPECT_TRUE(view.repainted.contains(at));
    tools.AddKnotAt(-40, -40, view); // outside the layer
    EXPECT_EQ(Base().knots.GetSize(), 1);
}

// CellToClient gives the bottom left corner of a 16-pixel cell, so (12, -12) from it lies in the
// top right quarter and (3, -3) in the bottom left.
TEST_F(EditOperationsTest, ChangeThreadReadsTheQuarterOfSplitKindsOnly) {
    // Kind 15 covers the top quarters; its second plane holds stale bytes.
    SetCell(Base().first, 3, 3, {1, 15 << 1, 0});
    SetCell(Base().second, 3, 3, {3, 3, 3});
    SetCell(Base().first, 8, 8, {3, 0, 0});
    doc->RebuildStitchImage();
    doc->m_params.currentFloss = 4;
    const QPoint topRight = view.CellToClient(3, 3) + QPoint(12, -12);
    tools.ChangeThreadAt(topRight.x(), topRight.y(), view);
    EXPECT_EQ(Cell(Base().first, 3, 3)[0], 4);
    // Had the stale 3 in the second plane been taken for the clicked floss, this cell would have
    // changed instead.
    EXPECT_EQ(Cell(Base().first, 8, 8)[0], 3);
    EXPECT_EQ(UndoDepth(*doc), 1);
    // The bottom quarters are bare: a beep and nothing else.
    const QPoint bottomLeft = view.CellToClient(3, 3) + QPoint(3, -3);
    tools.ChangeThreadAt(bottomLeft.x(), bottomLeft.y(), view);
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_EQ(UndoDepth(*doc), 1);
    // Split kinds keep the other quarters' flosses in the second plane.
    SetCell(Base().first, 6, 6, {1, 25 << 1, 0});
    SetCell(Base().second, 6, 6, {2, 0, 0});
    doc->RebuildStitchImage();
    const QPoint splitTopRight = view.CellToClient(6, 6) + QPoint(12, -12);
    // Clears floss 2, which the second plane holds for this quarter; the cell keeps floss 1 and
    // drops from kind 25 to kind 7.
    tools.ClearThreadAt(splitTopRight.x(), splitTopRight.y(), view);
    EXPECT_EQ(Cell(Base().first, 6, 6), (Bytes{1, 7 << 1, 0})) << "only the top-left quarter is left";
    // An empty cell and a point outside the chart beep.
    tools.ChangeThreadAt(At(15, 1).x(), At(15, 1).y(), view);
    tools.ChangeThreadAt(-3, -3, view);
    EXPECT_EQ(ui.beeps, 3);
}

// AddLayer leaves the hidden layer current, yet it is the two visible layers that are cleared:
// visibility decides, not the current layer. Stitches of a floss other than the clicked one, 2,
// stay.
TEST_F(EditOperationsTest, ClearThreadWithoutSelectionReachesEveryVisibleLayer) {
    SetCell(Base().first, 1, 1, {2, 0, 0});
    SetCell(Base().first, 2, 1, {1, 0, 0});
    CLayer &upper = AddLayer(6, 6, QPoint(10, 2), 1000);
    SetCell(upper.first, 0, 0, {2, 0, 0});
    CLayer &hidden = AddLayer(6, 6, QPoint(0, 6), 1000);
    hidden.visible = 0;
    SetCell(hidden.first, 0, 0, {2, 0, 0});
    doc->RebuildStitchImage();
    const int updates = ui.viewUpdates;
    tools.ClearThreadAt(At(1, 1).x(), At(1, 1).y(), view);
    EXPECT_TRUE(Cell(Base().first, 1, 1)[1] & kEmptyBit);
    EXPECT_EQ(Cell(Base().first, 2, 1), (Bytes{1, 0, 0}));
    EXPECT_TRUE(Cell(upper.first, 0, 0)[1] & kEmptyBit);
    EXPECT_EQ(Cell(hidden.first, 0, 0), (Bytes{2, 0, 0}));
    EXPECT_EQ(ui.viewUpdates, updates + 1);
}

// The whole piece has to be read first: a snapshot pushed or stitches added before a read error
// would be left behind in the chart.
TEST_F(EditOperationsTest, BlackworkFillReadsThePieceBeforeChangingAnything) {
    QTemporaryDir dir;
    auto piece = NewChart(4, 4);
    piece->m_backStitches.AddUnique(
        std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, &piece->m_params.flosses));
    for (auto &layer : piece->m_layers)
        layer->backStitches.AddUnique(
            std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, &piece->m_params.flosses));
    QBuffer whole;
    whole.open(QIODevice::WriteOnly);
    WriteProject(*piece, whole);
    const QByteArray bytes = whole.data();
    const QString good = dir.filePath("piece.cse"), cut = dir.filePath("cut.cse");
    QFile goodFile(good), cutFile(cut);
    ASSERT_TRUE(goodFile.open(QIODevice::WriteOnly) && cutFile.open(QIODevice::WriteOnly));
    goodFile.write(bytes);
    cutFile.write(bytes.left(bytes.size() / 2));
    // Closing flushes the buffered bytes, so the fill below finds complete files when it opens
    // them by path.
    goodFile.close();
    cutFile.close();

    for (const QString &path : {cut, dir.filePath("missing.cse")}) {
        EXPECT_FALSE(tools.FillSelectionWithProject(path, 0));
        EXPECT_EQ(UndoDepth(*doc), 0);
        EXPECT_EQ(Base().backStitches.GetSize(), 0);
    }
    EXPECT_EQ(ui.texts.size(), 2);
    EXPECT_TRUE(tools.FillSelectionWithProject(good, 0));
    EXPECT_EQ(UndoDepth(*doc), 1);
    EXPECT_GT(Base().backStitches.GetSize(), 0);
}

// A rectangle band follows the pointer to the pixel, while a back stitch band snaps both ends to
// the nearest grid point, here a multiple of 16 pixels.
TEST_F(EditOperationsTest, BandsToggleAndBackStitchBandsSnapToGridPoints) {
    doc->m_nTool = TOOL_RECTANGLE;
    tools.OnToolButtonDown(MK_LBUTTON, {20, 20}, view);
    EXPECT_TRUE(view.captured);
    EXPECT_FALSE(view.overlay.HasBand()); // nothing drawn at the press
    tools.OnToolMouseMove(MK_LBUTTON, {60, 50}, view);
    EXPECT_EQ(view.overlay.figure, BandFigure::Rectangle);
    EXPECT_EQ(view.overlay.to, QPoint(60, 50));
    // Shift squares the band; straight above the anchor it shrinks to the anchor.
    tools.OnToolMouseMove(MK_LBUTTON | MK_SHIFT, {60, 30}, view);
    // The side is the shorter of the two distances: from (20, 20) to (60, 30) they are 40 and 10,
    // so the corner goes to (30, 30).
    EXPECT_EQ(view.overlay.to, QPoint(30, 30));
    tools.OnToolMouseMove(MK_LBUTTON | MK_SHIFT, {20, 90}, view);
    EXPECT_EQ(view.overlay.to, QPoint(20, 20));
    tools.XorRectangle(view); // drawn again: gone
    EXPECT_FALSE(view.overlay.HasBand());
    tools.EndTool(&view);
    EXPECT_FALSE(view.captured);
    EXPECT_EQ(doc->m_nTool, TOOL_MOVE);

    doc->m_nTool = TOOL_BACKSTITCH;
    tools.OnToolButtonDown(MK_LBUTTON, {17, 178}, view);
    tools.OnToolMouseMove(MK_LBUTTON, {45, 150}, view);
    // 17 rounds to 16 and 178 to 11 * 16 = 176; 45 rounds up to 48 and 150 down to 144.
    EXPECT_EQ(view.overlay.from, QPoint(16, 176));
    EXPECT_EQ(view.overlay.to, QPoint(48, 144));
}

TEST(EditTools, CursorTable) {
    EXPECT_EQ(ToolCursorId(TOOL_MOVE), 0);
    EXPECT_EQ(ToolCursorId(TOOL_PEN), 259);
    EXPECT_EQ(ToolCursorId(TOOL_KNOT_ERASER), 1256);
    EXPECT_EQ(ToolCursorId(TOOL_MOTIF_STAMP), 1257);
    EXPECT_EQ(ToolCursorId(TOOL_NEUTRAL), 0);
    EXPECT_EQ(ToolCursorId(22), 0);
}

} // namespace
} // namespace lacewyn
