/*
 * Checks the colour list widget against an array of four flosses that it shares with the fixture
 * by pointer. Each row carries an index into that array. Sorting reorders the array itself, so row
 * and index agree afterwards, while deleting a row leaves the array alone. The tests call the list
 * directly and, where the wiring matters, click it with the mouse.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/colourui/colours_list.h>

#include <QHeaderView>
#include <QSignalSpy>
#include <QTest>

namespace lacewyn::test {
namespace {

class ColoursListTest : public ColourUiTest {
protected:
    ColoursListTest() {
        // The flosses start out of order by name and by number, so a sort of either column is
        // visible.
        flosses_ = {Floss("Red", 321, 200, 0, 0), Floss("Blue", 820, 0, 0, 150), Floss("Apple", 5, 0, 180, 0),
                    Floss("Coal", 310, 0, 0, 0)};
        list_.resize(400, 200);
        list_.CreateColumns(400);
        list_.SetColors(static_cast<int>(flosses_.size()), &flosses_);
    }

    // Follows each row's index into the array, so the result is the displayed order. An index
    // outside the array makes at() throw.
    std::vector<int> Numbers() const {
        std::vector<int> numbers;
        for (int row = 0; row < list_.RowCount(); ++row)
            numbers.push_back(flosses_.at(static_cast<size_t>(list_.RowData(row))).number);
        return numbers;
    }

    // Declared before list_, which keeps a pointer to it, so the array outlives the list.
    FlossArray flosses_;
    CColorsList list_;
};

TEST_F(ColoursListTest, EachColumnKeepsItsOwnSortDirection) {
    list_.OnColumnClick(kColumnNumber);
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 310, 321, 820}));
    list_.OnColumnClick(kColumnNumber);
    EXPECT_EQ(Numbers(), (std::vector<int>{820, 321, 310, 5}));
    // This is the first click on the name column, so it sorts ascending although the number column
    // was last sorted descending.
    list_.OnColumnClick(kColumnName);
    std::vector<QString> names;
    for (const CFlossColor &floss : flosses_)
        names.push_back(floss.name);
    EXPECT_EQ(names, (std::vector<QString>{"Apple", "Blue", "Coal", "Red"}));
}

TEST_F(ColoursListTest, SortReordersTheArrayToTheRowsAndKeepsTheSelection) {
    list_.SetCurSel(1); // blue, 820
    // 820 is the highest number, so the ascending sort moves blue from row 1 to row 3 and the
    // selection goes with it.
    list_.OnColumnClick(kColumnNumber);
    ASSERT_EQ(list_.GetSelected(), 3);
    EXPECT_EQ(flosses_[3].number, 820);
    for (int row = 0; row < list_.RowCount(); ++row)
        EXPECT_EQ(list_.RowData(row), row);
    EXPECT_EQ(flosses_[0].number, 5);
}

TEST_F(ColoursListTest, HeaderClickSortsTheColumn) {
    list_.show();
    // Real mouse input, 5 pixels inside the number section, also tests that the header is
    // connected to the sort.
    QTest::mouseClick(list_.header()->viewport(), Qt::LeftButton, {},
                      QPoint(list_.header()->sectionViewportPosition(kColumnNumber) + 5, 5));
    EXPECT_EQ(Numbers(), (std::vector<int>{5, 310, 321, 820}));
}

TEST_F(ColoursListTest, DeleteSelectedSelectsTheRowAbove) {
    list_.SetCurSel(0);
    list_.DeleteSelected();
    EXPECT_EQ(list_.RowCount(), 3);
    EXPECT_EQ(list_.GetSelected(), 1); // the new row 0 shows floss 1
    list_.SetCurSel(3);
    list_.DeleteSelected();
    EXPECT_EQ(list_.GetSelected(), 2);
    EXPECT_EQ(flosses_.size(), 4u); // rows go, flosses stay
}

TEST_F(ColoursListTest, DeleteWithoutSelectionDoesNothing) {
    list_.DeleteSelected();
    EXPECT_EQ(list_.RowCount(), 4);
}

TEST_F(ColoursListTest, UpdateColorRewritesOnlyTheSelectedRow) {
    list_.SetCurSel(2);
    // The list is unsorted, so index and row are equal. Floss 1 is not the selected one, and its
    // row keeps "Blue".
    list_.UpdateColor(1, Floss("Changed", 1, 0, 0, 0));
    EXPECT_EQ(list_.model()->index(1, 1).data().toString(), QStringLiteral("Blue"));
    list_.UpdateColor(2, Floss("Changed", 1, 0, 0, 0));
    EXPECT_EQ(list_.model()->index(2, 1).data().toString(), QStringLiteral("Changed"));
    EXPECT_EQ(list_.model()->index(2, 2).data().toString(), QStringLiteral("1"));
}

TEST_F(ColoursListTest, AddColorAppendsAndSelects) {
    // The array grows before AddColor runs, so index 4 of the new row refers to an existing floss.
    flosses_.push_back(Floss("New", 9, 1, 2, 3));
    list_.AddColor(flosses_.back());
    EXPECT_EQ(list_.RowCount(), 5);
    EXPECT_EQ(list_.GetSelected(), 4);
}

TEST_F(ColoursListTest, OnlyUserSelectionNotifies) {
    QSignalSpy spy(&list_, &CColorsList::flossSelected);
    // Selecting in code, refilling and sorting can move the current row, but must not report a
    // choice the user did not make.
    list_.SetCurSel(2);
    list_.SetColors(static_cast<int>(flosses_.size()), &flosses_);
    list_.OnColumnClick(kColumnName);
    EXPECT_EQ(spy.count(), 0);
    list_.show();
    QTest::mouseClick(list_.viewport(), Qt::LeftButton, {},
                      list_.visualRect(list_.model()->index(1, 1)).center());
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.front().front().toInt(), list_.RowData(1));
}

TEST_F(ColoursListTest, ColumnsSplitTheWidthLessTheScrollBar) {
    // Divisions truncate. With a scroll bar of 16 pixels w is 384, columns 0 and 2 take 48 each,
    // and column 1 gets half of the remaining 288, which is 144.
    const int w = 400 - list_.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, &list_);
    EXPECT_EQ(list_.columnWidth(0), w / 8);
    EXPECT_EQ(list_.columnWidth(1), (w - 2 * (w / 8)) / 2);
    EXPECT_EQ(list_.columnWidth(2), w / 8);
    EXPECT_EQ(list_.model()->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Floss brand"));
}

TEST_F(ColoursListTest, RowsDrawASwatchOnWhite) {
    list_.show();
    const QImage image = list_.viewport()->grab().toImage();
    const QRect cell = list_.visualRect(list_.model()->index(0, 0));
    // Three points across the cell: the white gap at its left edge, the black frame two pixels in,
    // and the fill of floss 0 in the middle.
    EXPECT_EQ(image.pixelColor(cell.left(), cell.center().y()), QColor(Qt::white));
    EXPECT_EQ(image.pixelColor(cell.left() + 2, cell.center().y()), QColor(Qt::black));
    EXPECT_EQ(image.pixelColor(cell.center()), QColor(200, 0, 0));
}

} // namespace
} // namespace lacewyn::test
