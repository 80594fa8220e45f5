/*
 * Checks the colour key, the brand list and the texts beside their swatches. The key tests first
 * fill a chart and call CountColors, which builds the lists in the document's print state, then
 * set the page number and draw. Results are read as single pixels at swatch centres, and some
 * tests also check that drawing moved the page counter on. The brand tests set the row counts
 * themselves and name a file to read.
 */
#include "../src/key_texts.h"
#include "support/page_render.h"
#include "support/print_fixtures.h"

#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/document_pages.h>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

using namespace testing_support;

class KeyPageTest : public ::testing::Test {
protected:
    KeyPageTest() { EnsureGuiApplication(); }

    // Key rectangle (40, 40, 760, 1000): swatches of 36 pixels, rows 57 pixels apart from y = 120.
    static QImage DrawKey(CLacewyn40Doc &doc) {
        return RenderPage(800, 1040, [&](QPainter &dc) {
            print::DrawColorKey(doc, dc, {40, 40, 760, 1000});
        });
    }
    // Entries run left to right in two columns. Entry 3 is in the right column, second row: x0 =
    // 40 + 360 = 400 and y = 120 + 57 = 177, so the pixel read is (463, 195), half a swatch in
    // from its corner.
    static QRgb SwatchCentre(const QImage &image, int entry) {
        const int x0 = 40 + (720 * (entry % 2)) / 2;
        const int y = 120 + 57 * (entry / 2);
        return image.pixel(x0 + 45 + 18, y + 18);
    }
    static QRgb Rgb(const CFlossColor &f) { return qRgb(f.red, f.green, f.blue); }

    PrintTestApp app;
};

TEST_F(KeyPageTest, SecondPageOfThirtyThreeColoursHoldsOneEntryTopLeft) {
    auto doc = NewChartDoc(40, 40, SaturatedFlosses(33));
    FillChart(*doc, 33);
    // 33 colours at 32 a page need two pages, and with no back stitches the second list adds none.
    ASSERT_EQ(print::CountColors(*doc, true), 2);
    // Both counters are set because drawing the key advances both, as checked at the end.
    doc->m_print.printPage = doc->m_print.headerPage = 2;
    const QImage image = DrawKey(*doc);
    // Entry 32, counted from zero, is the first one on page 2. The places after it must stay
    // white.
    EXPECT_EQ(SwatchCentre(image, 0), Rgb(doc->m_print.keyColors[32]));
    EXPECT_EQ(SwatchCentre(image, 1), qRgb(255, 255, 255));
    EXPECT_EQ(SwatchCentre(image, 2), qRgb(255, 255, 255));
    EXPECT_EQ(doc->m_print.printPage, 3);
    EXPECT_EQ(doc->m_print.headerPage, 3);
}

TEST_F(KeyPageTest, FirstPageListsThirtyTwoSwatches) {
    auto doc = NewChartDoc(40, 40, SaturatedFlosses(33));
    FillChart(*doc, 33);
    print::CountColors(*doc, false);
    doc->m_print.printPage = 1;
    const QImage image = DrawKey(*doc);
    for (int entry = 0; entry < 32; ++entry)
        EXPECT_EQ(SwatchCentre(image, entry), Rgb(doc->m_print.keyColors[static_cast<size_t>(entry)]))
            << entry;
}

TEST_F(KeyPageTest, BackStitchPageStartsWithTheNoFlossEntry) {
    auto doc = NewChartDoc(10, 10, SaturatedFlosses(8));
    SetCell(*doc, 0, 0, 1, 0);
    AddBackStitch(*doc, 0, 0, 3, 4, 5);
    AddBackStitch(*doc, 0, 0, 0, 2, -1);
    // One page for the single floss and one for the two back-stitch entries, although all three
    // would fit on one.
    ASSERT_EQ(print::CountColors(*doc, true), 2);
    doc->m_print.printPage = 2;
    const QImage image = DrawKey(*doc);
    // The stitch with floss -1 sorts first even though it was added last, and its swatch is left
    // white. Floss 5 follows it.
    EXPECT_EQ(SwatchCentre(image, 0), qRgb(255, 255, 255));
    EXPECT_EQ(SwatchCentre(image, 1), Rgb(doc->m_params.flosses[5]));
}

