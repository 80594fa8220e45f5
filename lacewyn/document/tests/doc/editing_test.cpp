/*
 * Checks the editing operations on a chart: brush stamping, inserting projects and motifs, layer
 * order, picking, counting and resizing, plus the geometry helpers beneath them. A cell has three
 * bytes in the first plane and three in the second. Byte 0 of the first is a floss index, byte 1
 * holds the stitch kind shifted left by one with the empty bit below it, and the second plane
 * gives the flosses of quarters 1, 2 and 3. Edits go to the grids of the current layer, while
 * m_pStitchImage is the composite of the layers, so a test that writes one of them directly
 * changes just that one.
 */
#include "doc_fixtures.h"

#include <lacewyn/document/doc/chart_drawing.h>
#include <lacewyn/document/project/project_file.h>

#include <QTemporaryDir>

#include <memory>
#include <set>
#include <tuple>

namespace lacewyn {
namespace {

using namespace testing_support;
using Bytes = std::array<uint8_t, 3>;

// Adds helpers that turn grids into sets of (x, y) cells, so that a wrong brush shape fails with
// the exact cells listed.
class EditingTest : public DocTest {
protected:
    // Collects the cells of the current layer whose empty bit is clear. The coordinates are the
    // layer's own, not the chart's, and the document must have a current layer because the pointer
    // is used unchecked.
    std::set<std::pair<int, int>> Painted(CLacewyn40Doc &doc) {
        std::set<std::pair<int, int>> out;
        const CLayer &layer = *doc.GetCurrentLayer();
        for (int y = 0; y < layer.GridHeight(); ++y)
            for (int x = 0; x < layer.GridWidth(); ++x)
                if (!(Cell(layer.first, x, y)[1] & kEmptyBit))
                    out.insert({x, y});
        return out;
    }
    // A project to insert: empty grids of width x height and the given flosses.
    static std::unique_ptr<CLacewyn40Doc> GridProject(int width, int height, FlossArray flosses) {
        auto project = std::make_unique<CLacewyn40Doc>();
        // The project gets composite grids but no layers, and its flosses replace those the
        // constructor loaded, so the indices in its cells refer to exactly the list passed in.
        std::tie(project->m_pStitchImage, project->m_pSecondPlane) = NewStitchGrids(width, height);
        project->m_params.flosses = std::move(flosses);
        return project;
    }
    static std::set<std::pair<int, int>> Block(int left, int top, int side) {
        std::set<std::pair<int, int>> out;
        for (int y = top; y < top + side; ++y)
            for (int x = left; x < left + side; ++x)
                out.insert({x, y});
        return out;
    }
};

// Shape 0 paints the full width, starting width / 2 cells left of and above the centre: width 4
// starts at 10 - 2 = 8 and covers 8 to 11. Shape 1 stays centred by dropping an even width to the
// odd one below, so width 4 covers 9 to 11, the same as width 3.
TEST_F(EditingTest, BrushCoverageByWidthAndShape) {
    struct Case {
        int width, shape;
        std::set<std::pair<int, int>> cells;
    } cases[] = {
        {1, 1, Block(10, 10, 1)}, {1, 0, Block(10, 10, 1)}, {2, 1, Block(10, 10, 1)}, {2, 0, Block(9, 9, 2)},
        {3, 1, Block(9, 9, 3)},   {3, 0, Block(9, 9, 3)},   {4, 1, Block(9, 9, 3)},   {4, 0, Block(8, 8, 4)},
        {5, 1, Block(8, 8, 5)},   {5, 0, Block(8, 8, 5)},   {6, 1, Block(8, 8, 5)},   {6, 0, Block(7, 7, 6)},
    };
    for (const Case &c : cases) {
        auto doc = NewChart(20, 20);
        doc->m_params.penWidth = c.width;
        doc->m_params.penShape = c.shape;
        // The stamp writes through these two accessors of the document, one for each plane, so
        // they have to be open before the callback runs.
        doc->m_pLayerPix = std::make_unique<WAPIX>(doc->m_layers[0]->first.get(), 1);
        doc->m_pLayerPix2 = std::make_unique<WAPIX>(doc->m_layers[0]->second.get(), 1);
        StampBrushCallback(10, 10, doc.get());
        doc->m_pLayerPix.reset();
        EXPECT_EQ(Painted(*doc), c.cells) << "width " << c.width << " shape " << c.shape;
    }
}

TEST_F(EditingTest, BrushMapsIntoTheLayerAndMergesUnlessShiftIsHeld) {
    auto doc = NewChart(20, 20);
    auto layer = std::make_unique<CLayer>(10, 10);
    layer->position = QPoint(4, 6);
    // Scales are in thousandths, so 500 makes each layer cell half a chart cell wide. Chart cell
    // (5, 8) becomes ((5 - 4) * 2, (8 - 6) * 2) = (2, 4) in the layer.
    layer->scaleX = layer->scaleY = 500;
    SetCell(layer->first, 2, 4, {1, 7 << 1, 0}); // quarter 0, floss 1
    SetCell(layer->first, 4, 4, {1, 7 << 1, 0});
    layer->current = 1;
    // The first flagged layer counts as current, so the flag of the bottom layer must be cleared
    // for the brush to reach the upper one.
    doc->m_layers[0]->current = 0;
    doc->m_layers.push_back(std::move(layer));
    CLayer &upper = *doc->m_layers[1];
    doc->m_pLayerPix = std::make_unique<WAPIX>(upper.first.get(), 1);
    doc->m_pLayerPix2 = std::make_unique<WAPIX>(upper.second.get(), 1);
    doc->m_params.penWidth = 1;
    doc->m_params.drawStitch = 8; // quarter 1
    doc->m_params.currentFloss = 3;
    StampBrushCallback(5, 8, doc.get()); // layer cell (2, 4)
    // Merging keeps floss 1 for quarter 0 and turns kind 7 into 25, which covers quarters 0 and 1.
    // Quarter 1 takes floss 3 from the second plane, where all three bytes are filled with it.
    EXPECT_EQ(Cell(upper.first, 2, 4), (Bytes{1, 25 << 1, 0}));
    EXPECT_EQ(Cell(upper.second, 2, 4), (Bytes{3, 3, 3}));
    doc->m_bBrushOverwrite = true;
    StampBrushCallback(6, 8, doc.get()); // layer cell (4, 4)
    // With overwriting on, the old quarter is gone: the kind is the plain 8 and byte 0 names the
    // drawing floss instead of floss 1.
    EXPECT_EQ(Cell(upper.first, 4, 4), (Bytes{3, 8 << 1, 0}));
    StampBrushCallback(100, 100, doc.get()); // outside the layer: nothing
}

// The walk goes from (0, radius) to (radius, 0) one cell along one axis at a time: for radius 5
// that is five steps down, five across and the starting point, 11 in all. It leaves straight down
// and arrives along y = 0, so the arc bends towards the corner (0, 0).
TEST(PlotEllipse, QuarterWalks) {
    for (int radius : {5, 50}) {
        std::vector<std::pair<int, int>> points;
        PlotEllipse(
            0, radius, 0, 0, radius, 0,
            [](int x, int y, void *data) {
                // The lambda captures nothing; the vector reaches it through the untyped data
                // pointer handed to PlotEllipse as the last argument.
                static_cast<decltype(points) *>(data)->push_back({x, y});
            },
            &points);
        ASSERT_EQ(points.size(), size_t(2 * radius + 1)) << radius;
        EXPECT_EQ(points.front(), std::make_pair(0, radius));
        EXPECT_EQ(points.back(), std::make_pair(radius, 0));
        if (radius == 5) {
            EXPECT_EQ(points[1], std::make_pair(0, 4));
            EXPECT_EQ(points[2], std::make_pair(0, 3));
            EXPECT_EQ(points[8], std::make_pair(3, 0));
            EXPECT_EQ(points[9], std::make_pair(4, 0));
        }
    }
}

TEST(PlotEllipse, LargeRadiiLeaveNoGaps) {
    std::vector<std::pair<int, int>> points;
    PlotEllipse(
        0, 3000, 0, 0, 3000, 0,
        [](int x, int y, void *data) {
            static_cast<decltype(points) *>(data)->push_back({x, y});
        },
        &points);
    // Neighbouring points may differ by at most one on each axis, so a diagonal step passes and a
    // skipped cell does not. ASSERT stops at the first gap instead of reporting thousands.
    for (size_t i = 1; i < points.size(); ++i) {
        ASSERT_LE(std::abs(points[i].first - points[i - 1].first), 1) << i;
        ASSERT_LE(std::abs(points[i].second - points[i - 1].second), 1) << i;
    }
    EXPECT_EQ(points.back(), std::make_pair(3000, 0));
}

// Three covered quarters of one floss form the stitch, and the answer is 3 minus the quarter left
// out: with quarter 2 missing it is 1. The floss of the missing quarter, 9 in the table, is
// ignored. Four or two covered quarters, or a differing floss among the three, give -1.
TEST(FindThreeQuarterStitch, Table) {
    struct Case {
        int covered[4];
        int flosses[4];
        int answer;
    } cases[] = {
        {{1, 1, 1, 0}, {2, 2, 2, 9}, 0},  {{1, 1, 0, 1}, {2, 2, 9, 2}, 1},  {{1, 0, 1, 1}, {2, 9, 2, 2}, 2},
        {{0, 1, 1, 1}, {9, 2, 2, 2}, 3},  {{1, 1, 1, 1}, {2, 2, 2, 2}, -1}, {{1, 1, 1, 0}, {2, 3, 2, 2}, -1},
        {{1, 1, 0, 0}, {2, 2, 2, 2}, -1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FindThreeQuarterStitch(c.covered, c.flosses), c.answer);
}

// The nine bytes are the 3 x 3 neighbourhood row by row, with the centre at index 4 and the edges
// at 1, 3, 5 and 7. Answers 1 to 4 stand for top-left, top-right, bottom-left and bottom-right.
// Weight in the corners alone decides nothing.
TEST(ClassifyNeighbourhood, Table) {
    struct Case {
        uint8_t bytes[9];
        int answer;
    } cases[] = {
        {{0, 0, 0, 0, 1, 0, 0, 0, 0}, -1},         // centre set
        {{0, 0, 0, 0, 0, 0, 0, 0, 0}, -1},         // no weight
        {{255, 0, 255, 0, 0, 0, 255, 0, 255}, -1}, // corners only
        {{0, 255, 0, 0, 0, 255, 0, 0, 0}, 2},      // top and right edges
        {{0, 0, 0, 255, 0, 0, 0, 255, 0}, 3},      // left and bottom
        {{0, 0, 0, 0, 0, 255, 0, 255, 255}, 4},    // right and bottom
        {{255, 255, 0, 255, 0, 0, 0, 0, 0}, 1},    // top and left
        {{0, 255, 0, 255, 0, 255, 0, 255, 0}, 2},  // all edges: top-right wins ties
    };
    for (const Case &c : cases)
        EXPECT_EQ(ClassifyNeighbourhood(c.bytes), c.answer);
}

TEST_F(EditingTest, InsertProjectCentresAndSqueezesToTheChart) {
    auto doc = NewChart(200, 200);
    const auto project = GridProject(400, 100, {CFlossColor{"Other", "", "Teal", 5, 3, 0, 128, 128}});
    SetCell(project->m_pStitchImage, 0, 0, {0, 0, 0});
    const int flossesBefore = doc->m_params.FlossCount();
    ASSERT_EQ(doc->InsertProject(*project, 0), 1);
    ASSERT_EQ(doc->GetLayerCount(), 2);
    const CLayer &layer = *doc->m_layers[1];
    // Each axis is squeezed on its own and never enlarged here: 400 cells into 200 gives 500,
    // while 100 cells fit and stay at 1000. The remaining 200 - 100 rows are split evenly, which
    // puts the layer at y = 50.
    EXPECT_EQ(layer.scaleX, 500);
    EXPECT_EQ(layer.scaleY, 1000);
    EXPECT_EQ(layer.position, QPoint(0, 50));
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 1);
    EXPECT_EQ(doc->m_params.FlossCount(), flossesBefore + 1);
    // The project's floss 0 is unknown to the chart, so it is appended and the cell now names its
    // new index, the former floss count.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 0, 50)[0], flossesBefore);
    EXPECT_FALSE(doc->m_undo[0] == nullptr);
    EXPECT_TRUE(doc->IsModified());
}

// Rows the floss map leaves alone are not rewritten; the rows it changes are mapped as a whole, the
// second-plane bytes of stitched cells included.
TEST_F(EditingTest, InsertProjectMapsEveryStitchedCellItsFlossesMove) {
    auto doc = NewChart(20, 20);
    const auto project =
        GridProject(4, 4, {doc->m_params.flosses[0], CFlossColor{"Other", "", "Teal", 5, 3, 0, 128, 128}});
    struct Row {
        std::array<uint8_t, 3> first, second;
        std::array<uint8_t, 3> wantFirst, wantSecond;
    };
    // Project floss 0 equals the chart's floss 0 and keeps its index. Teal is appended, so its
    // index is the count taken before the insertion.
    const uint8_t added = static_cast<uint8_t>(doc->m_params.FlossCount());
    const Row rows[] = {
        {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},                 // kept
        {{1, 0, 0}, {0, 0, 0}, {added, 0, 0}, {0, 0, 0}},             // the added floss
        {{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {0, 0, 0}},                 // unnamed: floss 0
        {{1, kEmptyBit, 0}, {1, 0, 0}, {1, kEmptyBit, 0}, {1, 0, 0}}, // empty: untouched
    };
    for (int y = 0; y < 4; ++y) {
        SetCell(project->m_pStitchImage, 1, y, rows[y].first);
        SetCell(project->m_pSecondPlane, 1, y, rows[y].second);
    }
    ASSERT_EQ(doc->InsertProject(*project, 0), 1);
    const CLayer &layer = *doc->m_layers[1];
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(Cell(layer.first, 1, y), rows[y].wantFirst) << y;
        EXPECT_EQ(Cell(layer.second, 1, y), rows[y].wantSecond) << y;
    }
}

TEST_F(EditingTest, InsertProjectNamingAMissingFlossIsRefused) {
    auto doc = NewChart(20, 20);
    const auto project = GridProject(4, 4, FlossArray(2, CFlossColor{}));
    // Floss 7 is named by a stitched cell of a project that has two flosses. Unlike an
    // out-of-range byte in the second plane of a whole stitch, this leaves no floss to draw with,
    // so the insertion fails with one message and leaves layers, flosses and history as they were.
    SetCell(project->m_pStitchImage, 1, 1, {7, 0, 0});
    const FlossArray before = doc->m_params.flosses;
    EXPECT_EQ(doc->InsertProject(*project, 0), 0);
    EXPECT_EQ(doc->GetLayerCount(), 1);
    EXPECT_EQ(doc->m_params.flosses, before);
    EXPECT_FALSE(doc->m_undo[0]);
    EXPECT_EQ(ui.texts.size(), 1);
}

TEST_F(EditingTest, StampMotifAtStampsTheMotifFileOntoTheCurrentLayer) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("motif.cse"));
    {
        auto motif = NewChart(3, 2);
        motif->m_params.flosses.assign({CFlossColor{"Other", "", "Teal", 5, 0, 0, 128, 128},
                                        CFlossColor{"Other", "", "Pink", 6, 1, 250, 150, 200}});
        SetCell(motif->m_layers[0]->first, 2, 1, {1, 0, 0});
        // SetCell changed the layer grid alone; the composite is rebuilt so that both agree before
        // the project is saved.
        motif->RebuildStitchImage();
        SaveProjectFile(*motif, path);
    }
    struct Case {
        int colourMode;
        int layerX;        // the current layer's position
        int expectedFloss; // -1: the motif's own, remapped
    } cases[] = {{0, 0, -1}, {1, 0, 2}, {0, 3, -1}};
    for (const Case &c : cases) {
        // Every case needs a fresh chart, because stamping in the motif's own colours appends
        // flosses and would shift the indices expected by the next case.
        auto doc = NewChart(10, 10);
        if (c.layerX != 0) { // an upper layer moved to the right
            auto upper = std::make_unique<CLayer>(10, 10);
            upper->position = QPoint(c.layerX, 0);
            doc->m_layers.push_back(std::move(upper));
            doc->SetCurrentLayer(1);
        }
        doc->m_nMotifColorMode = c.colourMode;
        doc->m_params.currentFloss = 2;
        const int flossesBefore = doc->m_params.FlossCount();
        ASSERT_EQ(doc->StampMotifAt(path, 4, 5), 1);
        // The motif's cell (2, 1) lands at chart cell (6, 6) whatever the layer's position.
        const int floss = c.expectedFloss >= 0 ? c.expectedFloss : flossesBefore + 1;
        EXPECT_EQ(Cell(doc->m_pStitchImage, 6, 6)[0], floss) << c.colourMode << " " << c.layerX;
        EXPECT_FALSE(Cell(doc->m_pStitchImage, 6, 6)[1] & kEmptyBit);
        // Chart cell (4, 5) lies under the motif's empty cell (0, 0): empty motif cells leave the
        // chart alone.
        EXPECT_TRUE(Cell(doc->m_pStitchImage, 4, 5)[1] & kEmptyBit);
    }

