/*
 * Tests how a stack of layers becomes the composed chart: m_pStitchImage, its second plane, and
 * the placed back stitches and knots. A cell's first byte is its floss, its second the kind
 * shifted left by one above the empty bit; for split kinds the second plane holds the flosses of
 * quarters 1 to 3. RebuildStitchImage composes the whole stack, and the partial paths
 * ComposeLayersInRect and RebuildStitchImageIn must give the same result. Grid rows count from the
 * bottom but back stitches and knots from the top, so placing a layer flips its y.
 */
#include "doc_fixtures.h"

#include <lacewyn/document/doc/chart_drawing.h>

#include <random>

namespace lacewyn {
namespace {

using namespace testing_support;
using Bytes = std::array<uint8_t, 3>;

class CompositionTest : public DocTest {
protected:
    // A visible layer of width x height at position with every cell empty, appended.
    CLayer &AddLayer(CLacewyn40Doc &doc, int width, int height, QPoint position, int scaleX = 1000,
                     int scaleY = 1000) {
        auto layer = std::make_unique<CLayer>(width, height);
        layer->position = position;
        layer->scaleX = scaleX;
        layer->scaleY = scaleY;
        doc.m_layers.push_back(std::move(layer));
        // The reference stays valid when more layers are appended, since the vector moves only the
        // owning pointers and not the layers.
        return *doc.m_layers.back();
    }

    // Copies row by row, 3 bytes per cell, so that only cell data is compared and the rows needn't
    // lie next to each other in memory.
    static std::vector<uint8_t> AllBytes(const WAPtr &grid) {
        std::vector<uint8_t> out;
        const auto access = grid->GetReadAccess();
        for (int y = 0; y < grid->GetH(); ++y)
            out.insert(out.end(), access->GetReadRow(y), access->GetReadRow(y) + 3 * grid->GetW());
        return out;
    }
};

TEST_F(CompositionTest, HiddenLayerLeavesTheBaseAsItIs) {
    auto doc = NewChart(6, 5);
    SetCell(doc->m_layers[0]->first, 1, 1, {2, 0, 0});
    CLayer &upper = AddLayer(*doc, 6, 5, {0, 0});
    SetCell(upper.first, 1, 1, {3, 0, 0});
    // The upper stitch stays in its layer while hidden, so showing the layer again and rebuilding
    // is enough to bring it back.
    upper.visible = 0;
    doc->RebuildStitchImage();
    EXPECT_EQ(AllBytes(doc->m_pStitchImage), AllBytes(doc->m_layers[0]->first));
    upper.visible = 1;
    doc->RebuildStitchImage();
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 1), (Bytes{3, 0, 0}));
}

TEST_F(CompositionTest, EmptyUpperCellShowsTheBaseAndAHalfStitchMergesIntoACross) {
    auto doc = NewChart(4, 4);
    SetCell(doc->m_layers[0]->first, 0, 0, {2, 0, 0}); // full cross, floss 2
    SetCell(doc->m_layers[0]->first, 1, 0, {2, 0, 0});
    CLayer &upper = AddLayer(*doc, 4, 4, {0, 0});
    SetCell(upper.first, 1, 0, {4, 1 << 1, 0}); // kind 1: quarters 0 and 3
    doc->RebuildStitchImage();
    EXPECT_EQ(Cell(doc->m_pStitchImage, 0, 0), (Bytes{2, 0, 0}));
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 0), (Bytes{4, 33 << 1, 0}));
    // The upper half stitch takes quarters 0 and 3 with floss 4, and the cross below keeps
    // quarters 1 and 2 with floss 2. Quarter 0 is in the first plane; the second lists quarters 1,
    // 2 and 3 as 2, 2, 4.
    EXPECT_EQ(Cell(doc->m_pSecondPlane, 1, 0), (Bytes{2, 2, 4}));

    // Composition never reads the keyboard.
    ui.modifiers = Qt::ShiftModifier;
    const auto before = AllBytes(doc->m_pStitchImage);
    doc->RebuildStitchImage();
    EXPECT_EQ(AllBytes(doc->m_pStitchImage), before);
    doc->ComposeLayersInRect(QRect(0, 0, 4, 4));
    EXPECT_EQ(AllBytes(doc->m_pStitchImage), before);
}