TEST_F(KeyPageTest, HeaderTextsByUnits) {
    CStitchParams params(BrandSearch::Optional);
    params.canvasKind = 0;
    params.fabricAcross = params.fabricDown = 552;
    params.canvasWidth = params.canvasHeight = 200;
    // The count is in hundredths of a stitch per centimetre: 552 prints as 5.5, and 5.52 * 2.54 =
    // 14.02 prints as 14.0 per inch. Units 0 and 1 choose centimetres and inches; 2 leaves out
    // both the count and the size.
    EXPECT_EQ(ColorKeyHeader(params, 0, false, 1, 2), "Page : 1 of 2\nCanvas: Aida. 5.5x5.5 stitches per "
                                                      "centimeter.\nSize: 200x200 stitches, 36.0x36.0 cm.");
    EXPECT_EQ(ColorKeyHeader(params, 1, false, 1, 2), "Page : 1 of 2\nCanvas: Aida. 14.0x14.0 stitches per "
                                                      "inch.\nSize: 200x200 stitches, 14.2x14.2 inches.");
    EXPECT_EQ(ColorKeyHeader(params, 2, true, 3, 3), "Page : 3 of 3\nCanvas: Aida.\n");
    // A canvas kind without a name leaves the text after the label empty.
    params.canvasKind = 9;
    EXPECT_EQ(ColorKeyHeader(params, 2, false, 1, 1), "Page : 1 of 1\nCanvas: \n");
}

TEST_F(KeyPageTest, FlossWithoutNumberShowsNameAndBrand) {
    // Number -1 means the floss has none, so the brand stands alone on the second line.
    CFlossColor floss{QStringLiteral("Brand"), {}, QStringLiteral("Red"), -1, 0, 1, 2, 3};
    EXPECT_EQ(FlossText(floss), "  Red\n  Brand");
    floss.number = 321;
    EXPECT_EQ(FlossText(floss), "  Red\n  321, Brand");
}

TEST_F(KeyPageTest, BrandListSecondPage) {
    // Deletes the directory when it goes out of scope, so it must outlive the drawing that reads
    // the file.
    QTemporaryDir dir;
    auto doc = NewChartDoc(1, 1, SaturatedFlosses(1));
    const FlossArray colours = SaturatedFlosses(40);
    doc->m_print.printedBrand = dir.filePath(QStringLiteral("Forty.dat"));
    CFlossBrand(colours, QStringLiteral("Forty")).Write(doc->m_print.printedBrand);
    // CountColors is not called here, so the paging values are set by hand. Page 2 then starts at
    // colour 32 of 40.
    doc->m_print.keyRowsPerPage = 32;
    doc->m_print.keyRowCount = 40;
    doc->m_print.printPage = 2;
    // At 96 dpi the margins are 38 pixels: swatches of 36 pixels from x = 38 + 45, y = 114.
    const QImage image = RenderPage(794, 1123, [&](QPainter &dc) { print::PrintBrandPage(*doc, dc); });
    EXPECT_EQ(image.pixel(38 + 45 + 18, 114 + 18), Rgb(colours[32]));
    EXPECT_EQ(doc->m_print.printPage, 3);
}

TEST_F(KeyPageTest, UnreadableBrandPrintsTheHeaderOnly) {
    auto doc = NewChartDoc(1, 1, SaturatedFlosses(1));
    doc->m_print.printedBrand = QStringLiteral("/nonexistent/brand.dat");
    doc->m_print.keyRowCount = 5;
    const QImage image = RenderPage(794, 1123, [&](QPainter &dc) { print::PrintBrandPage(*doc, dc); });
    // Five rows are announced, yet the first swatch's place must stay blank when the file cannot
    // be read.
    EXPECT_EQ(image.pixel(38 + 45 + 18, 114 + 18), qRgb(255, 255, 255));
}

} // namespace
} // namespace lacewyn::print