    // A hidden current layer is refused with 0, whereas an unreadable file is reported by an
    // exception, so callers have to deal with both.
    auto hidden = NewChart(10, 10);
    hidden->m_layers[0]->visible = 0;
    EXPECT_EQ(hidden->StampMotifAt(path, 4, 5), 0);
    EXPECT_THROW(NewChart(10, 10)->StampMotifAt(dir.filePath(QStringLiteral("missing.cse")), 0, 0),
                 ProjectReadError);
}

TEST_F(EditingTest, DeleteSwapAndVisibility) {
    auto doc = NewChart(10, 10);
    for (int i = 0; i < 3; ++i) {
        auto layer = std::make_unique<CLayer>(2, 2);
        layer->textFloss = i + 1; // names each layer
        doc->m_layers.push_back(std::move(layer));
    }
    auto order = [&] {
        std::vector<int> out;
        for (const auto &layer : doc->m_layers)
            out.push_back(layer->textFloss);
        return out;
    };
    // These five calls must change nothing. The bottom layer can neither move nor be hidden, no
    // layer may take its place at index 0, and the last layer has no next one.
    doc->SwapLayerWithPrevious(1);
    doc->SwapLayerWithPrevious(0);
    doc->SwapLayerWithNext(0);
    doc->SwapLayerWithNext(3);
    doc->SetLayerVisible(0, 0);
    EXPECT_EQ(order(), (std::vector<int>{-1, 1, 2, 3}));
    EXPECT_EQ(doc->m_layers[0]->visible, 1);
    doc->SwapLayerWithPrevious(2);
    EXPECT_EQ(order(), (std::vector<int>{-1, 2, 1, 3}));
    doc->SwapLayerWithNext(2);
    EXPECT_EQ(order(), (std::vector<int>{-1, 2, 3, 1}));
    EXPECT_FALSE(doc->m_undo[0]) << "order changes push no snapshot";

    doc->SetCurrentLayer(3);
    // Index 0 is the bottom layer and 4 is one past the end, so both are refused. Deleting layer
    // 3, the current one, moves the current flag down to layer 2 and stores an undo snapshot.
    doc->DeleteLayer(0);
    doc->DeleteLayer(4);
    EXPECT_EQ(doc->GetLayerCount(), 4);
    doc->DeleteLayer(3);
    EXPECT_EQ(order(), (std::vector<int>{-1, 2, 3}));
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 2);
    EXPECT_TRUE(doc->m_undo[0]);
}

