#include "layer_fixtures.h"

#include <gtest/gtest.h>

#include <set>

namespace lacewyn {
namespace {

using testing_support::Cell;
using testing_support::Mask;
using testing_support::SetCell;

using Bytes = std::array<uint8_t, 3>;

// A 2 x 1 pattern: a split cell (kind 26, flosses 1 and 5) beside an empty one, and one back
// stitch from its top-left to its bottom-right grid point.
struct SmallPattern {
    CLayer layer{2, 1};
    SmallPattern() {
        SetCell(layer.first, 0, 0, {1, 26 << 1, 0});
        SetCell(layer.second, 0, 0, {5, 6, 7});
        layer.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 2, 1, 3, 2, nullptr));
    }
    PatternParts Parts() const { return {layer.first.get(), layer.second.get(), &layer.backStitches}; }
};

TEST(CLayer, StampDocumentCopiesOrRecoloursTheFilledCells) {
    const SmallPattern pattern;
    CLayer layer(3, 2);
    SetCell(layer.first, 2, 1, {9, 0, 0});
    layer.StampDocument(pattern.Parts(), 1, 1, -1);
    EXPECT_EQ(Cell(layer.first, 1, 1), (Bytes{1, 26 << 1, 0}));
    EXPECT_EQ(Cell(layer.second, 1, 1), (Bytes{5, 6, 7}));
    EXPECT_EQ(Cell(layer.first, 2, 1), (Bytes{9, 0, 0})); // the empty source cell changes nothing
    layer.StampDocument(pattern.Parts(), 0, 0, 4);
    EXPECT_EQ(Cell(layer.first, 0, 0), (Bytes{4, 26 << 1, 0}));
    EXPECT_EQ(Cell(layer.second, 0, 0), (Bytes{4, 4, 4}));
    layer.StampDocument(pattern.Parts(), 2, -1, 4); // wholly outside: nothing, and no crash
    layer.StampDocument(pattern.Parts(), -1, 1, 2); // only the part inside lands
    EXPECT_EQ(Cell(layer.first, 0, 1), (Bytes{0, 1, 0}));
}

TEST(CLayer, AddBorderStampsAlongTheEdges) {
    const SmallPattern pattern;
    CLayer layer;
    EXPECT_EQ(layer.AddBorder({}, QRect(0, 0, 8, 5), 1, 0, 0, 0), 0);
    EXPECT_FALSE(layer.first);
    ASSERT_EQ(layer.AddBorder(pattern.Parts(), QRect(3, 4, 8, 5), 1, 2, 0, 3), 1);
    EXPECT_EQ(layer.position, QPoint(3, 4));
    ASSERT_EQ(layer.GridWidth(), 8);
    ASSERT_EQ(layer.GridHeight(), 5);
    // Row 0 gets 4 stamps at x 0, 2, 4, 6 in flosses 0, 1, 2, 0; column 0 then 5 stamps at y
    // 0-4, the first overwriting (0, 0) in floss 1.
    EXPECT_EQ(Cell(layer.first, 0, 0)[0], 1);
    EXPECT_EQ(Cell(layer.first, 2, 0)[0], 1);
    EXPECT_EQ(Cell(layer.first, 4, 0)[0], 2);
    EXPECT_EQ(Cell(layer.first, 0, 2)[0], 0);
    EXPECT_EQ(Cell(layer.first, 3, 2), (Bytes{0, 1, 0})); // the middle stays empty
    EXPECT_EQ(Cell(layer.first, 6, 4)[1], 26 << 1);       // the top row's last stamp
    EXPECT_EQ(layer.AddBorder(pattern.Parts(), QRect(0, 0, 8, 5), 0, 0, 0, 0), 1);
    EXPECT_EQ(layer.GridWidth(), 9); // not exact: half a pattern more each way
    EXPECT_EQ(layer.GridHeight(), 5);
    EXPECT_EQ(Cell(layer.second, 0, 0), (Bytes{5, 6, 7})); // mode 0 keeps the pattern's flosses
}

TEST(CLayer, BlackworkTilesKeepStitchesWithBothEndsSelected) {
    const SmallPattern pattern;
    const FlossArray flosses(3);
    struct Case {
        int mode;
        std::set<int> flossesSeen;
    };
    const Case cases[] = {{0, {8}}, {4, {0, 1}}, {3, {0}}, {2, {0, 1}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        CLayer layer(6, 4);
        const QRect rect(0, 0, 6, 4);
        const WAPtr mask = Mask(rect, {});
        // Select cells 0-4 of the top two grid rows (3 and 2); back-stitch row 0 is the grid's
        // top edge, and a grid point stands for the cell whose top-left corner it is.
        for (int y : {2, 3})
            for (int x = 0; x <= 4; ++x)
                mask->GetAccess()->GetWriteRow(y)[x] = 1;
        layer.FillSelectionWithBlackwork({rect, mask.get(), false}, pattern.Parts(), 8, &flosses, c.mode);
        // Tiles at x 0, 2, 4 and back-stitch y 0-3: the stitch (x, y)-(x + 2, y + 1) needs both
        // ends in selected cells, which only the first two tiles of the top row have.
        ASSERT_EQ(layer.backStitches.GetSize(), 2);
        std::set<int> seen;
        for (const auto &s : layer.backStitches) {
            EXPECT_EQ(s->thickness, 2);
            EXPECT_EQ(s->y1, 0);
            seen.insert(s->floss);
        }
        EXPECT_EQ(seen, c.flossesSeen);
    }
}

} // namespace
} // namespace lacewyn
