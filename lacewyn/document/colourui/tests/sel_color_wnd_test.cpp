/*
 * Tests two owner-facing pickers: a list of colour swatches and a grid of stitch pictures. Both
 * are rendered to an image and judged by single pixels, while signal spies tell user choices from
 * selections made in code. The grid uses cells of 24 pixels, from which its rounded sizes and
 * click positions follow.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/sel_color_wnd.h>

#include <QSignalSpy>
#include <QTest>

namespace lacewyn::test {
namespace {

class SelColorWndTest : public ColourUiTest {};

TEST_F(SelColorWndTest, OneSwatchItemPerColourWithTheFirstSelected) {
    CSelColorWnd list;
    QSignalSpy changed(&list, &QListWidget::currentRowChanged);
    list.SetColors({Floss("a", 1, 200, 0, 0), Floss("b", 2, 0, 0, 200), Floss("c", 3, 0, 200, 0)});
    EXPECT_EQ(list.count(), 3);
    EXPECT_EQ(list.currentRow(), 0);
    EXPECT_EQ(changed.count(), 0); // programmatic selection stays silent
    list.resize(100, 100);
    const QImage shown = Grab(list);
    // Item rectangles are relative to the viewport but the image covers the whole list, so the
    // viewport's offset is added.
    const QRect first = list.visualItemRect(list.item(0)).translated(list.viewport()->pos());
    const QRect second = list.visualItemRect(list.item(1)).translated(list.viewport()->pos());
    EXPECT_EQ(first.height(), 32);
    EXPECT_EQ(second.top(), first.top() + 32);
    EXPECT_EQ(shown.pixelColor(first.topLeft() + QPoint(2, 2)), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(first.bottomRight() - QPoint(2, 2)), QColor(200, 0, 0));
    // The swatch starts 2 pixels inside the item; one pixel further out another colour shows.
    EXPECT_NE(shown.pixelColor(first.topLeft() + QPoint(1, 1)), QColor(200, 0, 0));
    EXPECT_EQ(shown.pixelColor(second.center()), QColor(0, 0, 200));

    // In mode 1 the second item no longer shows its blue; what replaces it is left open.
    list.SetMode(1);
    const QImage empty = Grab(list);
    EXPECT_NE(empty.pixelColor(second.center()), QColor(0, 0, 200));
}

TEST_F(SelColorWndTest, StitchGridRoundsItsSizeToWholeCells) {
    struct Case {
        QSize size, rounded;
    };
    // Each side is rounded up to a multiple of 24 on its own: 25 becomes 48, 1 becomes 24, and 0
    // stays 0.
    for (const Case &c : {Case{{24, 24}, {24, 24}}, Case{{25, 1}, {48, 24}}, Case{{100, 70}, {120, 72}},
                          Case{{0, 0}, {0, 0}}})
        EXPECT_EQ(CSelStitch::RoundedSize(c.size), c.rounded);
    CSelStitch grid;
    grid.resize(100, 70);
    Grab(grid);
    EXPECT_EQ(grid.size(), QSize(120, 72));
}

TEST_F(SelColorWndTest, StitchClickSelectsAndTellsTheOwner) {
    std::vector<QImage> pictures;
    for (int i = 0; i < 7; ++i) {
        QImage picture(16, 16, QImage::Format_RGB32);
        // The red channel identifies the picture: 30 is picture 1 and 150 is picture 5.
        picture.fill(QColor(i * 30, 0, 0));
        pictures.push_back(picture);
    }
    CSelStitch grid;
    grid.SetPictures(pictures);
    grid.resize(96, 48);
    Grab(grid);
    QSignalSpy clicked(&grid, &CSelStitch::stitchClicked);
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(30, 30)); // column 1, row 1
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toInt(), 5);
    EXPECT_EQ(grid.GetCurSel(), 5);
    // Column 3 of row 1 is cell 7, but the seven pictures end at index 6, so nothing is selected
    // or signalled.
    QTest::mouseClick(&grid, Qt::LeftButton, {}, QPoint(80, 30)); // past the last picture
    EXPECT_EQ(clicked.count(), 1);
    EXPECT_EQ(grid.GetCurSel(), 5);
    // Picture 6 exists to the right, so the unchanged selection shows that the key is ignored and
    // not that it ran out of pictures.
    QTest::keyClick(&grid, Qt::Key_Right);
    EXPECT_EQ(grid.GetCurSel(), 5);

    const QImage shown = Grab(grid);
    EXPECT_EQ(shown.pixelColor(24 + 12, 12), QColor(30, 0, 0)); // picture 1 stretched over its cell
    EXPECT_EQ(shown.pixelColor(0, 0), QColor(Qt::white));
    EXPECT_NE(shown.pixelColor(24 + 1, 24 + 1), QColor(150, 0, 0)); // the selected picture's edge
    EXPECT_EQ(shown.pixelColor(24 + 12, 24 + 12), QColor(150, 0, 0));
}

} // namespace
} // namespace lacewyn::test