TEST_F(EditingTest, SelectLayerAtHitsTheTopmostVisibleLayer) {
    auto doc = NewChart(10, 10);
    EXPECT_EQ(doc->SelectLayerAt(20, 20), 0);
    EXPECT_EQ(doc->SelectLayerAt(1, 1), 0) << "one layer";
    auto layer = std::make_unique<CLayer>(2, 2);
    layer->position = QPoint(3, 3);
    doc->m_layers.push_back(std::move(layer));
    // The 2 x 2 layer at (3, 3) covers cells 3 and 4 on each axis, so (4, 4) hits it and (5, 5)
    // falls through to the bottom layer.
    EXPECT_EQ(doc->SelectLayerAt(4, 4), 1);
    EXPECT_EQ(doc->m_nEditedLayer, 1);
    EXPECT_EQ(doc->m_pEditedLayer, doc->m_layers[1].get());
    EXPECT_EQ(doc->GetCurrentLayerIndex(), 1);
    EXPECT_EQ(doc->SelectLayerAt(5, 5), 1) << "right and bottom edges belong to the base";
    EXPECT_EQ(doc->m_nEditedLayer, 0);
}

TEST_F(EditingTest, PickColourAndStitchInfo) {
    auto doc = NewChart(5, 5);
    SetCell(doc->m_pStitchImage, 1, 1, {2, 0, 0});
    SetCell(doc->m_pStitchImage, 2, 1, {1, 26 << 1, 0}); // split: quarters 1 and 3
    SetCell(doc->m_pSecondPlane, 2, 1, {3, 0, 4});
    FakeView view; // 10 pixels a cell
    doc->PickColorAt(15, 15, view);
    EXPECT_EQ(doc->m_params.currentFloss, 2);
    EXPECT_EQ(ui.currentColorUpdates, 1);
    // Pixel (27, 17) lies in cell (2, 1), right half and lower half, which is quarter 1; pixel
    // (27, 12) is in the upper half, quarter 3. Their flosses 3 and 4 come from the second plane.
    doc->PickColorAt(27, 17, view); // quarter 1
    EXPECT_EQ(doc->m_params.currentFloss, 3);
    doc->PickColorAt(27, 12, view); // quarter 3
    EXPECT_EQ(doc->m_params.currentFloss, 4);
    doc->PickColorAt(22, 17, view); // quarter 0 not covered
    doc->PickColorAt(35, 35, view); // empty
    doc->PickColorAt(95, 15, view); // outside
    EXPECT_EQ(ui.beeps, 3);
    EXPECT_EQ(doc->m_params.currentFloss, 4);

    doc->ShowStitchInfoAt(25, 15, view);
    ASSERT_EQ(ui.stitchInfos.size(), 1u);
    EXPECT_EQ(ui.stitchInfos[0].column, 2);
    // The info lists each plane's three bytes in reverse: {1, 52, 0} becomes 0, 52, 1 and {3, 0,
    // 4} becomes 4, 0, 3.
    EXPECT_EQ(ui.stitchInfos[0].bytes, (std::array<uint8_t, 6>{0, 52, 1, 4, 0, 3}));
    doc->ShowStitchInfoAt(-5, 15, view);
    EXPECT_EQ(ui.beeps, 4);
}