TEST_F(CompositionTest, RectangleCompositionKeepsTheBaseAsGroundEvenWhenHidden) {
    auto doc = NewChart(4, 4);
    SetCell(doc->m_layers[0]->first, 2, 2, {1, 0, 0});
    doc->m_layers[0]->visible = 0;
    CLayer &upper = AddLayer(*doc, 2, 2, {2, 2});
    SetCell(upper.first, 1, 1, {3, 0, 0});
    doc->RebuildStitchImage();
    const auto rebuilt = AllBytes(doc->m_pStitchImage);
    // Spoils a composed cell on purpose: the rectangle must be composed afresh from the layers,
    // not merged over what the image already holds. The upper layer is empty at this cell, so the
    // hidden base's floss 1 has to return.
    SetCell(doc->m_pStitchImage, 2, 2, {9, 9, 9});
    doc->ComposeLayersInRect(QRect(0, 0, 4, 4));
    EXPECT_EQ(AllBytes(doc->m_pStitchImage), rebuilt);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 2, 2), (Bytes{1, 0, 0}));
    EXPECT_EQ(Cell(doc->m_pStitchImage, 3, 3), (Bytes{3, 0, 0}));
}

TEST_F(CompositionTest, BackStitchesAndKnotsArePlacedFromTheTop) {
    auto doc = NewChart(20, 10);
    doc->m_layers[0]->backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 1, 1, nullptr));
    // 4 x 4 cells at scale 500 cover 2 x 2 chart cells at (5, 3): rows 3-4 from the bottom, so
    // its top edge is line 10 - 2 - 3 = 5 from the top.
    CLayer &upper = AddLayer(*doc, 4, 4, {5, 3}, 500, 500);
    upper.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 4, 4, 2, 1, nullptr));
    upper.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 4, 40, 2, 1, nullptr)); // off the chart
    upper.knots.AddKnot(std::make_unique<CFrenchKnot>(2, 6, 3, 1, nullptr));
    doc->RebuildStitchImage();
    ASSERT_EQ(doc->m_backStitches.GetSize(), 2);
    const CBackStitch &placed = doc->m_backStitches.At(1);
    // Halved, the stitch runs from (0, 0) to (2, 2); moved by the layer's left edge 5 and top edge
    // 5 it runs from (5, 5) to (7, 7).
    EXPECT_EQ(QRect(QPoint(placed.x1, placed.y1), QPoint(placed.x2, placed.y2)),
              QRect(QPoint(5, 5), QPoint(7, 7)));
    // The layer's stitch was made without a floss list; the placed copy must point to the
    // document's.
    EXPECT_EQ(placed.flosses, &doc->m_params.flosses);
    ASSERT_EQ(doc->m_frenchKnots.GetSize(), 1);
    // Knots count in half cells: x is 2 / 2 = 1 plus 2 * 5, and y is 6 / 2 = 3 plus 2 * 5.
    EXPECT_EQ(doc->m_frenchKnots.At(0).x, 1 + 10);
    EXPECT_EQ(doc->m_frenchKnots.At(0).y, 3 + 10);
}

TEST_F(CompositionTest, ScaledLayersSampleThroughTheLayerMapping) {
    auto doc = NewChart(10, 10);
    CLayer &upper = AddLayer(*doc, 10, 10, {0, 0}, 350, 350); // covers 3 x 3 chart cells
    for (int x = 0; x < 10; ++x)
        SetCell(upper.first, x, 0, {uint8_t(x), 0, 0});
    doc->RebuildStitchImage();
    // Chart column c shows layer column c * 1000 / 350.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 0, 0)[0], 0);
    // 1 * 1000 / 350 rounds down to 2, and 2 * 1000 / 350 to 5. Column 3 would give 8, but it lies
    // beyond the 3 cells covered and stays empty.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 0)[0], 2);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 2, 0)[0], 5);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 3, 0)[1], kEmptyBit);
}

