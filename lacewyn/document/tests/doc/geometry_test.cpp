/*
 * Checks how a document turns its stitch counts, display mode and pictures into pixel sizes, ruler
 * resolution and layer coordinates. Tests write the members of a document directly and call the
 * getters straight afterwards, so an expectation depends on the state left by the lines before it.
 * Chart modes measure cells, while picture mode measures the shown work area.
 */
#include "doc_fixtures.h"

namespace lacewyn {
namespace {

using namespace testing_support;

class GeometryTest : public DocTest {};

// The finer direction gets 16 pixels and the other grows by the ratio of the counts: 100 across
// and 150 down gives a width of 16 * 150 / 100 = 24. A zero or negative count gives a square cell.
TEST_F(GeometryTest, CellSizeKeepsTheShorterSideAt16) {
    struct Case {
        int across, down;
        QSize cell;
    } cases[] = {
        {552, 552, {16, 16}}, {552, 276, {16, 32}}, {276, 552, {32, 16}}, {0, 552, {16, 16}},
        {552, 0, {16, 16}},   {-5, 100, {16, 16}},  {100, 150, {24, 16}},
    };
    CLacewyn40Doc doc;
    for (const Case &c : cases) {
        doc.m_params.fabricAcross = c.across;
        doc.m_params.fabricDown = c.down;
        EXPECT_EQ(doc.GetCellSize(), c.cell) << c.across << "/" << c.down;
    }
}

TEST_F(GeometryTest, DocumentSizeFollowsModeAndState) {
    auto doc = NewChart(30, 20);
    doc->m_params.fabricAcross = 552;
    doc->m_params.fabricDown = 276;
    EXPECT_EQ(doc->GetDocumentSize(), QSize(30 * 16, 20 * 32));

    WAPtr picture(new KvWA2000::WA(WA_RGB, 70, 50, nullptr, false));
    doc->m_nDisplayMode = DISPLAY_PICTURE;
    EXPECT_EQ(doc->GetDocumentSize(), QSize(0, 0));
    doc->m_pPicture = picture;
    EXPECT_EQ(doc->GetDocumentSize(), QSize(70, 50));
    doc->m_bPictureEditing = 1;
    doc->m_pEditedPicture = WAPtr(new KvWA2000::WA(WA_RGB, 9, 8, nullptr, false));
    EXPECT_EQ(doc->GetDocumentSize(), QSize(9, 8));

    // A picture in a chart mode without a chart.
    doc->m_nDisplayMode = DISPLAY_SYMBOLS;
    doc->m_pStitchImage = nullptr;
    EXPECT_EQ(doc->GetDocumentSize(), QSize(0, 0));
}

TEST_F(GeometryTest, RulerResolution) {
    auto doc = NewChart(200, 100);
    doc->m_params.canvasWidth = 200;
    doc->m_params.canvasHeight = 100;
    // 200 cells of 16 pixels over 200 stitches at 5.52 per centimetre: 16 * 5.52 * 2.54 dpi.
    EXPECT_EQ(doc->GetRulerResolution(), 224u << 16 | 224u);

    // Without a canvas width there is nothing to divide by, and both halves fall back to 300.
    doc->m_params.canvasWidth = 0;
    EXPECT_EQ(doc->GetRulerResolution(), 300u << 16 | 300u);
    doc->m_params.canvasWidth = 1;
    doc->m_params.fabricAcross = 10000;
    EXPECT_EQ(doc->GetRulerResolution() & 0xFFFF, 0xFFFFu) << "saturates at 16 bits";

    doc->m_nDisplayMode = DISPLAY_PICTURE;
    EXPECT_EQ(doc->GetRulerResolution(), 300u << 16 | 300u);
    WAPtr picture(new KvWA2000::WA(WA_RGB, 7, 5, nullptr, false));
    picture->SetXRes(150);
    picture->SetYRes(96);
    doc->m_pPicture = picture;
    // The vertical resolution sits in the high 16 bits and the horizontal in the low.
    EXPECT_EQ(doc->GetRulerResolution(), 96u << 16 | 150u);
}

TEST_F(GeometryTest, ChartToLayerMapsThroughPositionAndScale) {
    CLacewyn40Doc doc;
    CLayer layer(10, 10);
    layer.position = QPoint(4, 6);
    layer.scaleX = 500;
    layer.scaleY = 2000;
    QPoint out;
    doc.ChartToLayerPoint(&out, layer, QPoint(10, 10));
    EXPECT_EQ(out, QPoint(12, 2));
    int x = 5, y = 7;
    doc.ChartToLayerXY(layer, &x, &y);
    EXPECT_EQ(QPoint(x, y), QPoint(2, 0));
    EXPECT_EQ(doc.ChartToLayerRect(layer, QRect(4, 6, 3, 4)), QRect(0, 0, 6, 2));

    // Zero scale acts as 1 thousandth: (5 - 4) * 1000 / 1 = 1000.
    layer.scaleX = 0;
    layer.scaleY = 0;
    doc.ChartToLayerPoint(&out, layer, QPoint(5, 7));
    EXPECT_EQ(out, QPoint(1000, 1000));
}

} // namespace
} // namespace lacewyn
