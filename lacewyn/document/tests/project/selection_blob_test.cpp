/*
 * Writes the selected part of a chart as a project of its own, reads it back and checks its size,
 * cells and elements. Chart() places cells, back stitches and knots on and just beyond the edges
 * of one rectangle, and Blob() does the round trip for the selection that a test has set. The
 * tests cover no selection, a rectangle, one reaching past the chart and an inverted one.
 */
#include "project_fixtures.h"

namespace lacewyn::testing_support {
namespace {

class SelectionBlob : public ProjectTest {
protected:
    std::unique_ptr<CLacewyn40Doc> Blob(CLacewyn40Doc &doc) {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        doc.WriteSelectionAsProject(buffer);
        // No bytes means that the document wrote nothing, which the tests see as a null pointer
        // instead of a read error.
        return bytes.isEmpty() ? nullptr : ReadProjectBytes(bytes);
    }
    std::unique_ptr<CLacewyn40Doc> Chart() {
        auto doc = SmallProject(100, 80);
        // These two cells are the first and last of the rectangle used below: columns 20 to 29 and
        // rows 30 to 34.
        SetCell(doc->m_pStitchImage, 20, 30, {1, 0, 0});
        SetCell(doc->m_pStitchImage, 29, 34, {2, 0, 0});
        doc->m_backStitches.RemoveAll();
        doc->m_frenchKnots.RemoveAll();
        doc->m_backStitches.Append(std::make_unique<CBackStitch>(20, 45, 30, 50, 1, 1, nullptr));
        // Starts at column 19, one to the left of the rectangle, so this stitch must be left out.
        doc->m_backStitches.Append(std::make_unique<CBackStitch>(19, 45, 30, 50, 1, 1, nullptr));
        // Knot cells (x / 2, y / 2): (29, 49) inside, (30, 49) one column past the rectangle.
        doc->m_frenchKnots.Append(std::make_unique<CFrenchKnot>(58, 98, 2, 1, nullptr));
        doc->m_frenchKnots.Append(std::make_unique<CFrenchKnot>(60, 98, 2, 1, nullptr));
        return doc;
    }
};

TEST_F(SelectionBlob, NothingIsWrittenWithoutASelection) {
    auto doc = Chart();
    EXPECT_EQ(Blob(*doc), nullptr);
}

TEST_F(SelectionBlob, ARectangleStoresItsCellsAndShiftedElements) {
    auto doc = Chart();
    VXRect rect{20, 30, 10, 5};
    doc->m_selection = CreateRectFrg(&rect, 0);
    auto blob = Blob(*doc);
    ASSERT_TRUE(blob);
    EXPECT_FALSE(blob->m_pPicture);
    EXPECT_EQ(blob->m_pStitchImage->GetW(), 10);
    EXPECT_EQ(blob->m_pStitchImage->GetH(), 5);
    EXPECT_EQ(blob->m_params.canvasWidth, 10);
    EXPECT_EQ(blob->m_params.canvasHeight, 5);
    EXPECT_EQ(Cell(blob->m_pStitchImage, 0, 0), (std::array<uint8_t, 3>{1, 0, 0}));
    EXPECT_EQ(Cell(blob->m_pStitchImage, 9, 4), (std::array<uint8_t, 3>{2, 0, 0}));
    ASSERT_EQ(blob->m_backStitches.GetSize(), 1);
    const CBackStitch &stitch = blob->m_backStitches.At(0);
    EXPECT_EQ(QRect(QPoint(stitch.x1, stitch.y1), QPoint(stitch.x2, stitch.y2)),
              QRect(QPoint(0, 0), QPoint(10, 5)));
    ASSERT_EQ(blob->m_frenchKnots.GetSize(), 1);
    // Knots count in half cells, so the shift doubles to (40, 90) and (58, 98) becomes (18, 8).
    EXPECT_EQ(blob->m_frenchKnots.At(0).x, 18);
    EXPECT_EQ(blob->m_frenchKnots.At(0).y, 8);
    ASSERT_EQ(blob->GetLayerCount(), 1);
}

TEST_F(SelectionBlob, ASelectionReachingPastTheChartIsClipped) {
    auto doc = Chart();
    VXRect rect{95, 75, 10, 10};
    doc->m_selection = CreateRectFrg(&rect, 0);
    auto blob = Blob(*doc);
    ASSERT_TRUE(blob);
    // Of the ten columns from 95 only 100 - 95 = 5 exist, and of the ten rows from 75 only 80 - 75
    // = 5.
    EXPECT_EQ(blob->m_pStitchImage->GetW(), 5);
    EXPECT_EQ(blob->m_pStitchImage->GetH(), 5);
}

TEST_F(SelectionBlob, AnInvertedSelectionStoresTheWholeChartWithTheSelectedCellsEmptied) {
    auto doc = Chart();
    VXRect rect{20, 30, 1, 1};
    doc->m_selection = CreateRectFrg(&rect, 1);
    auto blob = Blob(*doc);
    ASSERT_TRUE(blob);
    EXPECT_EQ(blob->m_pStitchImage->GetW(), 100);
    EXPECT_EQ(blob->m_pStitchImage->GetH(), 80);
    EXPECT_TRUE(Cell(blob->m_pStitchImage, 20, 30)[1] & kEmptyBit);
    EXPECT_EQ(Cell(blob->m_pStitchImage, 29, 34), (std::array<uint8_t, 3>{2, 0, 0}));
}

} // namespace
} // namespace lacewyn::testing_support