TEST_F(CompositionTest, FragmentMergeStretchesTheGridsOverTheBound) {
    auto doc = NewChart(8, 8);
    doc->RebuildStitchImage();
    auto grids = NewStitchGrids(2, 2);
    SetCell(grids.first, 0, 0, {1, 0, 0});
    SetCell(grids.first, 1, 1, {2, 0, 0});
    CBSObArray stitches;
    stitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 2, 2, 1, 1, nullptr));
    CFKObArray knots;
    // Position 2, 2 and size 4 x 4, so each cell of the 2 x 2 grids fills 2 x 2 chart cells:
    // columns 2-3 show source column 0, columns 4-5 source column 1. On a chart 8 high the
    // rectangle also starts 8 - 4 - 2 = 2 lines from the top, so the stitch needs the same offset
    // in x and y.
    VXRect rect{2, 2, 4, 4};
    FRAGMENT fragment = CreateRectFrg(&rect, 0);
    doc->MergeLayerInFragment(*grids.first, *grids.second, stitches, knots, &doc->m_params.flosses, fragment,
                              kIdentityColorMap);
    // The caller made the fragment and deletes it; the merge doesn't take it over.
    DeleteFragment(fragment);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 2, 2)[0], 1);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 3, 3)[0], 1);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 4, 4)[0], 2);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 5, 5)[0], 2);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 4, 2)[1], kEmptyBit);
    EXPECT_EQ(Cell(doc->m_pStitchImage, 6, 6)[1], kEmptyBit);
    ASSERT_EQ(doc->m_backStitches.GetSize(), 1);
    EXPECT_EQ(doc->m_backStitches.At(0).x1, 2);
    EXPECT_EQ(doc->m_backStitches.At(0).y1, 2);
    EXPECT_EQ(doc->m_backStitches.At(0).x2, 6);
    EXPECT_EQ(doc->m_backStitches.At(0).y2, 6);
}

TEST_F(CompositionTest, MergeCellIntoCellSplitsQuartersBetweenFlosses) {
    auto doc = NewChart(3, 3);
    SetCell(doc->m_pStitchImage, 1, 1, {5, 7 << 1, 0}); // quarter 0, floss 5
    WAPIX image(doc->m_pStitchImage.get(), 1), second(doc->m_pSecondPlane.get(), 1);
    // The call changes this array: only entry 0 carries the stitch's floss going in, and entry 3
    // comes back as 6 instead of 9.
    int flosses[4] = {6, 9, 9, 9};
    doc->MergeCellIntoCell(image, second, 1, 1, 8, flosses); // quarter 1, floss 6
    EXPECT_EQ(flosses[3], 6);
    // Floss 5 keeps quarter 0 in the first plane, while the second plane carries the added floss
    // 6.
    EXPECT_EQ(Cell(doc->m_pStitchImage, 1, 1), (Bytes{5, 25 << 1, 0}));
    EXPECT_EQ(Cell(doc->m_pSecondPlane, 1, 1), (Bytes{6, 6, 6}));
}