TEST_F(EditingTest, DefaultStitchKeepsEmptyBits) {
    auto doc = NewChart(3, 3);
    SetCell(doc->m_layers[0]->first, 0, 0, {2, 0, 0});
    doc->m_params.stitchKind = 5;
    doc->ApplyDefaultStitchToLayer();
    EXPECT_EQ(Cell(doc->m_pStitchImage, 0, 0), (Bytes{2, 5 << 1, 0}));
    // An empty cell takes the new kind too, 5 << 1 = 10, but keeps its low bit and so reads 11.
    // Losing that bit would turn it into a stitch of floss 0.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 0), (Bytes{0, 5 << 1 | 1, 0}));
}

TEST_F(EditingTest, ConfirmDrawOnATextLayer) {
    CLacewyn40Doc empty;
    EXPECT_EQ(empty.ConfirmDrawOnLayer(), 0);
    auto doc = NewChart(3, 3);
    EXPECT_EQ(doc->ConfirmDrawOnLayer(), 1);
    doc->m_layers[0]->textLayer = 1;
    ui.answer = IDNO;
    EXPECT_EQ(doc->ConfirmDrawOnLayer(), 0);
    EXPECT_EQ(doc->m_layers[0]->textLayer, 1);
    ui.answer = IDYES;
    // Agreeing clears the text flag, so the layer is an ordinary one from then on; declining
    // leaves it a text layer. Ordinary layers are not asked about, hence two messages in total.
    EXPECT_EQ(doc->ConfirmDrawOnLayer(), 1);
    EXPECT_EQ(doc->m_layers[0]->textLayer, 0);
    EXPECT_EQ(ui.messages, (std::vector<int>{IDS_DRAW_ON_TEXT_LAYER, IDS_DRAW_ON_TEXT_LAYER}));
}

