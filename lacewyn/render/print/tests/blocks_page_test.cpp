/*
 * Renders colour-block pages of a 3 x 3 chart and checks single pixels of the result. Each test
 * sets the options first, builds a document with one grey or reddish floss in use, and draws it
 * through the fixture, whose surface member decides between an image and a PDF. Cells are 100
 * pixels wide, so the expected coordinates can be worked out by hand.
 */
#include "support/page_render.h"
#include "support/print_fixtures.h"

#include <lacewyn/render/print/document_pages.h>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

using namespace testing_support;

class BlocksPageTest : public ::testing::Test {
protected:
    BlocksPageTest() {
        EnsureGuiApplication();
        ChartOnlyOptions(app.app.Options());
    }
    // 3 x 3 cells of 100 pixels from (5, 5); the middle cell is (105, 105).
    QImage Draw(CLacewyn40Doc &doc, int withSymbols) const {
        return RenderOn(surface, 310, 310, [&](QPainter &dc) {
            print::DrawColorBlocksPage(doc, dc, doc.m_pStitchImage.get(), 1, withSymbols, {5, 5, 305, 305});
        });
    }
    // Only floss 1 is changed, and it is the one the tests put in their cells. Red varies alone
    // while green and blue stay at 127.
    static FlossArray Grey(uint8_t red) {
        FlossArray flosses = SaturatedFlosses(2);
        flosses[1].red = red;
        flosses[1].green = flosses[1].blue = 127;
        return flosses;
    }
    PrintTestApp app;
    Surface surface = Surface::Image96;
};

// The same pixels on a 96-dpi image and on a 300-dpi PDF printer.
class BlocksPageOnSurface : public BlocksPageTest, public ::testing::WithParamInterface<Surface> {
protected:
    BlocksPageOnSurface() { surface = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Surfaces, BlocksPageOnSurface, ::testing::Values(Surface::Image96, Surface::Pdf300));

TEST_P(BlocksPageOnSurface, SymbolIsWhiteOnDarkAndBlackOnLightBlocks) {
    app.app.Options().printGrid = 0;
    struct Case {
        uint8_t red;
        bool white;
    };
    // The two reds are neighbours, so this pins the exact switching point. qGray gives 127 for
    // both colours, so a choice based on that rounded grey would fail here.
    for (const Case c : {Case{127, true}, Case{128, false}}) {
        auto doc = NewChartDoc(3, 3, Grey(c.red));
        SetCell(*doc, 1, 1, 1, 0);
        const QImage image = Draw(*doc, 1);
        int light = 0, dark = 0;
        for (int y = 106; y < 204; ++y)
            for (int x = 106; x < 204; ++x) {
                // The block itself is about 127 grey and falls in neither count, so only symbol
                // pixels are counted. The scan stays inside the middle cell, clear of its edges.
                light += qGray(image.pixel(x, y)) > 200;
                dark += qGray(image.pixel(x, y)) < 50;
            }
        EXPECT_EQ(light > 0, c.white) << int(c.red);
        EXPECT_EQ(dark > 0, !c.white) << int(c.red);
    }
}

TEST_P(BlocksPageOnSurface, QuarterBlocksStartOnePixelInsideLeftAndTop) {
    for (const int grid : {1, 0}) {
        app.app.Options().printGrid = grid;
        auto doc = NewChartDoc(3, 3, Grey(200));
        SetCell(*doc, 1, 1, 1, 7); // top-left quarter only
        const QImage image = Draw(*doc, 0);
        const QRgb floss = qRgb(200, 127, 127);
        // The quarter covers roughly 105 to 155 both ways. Colour must begin at pixel 106, and
        // pixel 105 is left to the grid line, which is dark with the grid on and absent with it
        // off.
        EXPECT_EQ(image.pixel(106, 125), floss) << "grid " << grid;
        EXPECT_EQ(image.pixel(125, 106), floss) << "grid " << grid;
        EXPECT_NE(image.pixel(105, 125), floss) << "grid " << grid;
        EXPECT_NE(image.pixel(125, 105), floss) << "grid " << grid;
        EXPECT_EQ(IsDark(image, 105, 125), grid == 1);
    }
}

TEST_F(BlocksPageTest, WholeBlocksMergeWithoutGrid) {
    app.app.Options().printGrid = 0;
    auto doc = NewChartDoc(3, 3, Grey(200));
    SetCell(*doc, 0, 1, 1, 0);
    SetCell(*doc, 1, 1, 1, 0);
    const QImage image = Draw(*doc, 0);
    // The two cells span 5 to 205, so this row crosses their shared edge at 105. A gap of even one
    // pixel there would fail; the third cell is empty and stays paper white.
    for (int x = 6; x < 204; ++x)
        ASSERT_EQ(image.pixel(x, 150), qRgb(200, 127, 127)) << x;
    EXPECT_EQ(image.pixel(250, 150), qRgb(255, 255, 255));
}

TEST_F(BlocksPageTest, ThreeQuarterBlockIsATriangle) {
    auto doc = NewChartDoc(3, 3, Grey(200));
    SetCell(*doc, 1, 1, 1, 12); // top-left quarter missing
    const QImage image = Draw(*doc, 0);
    // The dividing line runs from (205, 105) to (105, 205), where x + y is 310. The first point
    // sums to 380 and lies in the filled half, the second to 240 and lies outside it.
    EXPECT_EQ(image.pixel(190, 190), qRgb(200, 127, 127)); // bottom-right half
    EXPECT_EQ(image.pixel(120, 120), qRgb(255, 255, 255)); // top-left half
}

} // namespace
} // namespace lacewyn::print
