#include "support/page_render.h"
#include "support/print_fixtures.h"

#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/page_model.h>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

using namespace testing_support;

class ChartPageTest : public ::testing::Test {
protected:
    ChartPageTest() {
        EnsureGuiApplication();
        ChartOnlyOptions(app.app.Options());
    }
    QImage Draw(CLacewyn40Doc &doc, int kind, RECT page = {5, 5, 255, 255}, int pagesPerSide = 1) const {
        return RenderOn(surface, page.right + 5, page.bottom + 5, [&](QPainter &dc) {
            print::DrawChartPage(doc, dc, doc.m_pStitchImage.get(), pagesPerSide, kind, page);
        });
    }
    // The width of the run of dark pixels that holds or touches x on row y.
    static int DarkRunAt(const QImage &image, int x, int y) {
        int left = x, right = x;
        if (!IsDark(image, x, y))
            return 0;
        while (left > 0 && IsDark(image, left - 1, y))
            --left;
        while (right + 1 < image.width() && IsDark(image, right + 1, y))
            ++right;
        return right - left + 1;
    }
    PrintTestApp app;
    Surface surface = Surface::Image96;
};

// The same pixels on a 96-dpi image and on a 300-dpi PDF printer.
class ChartPageOnSurface : public ChartPageTest, public ::testing::WithParamInterface<Surface> {
protected:
    ChartPageOnSurface() { surface = GetParam(); }
};
INSTANTIATE_TEST_SUITE_P(Surfaces, ChartPageOnSurface, ::testing::Values(Surface::Image96, Surface::Pdf300));

// 25 x 25 cells of 10 pixels from (5, 5).
TEST_P(ChartPageOnSurface, MarkedRowsAndColumnsGetTwoPixelLines) {
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(4));
    const QImage image = Draw(*doc, 1);
    const int y = 5 + 5 * 10 + 5; // inside page row 5, which is not marked
    for (int j = 0; j <= 25; ++j) {
        // A boundary belongs to a marked cell when the cell on either side is in column 0, 10 or 20.
        const bool marked = j % 10 == 0 || (j - 1) % 10 == 0;
        EXPECT_EQ(DarkRunAt(image, 5 + 10 * j, y), marked ? 2 : 1) << "boundary " << j;
    }
    // Cells between the lines stay white.
    EXPECT_FALSE(IsDark(image, 5 + 10 * 3 + 5, y));
}

TEST_P(ChartPageOnSurface, GridOffDrawsNoLines) {
    app.app.Options().printGrid = 0;
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(4));
    const QImage image = Draw(*doc, 1);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_P(ChartPageOnSurface, ThreeQuarterStitchesGetADarkGreyDividingLine) {
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(4));
    SetCell(*doc, 2, 24, 1, 11); // top-right quarter holds the short arm
    SetCell(*doc, 4, 24, 1, 12); // bottom-right quarter holds it
    const QImage image = Draw(*doc, 1);
    const QRgb grey = qRgb(92, 92, 92);
    // Page row 0: the cells' squares start at y = 5.
    EXPECT_TRUE(ColourNear(image, 25 + 3, 5 + 3, grey)); // kind 11: top-left to bottom-right
    EXPECT_FALSE(ColourNear(image, 25 + 3, 5 + 10 - 3, grey));
    EXPECT_TRUE(ColourNear(image, 45 + 3, 5 + 10 - 3, grey)); // kind 12: bottom-left to top-right
    EXPECT_FALSE(ColourNear(image, 45 + 3, 5 + 3, grey));
}

TEST_F(ChartPageTest, PartsWithoutCellsDrawOnlyTheHeader) {
    auto doc = NewChartDoc(2, 2, SaturatedFlosses(2));
    FillChart(*doc, 2);
    const QImage image = Draw(*doc, 1, {5, 5, 255, 255}, 3);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            ASSERT_EQ(image.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

TEST_F(ChartPageTest, StitchPatternPaintsEveryCellPicture) {
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(4));
    SetCell(*doc, 0, 24, 0, 0);
    const QImage image = Draw(*doc, 2);
    const QImage stitched = image.copy(5, 5, 10, 10), canvas = image.copy(15, 5, 10, 10);
    EXPECT_NE(stitched, canvas);
    EXPECT_NE(canvas.pixel(5, 5), qRgb(255, 255, 255)); // the canvas texture, not paper
}

TEST_P(ChartPageOnSurface, CentralLinesOnTheRightAndLowerPages) {
    app.app.Options().printCentral = 1;
    app.app.Options().printGrid = 0;
    app.app.Options().printPosMark = 0;
    auto doc = NewChartDoc(100, 100, SaturatedFlosses(2));
    const RECT pageRect{100, 100, 500, 500};
    for (int page = 1; page <= 4; ++page) {
        doc->m_print.printPage = page;
        const QImage image = Draw(*doc, 1, pageRect, 2);
        const PagePart part = ChartPagePart(page, 2, 100, 100, false);
        const ChartGeometry g = FitChartToPage(pageRect, 100, 100, 2, part);
        const bool vertical = page == 2 || page == 4, horizontal = page == 3 || page == 4;
        // Both lines stand out beyond the part, where nothing else is drawn.
        EXPECT_EQ(IsDark(image, g.chart.left, g.chart.top - 2 * g.cell), vertical) << "page " << page;
        EXPECT_EQ(IsDark(image, g.chart.left - 2 * g.cell, g.chart.top), horizontal) << "page " << page;
    }
}

TEST_F(ChartPageTest, MarkNumbersAboveAndLeftOfTheChart) {
    app.app.Options().printMarksDigits = 1;
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(2));
    const QImage image = Draw(*doc, 1, {5, 5, 405, 405});
    const PagePart part = ChartPagePart(1, 1, 25, 25, false);
    const ChartGeometry g =
        ChartBelowHeader(FitChartToPage({5, 5, 405, 405}, 25, 25, 1, part), part, false, 0, true);
    bool numberAbove = false, numberLeft = false;
    for (int y = g.chart.top - g.cell; y < g.chart.top - 1; ++y)
        for (int x = g.chart.left + 10 * g.cell; x < g.chart.left + 11 * g.cell; ++x)
            numberAbove = numberAbove || IsDark(image, x, y);
    for (int y = g.chart.top + 20 * g.cell; y < g.chart.top + 21 * g.cell; ++y)
        for (int x = g.chart.left - g.cell; x < g.chart.left - 1; ++x)
            numberLeft = numberLeft || IsDark(image, x, y);
    EXPECT_TRUE(numberAbove);
    EXPECT_TRUE(numberLeft);
}

} // namespace
} // namespace lacewyn::print