TEST_F(EditingTest, CountsFlossesAndBrands) {
    auto doc = NewChart(4, 4);
    doc->m_params.flosses.assign(6, CFlossColor{});
    for (int i = 0; i < 6; ++i)
        doc->m_params.flosses[i].brandName = i < 3 ? "A" : "B";
    SetCell(doc->m_pStitchImage, 0, 0, {1, 0, 0});
    SetCell(doc->m_pStitchImage, 1, 0, {1, 26 << 1, 0}); // quarters 1 and 3 from the second plane
    // Floss 5 sits in the byte of quarter 2, which kind 26 does not cover, so it must not be
    // counted.
    SetCell(doc->m_pSecondPlane, 1, 0, {2, 5, 4});
    SetCell(doc->m_pStitchImage, 2, 0, {0, 17 << 1, 0}); // one floss whatever the quarters
    doc->m_backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 3, 1, nullptr));
    // A back stitch with floss -1 names no floss and adds nothing to the count.
    doc->m_backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 2, 1, -1, 1, nullptr));
    int count = 0;
    QStringList brands;
    doc->CountUsedFlossesAndBrands(&count, &brands);
    EXPECT_EQ(count, 5); // 0, 1, 2, 4 and the back stitch's 3
    EXPECT_EQ(brands, (QStringList{"A", "B"}));
}