// Random layer stacks and brush strokes: recomposing the touched rectangle gives exactly what a
// full rebuild gives, by ComposeLayersInRect and, with a back stitch deleted as well, by
// RebuildStitchImageIn.
TEST_F(CompositionTest, RectangleCompositionAgreesWithTheFullRebuild) {
    // A fixed seed lets a failing trial and stroke be run again; an added or removed pick shifts
    // all the later values.
    std::mt19937 random(20261217);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    auto fill = [&](CLayer &layer) {
        for (int y = 0; y < layer.GridHeight(); ++y)
            for (int x = 0; x < layer.GridWidth(); ++x) {
                // About a third of the cells stay empty, so that lower layers show through.
                if (pick(0, 2) == 0)
                    continue;
                const int kind = pick(0, kStitchKindCount - 1);
                SetCell(layer.first, x, y, {uint8_t(pick(0, 4)), uint8_t(kind << 1), 0});
                // Only split kinds get flosses in the second grid; for the other kinds it is left
                // as created.
                if (kind >= kFirstSplitKind)
                    SetCell(layer.second, x, y,
                            {uint8_t(pick(0, 4)), uint8_t(pick(0, 4)), uint8_t(pick(0, 4))});
            }
        // Coordinates go up to 20 even in layers 3 cells wide, so some stitches reach past their
        // layer or the chart. Knots go up to 40 because they count in half cells.
        for (int i = pick(0, 3); i > 0; --i)
            layer.backStitches.AddUnique(std::make_unique<CBackStitch>(pick(0, 20), pick(0, 20), pick(0, 20),
                                                                       pick(0, 20), pick(-1, 4), 1, nullptr));
        for (int i = pick(0, 3); i > 0; --i)
            layer.knots.AddKnot(
                std::make_unique<CFrenchKnot>(pick(0, 40), pick(0, 40), pick(0, 4), 1, nullptr));
    };
    auto elements = [](const CLacewyn40Doc &doc) {
        std::vector<std::array<int, 5>> out;
        for (const auto &s : doc.m_backStitches)
            out.push_back({s->x1, s->y1, s->x2, s->y2, s->floss});
        // The two -7 fill a knot up to five numbers and keep it distinct from a stitch, whose
        // floss is never below -1 here. The order of the elements is compared as well.
        for (const auto &k : doc.m_frenchKnots)
            out.push_back({k->x, k->y, k->floss, -7, -7});
        return out;
    };
    for (int trial = 0; trial < 40; ++trial) {
        auto doc = NewChart(40, 30);
        fill(*doc->m_layers[0]);
        for (int i = pick(0, 4); i > 0; --i) {
            // Positions from -5 up to 35 and 25 let layers hang over each edge of the 40 x 30
            // chart or lie partly outside it.
            CLayer &layer = AddLayer(*doc, pick(3, 30), pick(3, 30), {pick(-5, 35), pick(-5, 25)},
                                     pick(250, 1000), pick(250, 1000));
            layer.visible = pick(0, 3) != 0;
            fill(layer);
        }
        // The partial paths renew only the touched cells, so each trial has to start from a
        // complete composition.
        doc->RebuildStitchImage();
        for (int stroke = 0; stroke < 5; ++stroke) {
            const int layerIndex = pick(0, doc->GetLayerCount() - 1);
            doc->SetCurrentLayer(layerIndex);
            CLayer &layer = *doc->m_layers[layerIndex];
            // The accessors must belong to the layer chosen above; they are replaced for each
            // stroke and dropped before anything is composed.
            doc->m_pLayerPix = std::make_unique<WAPIX>(layer.first.get(), 1);
            doc->m_pLayerPix2 = std::make_unique<WAPIX>(layer.second.get(), 1);
            doc->m_params.penWidth = pick(1, 6);
            doc->m_params.penShape = pick(0, 1);
            doc->m_params.drawStitch = pick(0, kStitchKindCount - 1);
            doc->m_params.currentFloss = pick(0, 4);
            doc->m_bBrushOverwrite = pick(0, 1) != 0;
            QRect touched;
            for (int i = pick(1, 6); i > 0; --i) {
                const int x = pick(-2, 42), y = pick(-2, 32), p = doc->m_params.penWidth;
                StampBrushCallback(x, y, doc.get());
                // The rectangle has to cover each cell the stamp can change, or stale cells would
                // fail the comparison. Width 5 at x = 10 gives columns 8 to 12, width 4 gives 8 to
                // 11. Uniting with the initial null rectangle just yields the first stamp.
                touched |= QRect(x - p / 2, y - p / 2, p, p);
            }
            doc->m_pLayerPix.reset();
            doc->m_pLayerPix2.reset();
            const bool rebuildIn = stroke % 2 == 1;
            // The removed stitch may lie outside the touched rectangle, so RebuildStitchImageIn
            // must renew the elements of the whole chart and not only those inside.
            if (rebuildIn && layer.backStitches.GetSize() > 0)
                layer.backStitches.RemoveAt(0);
            if (rebuildIn)
                doc->RebuildStitchImageIn(touched);
            else
                doc->ComposeLayersInRect(touched);
            // Copied before the full rebuild, which writes over the same grids and also gives the
            // next stroke a correct start.
            const auto composed = AllBytes(doc->m_pStitchImage);
            const auto composedSecond = AllBytes(doc->m_pSecondPlane);
            const auto composedElements = elements(*doc);
            doc->RebuildStitchImage();
            ASSERT_EQ(AllBytes(doc->m_pStitchImage), composed) << "trial " << trial << " stroke " << stroke;
            ASSERT_EQ(AllBytes(doc->m_pSecondPlane), composedSecond)
                << "trial " << trial << " stroke " << stroke;
            ASSERT_EQ(elements(*doc), composedElements) << "trial " << trial << " stroke " << stroke;
        }
    }
}

