/*
 * Renders short texts into layers with SetText and checks the resulting cells, outline stitches
 * and box size. The arguments after the font are the floss, a filling flag, a smoothing flag, the
 * stitch kind and an outline flag. Colour mode, start index and angle are layer fields instead and
 * have to be set before the call. Grid row 0 is the bottom of the text, while back-stitch y grows
 * downward. Letter shapes depend on the installed font, so the checks use edges and proportions,
 * not fixed sizes.
 */
#include "chart_fixtures.h"
#include "layer_fixtures.h"

#include <QFont>

#include <gtest/gtest.h>

#include <map>

namespace lacewyn {
namespace {

using testing_support::Cell;
using testing_support::ChartTestApp;

class TextLayer : public ::testing::Test {
protected:
    TextLayer() {
        params.flosses.resize(4);
        font.setPixelSize(40);
    }
    bool Filled(const CLayer &layer, int x, int y) const { return !(Cell(layer.first, x, y)[1] & kEmptyBit); }
    // Byte 1 carries the stitch kind above its lowest bit: kind 7 is stored as 14, and 14 >> 1
    // gives 7 again.
    int Kind(const CLayer &layer, int x, int y) const { return Cell(layer.first, x, y)[1] >> 1; }

    ChartTestApp t;
    QString brand = t.AddBrand("B.dat", "B", {{"X", 1, 1, 1, 1}}); // before the parameters look for it
    CStitchParams params;
    QFont font{QStringLiteral("DejaVu Sans")};
};

TEST_F(TextLayer, LetterLStandsOnGridRowZero) {
    CLayer layer;
    layer.SetText(params, QStringLiteral("L"), font, 2, 1, 0, 7, 0);
    ASSERT_TRUE(layer.first);
    const int w = layer.GridWidth(), g = layer.GridHeight();
    ASSERT_GT(w, 5);
    ASSERT_GT(g, 5);
    // The foot runs along the bottom row, the stem alone reaches the top.
    for (int x = 0; x < w; ++x)
        EXPECT_TRUE(Filled(layer, x, 0)) << x;
    EXPECT_TRUE(Filled(layer, 0, g - 1));
    // An empty top right corner rules out an upside-down letter, whose foot would lie in this row.
    EXPECT_FALSE(Filled(layer, w - 1, g - 1));
    EXPECT_EQ(Cell(layer.first, 0, 0), (std::array<uint8_t, 3>{2, 7 << 1, 0}));
    EXPECT_EQ(layer.textLayer, 1);
    EXPECT_EQ(layer.textFloss, 2);
    EXPECT_EQ(layer.flossCount, 4);
    EXPECT_TRUE(layer.backStitches.IsEmpty());
}

// Every grid point of a closed outline joins an even number of back stitches.
void ExpectClosedOutline(const CLayer &layer) {
    // With no stitches the degree loop would pass without checking anything. ASSERT leaves only
    // this helper, not the calling test.
    ASSERT_FALSE(layer.backStitches.IsEmpty());
    std::map<std::pair<int, int>, int> degree;
    for (const auto &s : layer.backStitches) {
        EXPECT_EQ(s->floss, -1);
        // Both ends count: a corner between two stitches gets 2, two outlines touching at a point
        // give 4, and a loose end leaves an odd 1.
        ++degree[{s->x1, s->y1}];
        ++degree[{s->x2, s->y2}];
    }
    for (const auto &[point, count] : degree)
        EXPECT_EQ(count % 2, 0) << point.first << "," << point.second;
}

TEST_F(TextLayer, OutlineWithoutFillingIsClosed) {
    for (int smooth : {0, 1}) {
        for (const char *text : {"L", "AO"}) {
            SCOPED_TRACE(std::string(text) + (smooth ? " smooth" : " square"));
            CLayer layer;
            layer.SetText(params, QString::fromLatin1(text), font, 1, 0, smooth, 0, 1);
            ASSERT_TRUE(layer.first);
            for (int y = 0; y < layer.GridHeight(); ++y)
                for (int x = 0; x < layer.GridWidth(); ++x)
                    ASSERT_FALSE(Filled(layer, x, y));
            ExpectClosedOutline(layer);
            // The outline's bottom edge lies on the grid's bottom: back-stitch y counts down.
            int lowest = 0;
            for (const auto &s : layer.backStitches)
                lowest = std::max({lowest, s->y1, s->y2});
            // For a grid 30 rows high, grid row 0 has its lower edge at back-stitch y 30.
            EXPECT_EQ(lowest, layer.GridHeight());
        }
    }
}

TEST_F(TextLayer, SmoothingPutsThreeQuartersInInnerCorners) {
    CLayer layer;
    layer.SetText(params, QStringLiteral("A"), font, 1, 1, 1, 5, 0);
    ASSERT_TRUE(layer.first);
    std::map<int, int> kinds;
    for (int y = 0; y < layer.GridHeight(); ++y)
        for (int x = 0; x < layer.GridWidth(); ++x)
            if (Filled(layer, x, y))
                ++kinds[Kind(layer, x, y)];
    // Ink is a full cross whatever the stitch kind; the slopes of an "A" need three-quarters.
    EXPECT_GT(kinds[0], 0);
    // Indexing the map adds absent kinds with a count of 0, so the loop below may visit kinds that
    // no cell has; 0 and 11 to 14 pass there anyway.
    EXPECT_GT(kinds[11] + kinds[12] + kinds[13] + kinds[14], 0);
    for (const auto &[kind, count] : kinds)
        EXPECT_TRUE(kind == 0 || (kind >= 11 && kind <= 14)) << kind;
}

TEST_F(TextLayer, TooLittleInkLeavesNoGrids) {
    for (const char *text : {"", " ", "."}) {
        SCOPED_TRACE(text);
        // The layer starts with grids and a back stitch, so the checks below show that SetText
        // discards earlier content when it finds too little ink.
        CLayer layer(3, 3);
        layer.backStitches.AddUnique(std::make_unique<CBackStitch>(0, 0, 1, 1, 0, 1, nullptr));
        QFont tiny(font);
        tiny.setPixelSize(std::string(text) == "." ? 4 : 40);
        layer.SetText(params, QString::fromLatin1(text), tiny, -1, 1, 0, 0, 1);
        if (std::string(text) == "." && layer.first) // a dot big enough to be 2 x 2 is fine too
            continue;
        EXPECT_FALSE(layer.first);
        EXPECT_TRUE(layer.backStitches.IsEmpty());
        EXPECT_EQ(layer.textLayer, 1);
        EXPECT_EQ(layer.textFloss, -1);
    }
}

TEST_F(TextLayer, ColourModes) {
    struct Case {
        int mode;
        int start;
        // Expected floss of cell (column, row), or -1 for "any valid floss".
        int (*floss)(int column, int row);
    };
    // Lambdas without captures convert to the function pointer but cannot read start, so the
    // formulas repeat it. For start 1, row 6 gives (6 + 1) % 4 = 3; for start 2, column 3 gives 5
    // % 4 = 1. Mode 9 is expected to give floss 0, not the text floss 3 that mode 0 gives.
    const Case cases[] = {
        {0, 0, [](int, int) { return 3; }},
        {4, 1, [](int, int row) { return (row + 1) % 4; }},
        {5, 2, [](int column, int) { return (column + 2) % 4; }},
        {1, 0, [](int, int) { return -1; }},
        {9, 0, [](int, int) { return 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.mode);
        CLayer layer;
        layer.textColorMode = c.mode;
        layer.startIndex = c.start;
        layer.SetText(params, QStringLiteral("H"), font, 3, 1, 0, 0, 0);
        ASSERT_TRUE(layer.first);
        for (int y = 0; y < layer.GridHeight(); ++y)
            for (int x = 0; x < layer.GridWidth(); ++x) {
                if (!Filled(layer, x, y))
                    continue;
                const int floss = Cell(layer.first, x, y)[0];
                if (c.floss(x, y) < 0)
                    EXPECT_LT(floss, 4);
                else
                    EXPECT_EQ(floss, c.floss(x, y)) << x << "," << y;
            }
    }
}

TEST_F(TextLayer, ColumnAndRowModesColourWholeColumnsAndRows) {
    for (int mode : {2, 3}) {
        CLayer layer;
        layer.textColorMode = mode;
        layer.SetText(params, QStringLiteral("M"), font, 0, 1, 0, 0, 0);
        ASSERT_TRUE(layer.first);
        std::map<int, int> flossOfLine;
        for (int y = 0; y < layer.GridHeight(); ++y)
            for (int x = 0; x < layer.GridWidth(); ++x)
                if (Filled(layer, x, y)) {
                    const int line = mode == 2 ? x : y;
                    const int floss = Cell(layer.first, x, y)[0];
                    // try_emplace stores the floss of the first filled cell in a line and
                    // afterwards returns that entry: if column 4 began with floss 2, a later 3 in
                    // it fails. Neighbouring lines may share a floss.
                    EXPECT_EQ(flossOfLine.try_emplace(line, floss).first->second, floss);
                    EXPECT_LT(floss, 4);
                }
    }
}

TEST_F(TextLayer, RotationTurnsTheLetter) {
    CLayer upright;
    upright.SetText(params, QStringLiteral("L"), font, 0, 1, 0, 0, 0);
    CLayer turned;
    turned.angle = 90;
    turned.SetText(params, QStringLiteral("L"), font, 0, 1, 0, 0, 0);
    ASSERT_TRUE(upright.first && turned.first);
    // Turned a quarter, the box swaps its sides (within a cell of rounding).
    EXPECT_NEAR(turned.GridWidth(), upright.GridHeight(), 1);
    EXPECT_NEAR(turned.GridHeight(), upright.GridWidth(), 1);
    // And a text layer itself never rotates.
    turned.Rotate(90);
    // A second quarter turn would swap the sides back, so the width has to stay that of the first
    // turn.
    EXPECT_NEAR(turned.GridWidth(), upright.GridHeight(), 1);
}

TEST_F(TextLayer, LineBreakStartsANewLine) {
    CLayer one, two;
    one.SetText(params, QStringLiteral("I"), font, 0, 1, 0, 0, 0);
    two.SetText(params, QStringLiteral("I\nI"), font, 0, 1, 0, 0, 0);
    ASSERT_TRUE(one.first && two.first);
    EXPECT_EQ(two.GridWidth(), one.GridWidth());
    // The second line adds its own height plus a gap: with a letter 29 rows high, the text needs
    // at least 59 rows.
    EXPECT_GT(two.GridHeight(), 2 * one.GridHeight());
}

} // namespace
} // namespace lacewyn
