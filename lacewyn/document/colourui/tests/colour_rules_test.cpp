#include "colourui_test_support.h"

#include <lacewyn/colourui/colour_rules.h>

namespace lacewyn::test {
namespace {

// Every character is 10 pixels wide, so the fitting forms are easy to count.
int FixedAdvance(const QString &text) {
    return 10 * static_cast<int>(text.size());
}

TEST(ShortenText, KeepsFittingTextAndShortensTheRest) {
    struct Case {
        const char *text;
        int width;
        const char *shown;
    } const cases[] = {
        {"Antique white", 130, "Antique white"}, // exactly fits
        {"Antique white", 129, "Antique w..."},  // n = 10 .. 9: 12 characters fit
        {"Antique white", 40, "A..."},           // only the one-character form fits
        {"Antique white", 39, "A"},              // no form fits: the first character alone
        {"Blue", 30, "B"},                       // n reaches 0 before a form fits
        {"", 0, ""},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ShortenText(QString::fromUtf8(c.text), c.width, FixedAdvance), QString::fromUtf8(c.shown))
            << c.text << " in " << c.width;
}

TEST(CompareFlosses, OrdersEachColumnThreeWay) {
    const CFlossColor dark = Floss("black", 310, 0, 0, 0, "Anchor");
    const CFlossColor light = Floss("Black", 2147483647, 255, 255, 255, "DMC");
    const CFlossColor low = Floss("x", -2147483647 - 1, 1, 1, 1);
    struct Case {
        int column;
        const CFlossColor &first;
        const CFlossColor &second;
        int sign;
    } const cases[] = {
        {kColumnColour, dark, light, -1}, {kColumnColour, light, dark, 1},
        {kColumnColour, dark, dark, 0},   {kColumnNumber, low, light, -1},
        {kColumnNumber, light, low, 1},   {kColumnBrand, dark, light, -1},
        {kColumnName, dark, dark, 0},     {9, dark, light, 0},
    };
    for (const Case &c : cases) {
        const int order = CompareFlosses(c.column, c.first, c.second);
        EXPECT_EQ((order > 0) - (order < 0), c.sign) << "column " << c.column;
    }
    // Case-sensitive: two names differing only in case are not equal.
    EXPECT_NE(CompareFlosses(kColumnName, dark, light), 0);
}

TEST(GridGeometry, LaysCellsOutWithCentredMargins) {
    struct Case {
        int width, height, columns, rows, left, top;
    } const cases[] = {
        {100, 72, 4, 3, 2, 0}, {24, 24, 1, 1, 0, 0},   {10, 10, 1, 0, 5, 5},
        {0, 0, 1, 0, 0, 0},    {47, 95, 1, 3, 11, 11},
    };
    for (const Case &c : cases) {
        const GridGeometry g = GridGeometry::For(c.width, c.height);
        EXPECT_EQ(g.columns, c.columns) << c.width;
        EXPECT_EQ(g.rows, c.rows) << c.height;
        EXPECT_EQ(g.leftMargin, c.left) << c.width;
        EXPECT_EQ(g.topMargin, c.top) << c.height;
    }
}

TEST(GridGeometry, NeedsExtraRowsOnlyBeyondTheVisibleOnes) {
    const GridGeometry g = GridGeometry::For(100, 72);
    EXPECT_EQ(ExtraGridRows(g, 9), 0);
    EXPECT_EQ(ExtraGridRows(g, 12), 0);
    EXPECT_EQ(ExtraGridRows(g, 13), 1);
    EXPECT_EQ(ExtraGridRows(GridGeometry::For(10, 10), 3), 3); // a cell-less grid still has a column
}

TEST(GridGeometry, HitsCellsButNotMargins) {
    const GridGeometry g = GridGeometry::For(100, 95); // margins: left 2, top 11
    struct Case {
        int x, y, first, count, index;
    } const cases[] = {
        {2, 11, 0, 20, 0},   {25, 34, 0, 20, 0},   // the last pixel of cell 0
        {26, 34, 0, 20, 1},  {2, 81, 0, 20, 8},    // the lower part of a cell of the last row
        {1, 20, 0, 20, -1},  {98, 20, 0, 20, -1},  // left and right margins
        {50, 5, 0, 20, -1},  {50, 94, 0, 20, -1},  // top and bottom margins
        {2, 11, 8, 20, 8},   {50, 81, 8, 18, -1},  // scrolled; past the count
        {-1, 20, 0, 20, -1}, {100, 20, 0, 20, -1}, // outside the client
    };
    for (const Case &c : cases)
        EXPECT_EQ(g.HitTest(c.x, c.y, c.first, c.count), c.index) << c.x << "," << c.y;
    // A 10-pixel grid: its one column covers no whole cell, so nothing is hit.
    EXPECT_EQ(GridGeometry::For(10, 10).HitTest(5, 5, 0, 3), -1);
}

TEST(MoveSelection, FollowsArrowsAndRefusesMovesOffTheColours) {
    struct Case {
        int selected;
        GridKey key;
        std::optional<int> result;
    } const cases[] = {
        {5, GridKey::Left, 4},
        {5, GridKey::Right, 6},
        {5, GridKey::Up, 1},
        {5, GridKey::Down, 9},
        {5, GridKey::Other, 5},
        {1, GridKey::Up, std::nullopt},
        {9, GridKey::Right, std::nullopt},
        {0, GridKey::Left, std::nullopt},
        {-1, GridKey::Right, 0},
        {-1, GridKey::Down, 3},
        {-1, GridKey::Left, std::nullopt},
        {-1, GridKey::Other, std::nullopt},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MoveSelection(c.selected, c.key, 4, 10), c.result) << c.selected;
}

TEST(FreeSymbol, PrefersTheOldCountWhenFree) {
    FlossArray flosses(3);
    flosses[0].symbol = 0;
    flosses[1].symbol = 3;
    flosses[2].symbol = 2;
    EXPECT_EQ(FreeSymbol(flosses, 5), 5);
    EXPECT_EQ(FreeSymbol(flosses, 3), 1);
    EXPECT_EQ(FreeSymbol({}, 0), 0);
}

TEST(FlossDescription, FillsNameNumberAndBrand) {
    EXPECT_EQ(FlossDescription(QStringLiteral("%s, Catalog No - %d, Brand - %s"),
                               Floss(QStringLiteral("Écru 100%"), 3865, 0, 0, 0)),
              QStringLiteral("Écru 100%, Catalog No - 3865, Brand - DMC"));
    EXPECT_EQ(FlossDescription(QStringLiteral("%s (%d)"), Floss("Red", 321, 0, 0, 0)),
              QStringLiteral("Red (321)"));
}

} // namespace
} // namespace lacewyn::test