// Rows of two grids that share their band: reading them gives the same address.
std::vector<int> SharedRows(const WAPtr &a, const WAPtr &b) {
    std::vector<int> rows;
    // Read access suffices to compare addresses and leaves the sharing as it is. Both grids must
    // have the same height, as only the first one's is used.
    const auto ra = a->GetReadAccess();
    const auto rb = b->GetReadAccess();
    for (int y = 0; y < a->GetH(); ++y)
        if (ra->GetReadRow(y) == rb->GetReadRow(y))
            rows.push_back(y);
    return rows;
}

// The rows expected to remain shared: height 6, first 2, count 2 gives 0, 1, 4, 5. A count of 0
// gives every row.
std::vector<int> AllRowsBut(int height, int first, int count) {
    std::vector<int> rows;
    for (int y = 0; y < height; ++y)
        if (y < first || y >= first + count)
            rows.push_back(y);
    return rows;
}

// After an undo snapshot, a change of a few cells unshares only the grid bands that hold them,
// in the layer and in the composed grids alike; a change of knots only unshares nothing.
TEST_F(CompositionTest, SmallChangesAfterASnapshotUnshareOnlyTheirBands) {
    constexpr int kHeight = 6 * kGridBandRows.rows;
    auto doc = NewChart(30, kHeight);
    CLayer &upper = AddLayer(*doc, 30, kHeight, {0, 0});
    SetCell(upper.first, 4, 3, {1, 0, 0});
    upper.knots.AddKnot(std::make_unique<CFrenchKnot>(2, 2, 1, 1, nullptr));
    doc->RebuildStitchImage();
    ASSERT_EQ(doc->m_frenchKnots.GetSize(), 1);
    doc->PushUndo();
    const CLacewyn40Doc &snapshot = *doc->m_undo[0];

    // The sixth row of the third band, so the neighbouring bands show whether more than the needed
    // one was copied.
    const int row = 2 * kGridBandRows.rows + 5;
    SetCell(upper.first, 7, row, {2, 0, 0});
    doc->RebuildStitchImageIn(QRect(7, row, 1, 1));
    const auto others = AllRowsBut(kHeight, 2 * kGridBandRows.rows, kGridBandRows.rows);
    EXPECT_EQ(SharedRows(doc->m_pStitchImage, snapshot.m_pStitchImage), others);
    EXPECT_EQ(SharedRows(upper.first, snapshot.m_layers[1]->first), others);
    // The second plane did not change at all.
    EXPECT_EQ(SharedRows(doc->m_pSecondPlane, snapshot.m_pSecondPlane), AllRowsBut(kHeight, 0, 0));
    EXPECT_EQ(Cell(doc->m_pStitchImage, 7, row), (Bytes{2, 0, 0}));
    EXPECT_EQ(Cell(snapshot.m_pStitchImage, 7, row)[1] & kEmptyBit, kEmptyBit);

    doc->PushUndo();
    upper.knots.RemoveAt(0);
    // An empty rectangle composes no cells, yet the removed knot must still vanish from the
    // composed list.
    doc->RebuildStitchImageIn(QRect());
    EXPECT_EQ(doc->m_frenchKnots.GetSize(), 0);
    // The newest snapshot is at index 0, so it is fetched again here; the earlier one still
    // differs in the third band.
    EXPECT_EQ(SharedRows(doc->m_pStitchImage, doc->m_undo[0]->m_pStitchImage), AllRowsBut(kHeight, 0, 0));
}

} // namespace
} // namespace lacewyn
