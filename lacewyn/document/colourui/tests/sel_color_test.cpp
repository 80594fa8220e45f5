/*
 * Tests the colour grid's layout, scrolling, mouse and keyboard selection, hover text and
 * painting, and then the button that pairs the grid with a list. Cells are 24 pixels square, so
 * each test picks a viewport size that fixes the number of columns and the margins, and computes
 * its click points from them. Across the tests one rule returns: user input emits a signal, while
 * SetCurSel does not.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/colourui/sel_color.h>

#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

namespace lacewyn::test {
namespace {

// Floss i is named Grey i, numbered 100 + i and has i in all three channels, so an index can be
// told from any of its fields. Counts up to 256 keep the channels in range.
FlossArray Greys(int count) {
    FlossArray flosses;
    for (int i = 0; i < count; ++i)
        flosses.push_back(Floss(QStringLiteral("Grey %1").arg(i), 100 + i, i, i, i));
    return flosses;
}

class SelColorTest : public ColourUiTest {
protected:
    // A grid whose viewport is exactly width x height.
    void Resize(int width, int height) {
        // The frame lies on both sides of the viewport, so it is added twice to each dimension.
        const int frame = 2 * grid_.frameWidth();
        grid_.resize(width + frame, height + frame);
        grid_.show(); // a hidden widget gets its resize only when shown
    }

    CSelColor grid_;
};

TEST_F(SelColorTest, ScrollBarOnlyWhenTheColoursOverflow) {
    FlossArray nine = Greys(9);
    Resize(100, 72);
    grid_.SetColors(9, &nine);
    // 100 / 24 gives 4 columns, and the 4 pixels left over are split into margins of 2. Nine
    // colours need 3 rows, exactly the 72 pixels available.
    EXPECT_EQ(grid_.Geometry().columns, 4);
    EXPECT_EQ(grid_.Geometry().leftMargin, 2);
    EXPECT_EQ(grid_.verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(grid_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    FlossArray thirteen = Greys(13);
    grid_.SetColors(13, &thirteen);
    EXPECT_EQ(grid_.verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Thirteen colours need at least 4 rows where 3 fit. The exact maximum is left open because
    // the bar takes width from the viewport and may cost a column.
    EXPECT_GE(grid_.verticalScrollBar()->maximum(), 1);
}

TEST_F(SelColorTest, CountIsLimitedToTheArray) {
    FlossArray three = Greys(3);
    Resize(100, 72);
    grid_.SetColors(10, &three);
    EXPECT_EQ(grid_.Count(), 3);
}

TEST_F(SelColorTest, PageDownMovesTenRowsAndStopsAtTheLast) {
    FlossArray many = Greys(200);
    Resize(96, 48);
    grid_.SetColors(200, &many);
    // Read after SetColors, since the scroll bar it turns on can reduce the number of columns.
    const int columns = grid_.Geometry().columns;
    QScrollBar *bar = grid_.verticalScrollBar();
    bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    // A page is 10 rows even though only 2 are visible here.
    EXPECT_EQ(bar->value(), 10);
    EXPECT_EQ(grid_.FirstVisible(), 10 * columns);
    for (int i = 0; i < 10; ++i)
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
    EXPECT_EQ(bar->value(), bar->maximum());
    // The rows are rounded up and the 2 visible ones taken off: with 3 columns, 202 / 3 = 67 rows
    // give a maximum of 65.
    EXPECT_EQ(bar->maximum(), (200 + columns - 1) / columns - 2);
}

TEST_F(SelColorTest, ClickSelectsAndNotifiesButSetCurSelStaysSilent) {
    FlossArray flosses = Greys(9);
    // Three rows take 72 of the 95 pixels, and half of the remaining 23 is 11.
    Resize(100, 95); // top margin 11
    grid_.SetColors(9, &flosses);
    grid_.show();
    QSignalSpy spy(&grid_, &CSelColor::colorClicked);
    grid_.SetCurSel(3);
    EXPECT_EQ(spy.count(), 0);
    // The lower part of a cell selects that cell, not the one below.
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(30, 11 + 24 + 22));
    // The point (30, 57) lies in column (30 - 2) / 24 = 1 and row (57 - 11) / 24 = 1, so the index
    // is 1 * 4 + 1 = 5.
    EXPECT_EQ(grid_.GetCurSel(), 5);
    ASSERT_EQ(spy.count(), 1);
    QTest::mouseClick(grid_.viewport(), Qt::LeftButton, {}, QPoint(99, 20)); // right margin
    // The cells end at x = 2 + 96 = 98, so a click at 99 hits none and neither changes the
    // selection nor notifies.
    EXPECT_EQ(grid_.GetCurSel(), 5);
    EXPECT_EQ(spy.count(), 1);
}

TEST_F(SelColorTest, KeysMoveNotifyAndBeepAtTheEdges) {
    FlossArray flosses = Greys(10);
    Resize(96, 96);
    grid_.SetColors(10, &flosses);
    QSignalSpy spy(&grid_, &CSelColor::colorClicked);
    QTest::keyClick(&grid_, Qt::Key_Left); // nothing selected: only Right or Down select
    EXPECT_EQ(services_.beeps, 1);
    QTest::keyClick(&grid_, Qt::Key_Down);
    // No selection counts as -1, so Down lands on -1 + 4 = 3 and not on the first cell.
    EXPECT_EQ(grid_.GetCurSel(), 3);
    QTest::keyClick(&grid_, Qt::Key_Up); // 3 - 4 is off the grid
    EXPECT_EQ(services_.beeps, 2);
    // Index 9 is the last colour: Right beeps although its row still has room for two more cells.
    grid_.SetCurSel(9);
    QTest::keyClick(&grid_, Qt::Key_Right);
    EXPECT_EQ(services_.beeps, 3);
    QTest::keyClick(&grid_, Qt::Key_Left);
    EXPECT_EQ(grid_.GetCurSel(), 8);
    // Down and the last Left notified; the three keys that beeped and SetCurSel did not.
    EXPECT_EQ(spy.count(), 2);
}

TEST_F(SelColorTest, HoverDescribesTheCellUnderTheMouse) {
    FlossArray flosses = Greys(3);
    Resize(96, 48);
    grid_.SetColors(3, &flosses);
    grid_.show();
    QTest::mouseMove(grid_.viewport(), QPoint(30, 10));
    ASSERT_FALSE(services_.statusTexts.empty());
    EXPECT_EQ(services_.statusTexts.back(), QStringLiteral("Grey 1, Catalog No - 101, Brand - DMC"));
    QTest::mouseMove(grid_.viewport(), QPoint(90, 40));
    // (90, 40) falls on cell 7, past the three colours, and an empty text clears the old
    // description.
    EXPECT_EQ(services_.statusTexts.back(), QString());
}

TEST_F(SelColorTest, PaintsSwatchesWithGreyOutlinesAndADottedSelection) {
    FlossArray flosses = {Floss("Red", 1, 255, 0, 0), Floss("Green", 2, 0, 255, 0)};
    Resize(48, 24);
    grid_.SetColors(2, &flosses);
    grid_.SetCurSel(1);
    const QImage image = grid_.viewport()->grab().toImage();
    EXPECT_EQ(image.pixelColor(1, 1), QColor(128, 128, 128));
    EXPECT_EQ(image.pixelColor(11, 11), QColor(255, 0, 0));
    EXPECT_EQ(image.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(24 + 11, 11), QColor(0, 255, 0));
    // A solid line would give 22 black pixels and a missing one 0; the wide bounds leave the exact
    // dot pattern open.
    int black = 0; // the selected cell's outline is dotted
    for (int x = 24 + 1; x <= 24 + 22; ++x)
        black += image.pixelColor(x, 1) == QColor(Qt::black) ? 1 : 0;
    EXPECT_GT(black, 3);
    EXPECT_LT(black, 20);
}

TEST_F(SelColorTest, ListClickMovesTheHiddenGrid) {
    FlossArray flosses = Greys(6);
    CGreatSelColorButton button;
    button.resize(300, 200);
    button.CreateChildren();
    button.SetColors(6, &flosses);
    button.ShowList(true);
    button.show();
    QSignalSpy spy(&button, &CGreatSelColorButton::clicked);
    CColorsList &list = *button.List();
    // The click goes to row 4 of the list while the grid is hidden; the grid must follow, so that
    // both views agree when they are switched.
    QTest::mouseClick(list.viewport(), Qt::LeftButton, {},
                      list.visualRect(list.model()->index(4, 1)).center());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_EQ(button.Grid()->GetCurSel(), 4);
    EXPECT_EQ(button.GetCurSel(), 4);
    button.SetCurSel(2);
    EXPECT_EQ(spy.count(), 1);
    button.ShowList(false);
    EXPECT_EQ(button.GetCurSel(), 2);
}

} // namespace
} // namespace lacewyn::test