TEST_F(EditingTest, CanvasResizeScalesEveryLayer) {
    auto doc = NewChart(10, 10);
    auto layer = std::make_unique<CLayer>(4, 4);
    layer->position = QPoint(2, 4);
    doc->m_layers.push_back(std::move(layer));
    doc->SetCanvasSize(20, 5);
    EXPECT_EQ(doc->m_params.canvasWidth, 20);
    EXPECT_EQ(doc->m_params.canvasHeight, 5);
    EXPECT_EQ(doc->m_pStitchImage->GetW(), 20);
    EXPECT_EQ(doc->m_pStitchImage->GetH(), 5);
    // The width doubles and the height halves, and positions follow the same factors: (2, 4)
    // becomes (4, 2).
    EXPECT_EQ(doc->m_layers[1]->position, QPoint(4, 2));
    EXPECT_EQ(doc->m_layers[1]->GridWidth(), 8);
}

TEST_F(EditingTest, MotifFlossesByColourMode) {
    CLacewyn40Doc doc;
    doc.m_params.flosses.assign(3, CFlossColor{});
    doc.m_params.currentFloss = 2;
    // Mode 0 answers -1, meaning that the motif keeps its own flosses. Mode 1 gives the current
    // floss, and mode 2 steps through the list and wraps after the last one.
    EXPECT_EQ(doc.NextMotifFloss(), -1);
    doc.m_nMotifColorMode = 1;
    EXPECT_EQ(doc.NextMotifFloss(), 2);
    doc.m_nMotifColorMode = 2;
    doc.m_nMotifColorIndex = 0;
    std::vector<int> turns;
    for (int i = 0; i < 4; ++i)
        turns.push_back(doc.NextMotifFloss());
    EXPECT_EQ(turns, (std::vector<int>{0, 1, 2, 0}));
    // For mode 5 the test fixes just the range: an index outside the three flosses would be out of
    // bounds for the list.
    doc.m_nMotifColorMode = 5;
    for (int i = 0; i < 20; ++i) {
        const int floss = doc.NextMotifFloss();
        EXPECT_GE(floss, 0);
        EXPECT_LT(floss, 3);
    }
}

TEST_F(EditingTest, SelectionIsStoredAsACopy) {
    auto doc = NewChart(4, 4);
    VXRect rect{1, 1, 2, 2};
    FRAGMENT fragment = CreateRectFrg(&rect, 0);
    doc->SetSelection(fragment);
    // The caller's fragment is destroyed before the stored one is examined. Had the document kept
    // the handle itself, the bounds below would be read from a freed fragment.
    DeleteFragment(fragment);
    ASSERT_NE(doc->m_selection, nullptr);
    VXRect bound{};
    GetFragmentBoundRect(doc->m_selection, &bound);
    EXPECT_EQ(bound.x, 1);
    EXPECT_EQ(bound.width, 2);
    doc->SetSelection(nullptr);
    EXPECT_EQ(doc->m_selection, nullptr);
}

} // namespace
} // namespace lacewyn
