/*
 * Prints synthetic charts, colour keys and brand lists to PDFs in a temporary directory and
 * compares the page count a job returns with what outside tools find in the file. Options and the
 * document's print state are set before the job begins, because the job reads them and writes some
 * back. The last test turns its page into pixels and measures the widths of the grid lines.
 */
#include "support/pdf_tools.h"
#include "support/print_fixtures.h"

#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/print_job.h>

#include <QPrinter>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn::print {
namespace {

using namespace testing_support;

// No header, numbers or position map: only the chart's lines on the page.
void ChartOnlyOptionsForPdf(AppOptions &o) {
    o.printPageNum = o.printOriginalImgInfo = o.printName = o.printCopyrights = o.printMarksDigits = 0;
    // One page per side puts the whole chart on the single page that is measured.
    o.printFit = 1;
}

class PrintJobTest : public ::testing::Test {
protected:
    PrintJobTest() { EnsureGuiApplication(); }

    // Returns the page count PrintDocument reports and leaves the file's name in path. The next
    // call overwrites path, so checks on a file come before it.
    int PrintToPdf(CLacewyn40Doc &doc, int mode, const QString &name) {
        path = dir.filePath(name);
        const auto printer = NewPdfPrinter(path);
        return PrintDocument(doc, mode, *printer);
    }

    PrintTestApp app;
    QTemporaryDir dir;
    QString path;
};

// Three pages per side make 3 x 3 = 9 pages, although the chart itself is not square.
TEST_F(PrintJobTest, SymbolChartFitThreePrintsNinePages) {
    app.app.Options().printFit = 3;
    auto doc = NewChartDoc(60, 45, SaturatedFlosses(12));
    FillChart(*doc, 12);
    EXPECT_EQ(PrintToPdf(*doc, PRINT_SYMBOL_CHART, "chart.pdf"), 9);
    EXPECT_EQ(PdfPages(path), 9);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(PrintJobTest, OnePageModePrintsThatPartOnly) {
    app.app.Options().printFit = 3;
    auto doc = NewChartDoc(60, 45, SaturatedFlosses(12));
    FillChart(*doc, 12);
    // Rows and columns count from 1: row 2, column 3 of 3 x 3 is page (2 - 1) * 3 + 3 = 6.
    doc->m_print.onePage = 1;
    doc->m_print.onePageRow = 2;
    doc->m_print.onePageColumn = 3;
    const auto printer = NewPdfPrinter(dir.filePath("one.pdf"));
    // Begun separately so that the page numbers can be read before the job's end resets the
    // one-page state.
    EXPECT_EQ(BeginPrintJob(*doc, PRINT_SYMBOL_CHART, *printer), 1);
    EXPECT_EQ(doc->m_print.printPage, 6);
    EXPECT_EQ(doc->m_print.headerPage, 6);
    EXPECT_EQ(PrintDocument(*doc, PRINT_SYMBOL_CHART, *printer), 1);
    // The printer still exists here, so PrintDocument must have completed the file by the time it
    // returns.
    EXPECT_EQ(PdfPages(dir.filePath("one.pdf")), 1);
    EXPECT_TRUE(QpdfChecks(dir.filePath("one.pdf")));
    EXPECT_EQ(doc->m_print.onePage, 0); // the job's end leaves one-page mode
    EXPECT_EQ(doc->m_print.onePageRow, 1);
}

TEST_F(PrintJobTest, ColourKeyPrintsItsCountedPages) {
    auto doc = NewChartDoc(40, 40, SaturatedFlosses(40));
    // Only 33 of the 40 flosses are stitched. At 32 rows a page they take 2 pages, and the back
    // stitch threads start a third.
    FillChart(*doc, 33);
    for (int t = 0; t < 3; ++t)
        AddBackStitch(*doc, t, 0, t + 1, 1, t);
    EXPECT_EQ(PrintToPdf(*doc, PRINT_COLOR_KEY, "key.pdf"), 3);
    EXPECT_EQ(PdfPages(path), print::CountColors(*doc, true));
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(PrintJobTest, BrandListOfFortyColoursTakesTwoPages) {
    auto doc = NewChartDoc(1, 1, SaturatedFlosses(1));
    doc->m_print.printedBrand = dir.filePath("Forty.dat");
    CFlossBrand(SaturatedFlosses(40), QStringLiteral("Forty")).Write(doc->m_print.printedBrand);
    EXPECT_EQ(PrintToPdf(*doc, PRINT_BRAND_LIST, "brand.pdf"), 2);
    EXPECT_EQ(PdfPages(path), 2);
    EXPECT_TRUE(QpdfChecks(path));
}

TEST_F(PrintJobTest, NothingToPrintWritesNoPages) {
    auto doc = NewChartDoc(10, 10, SaturatedFlosses(3));
    EXPECT_EQ(PrintToPdf(*doc, PRINT_COLOR_KEY, "empty.pdf"), 0);
    doc->m_print.printedBrand = dir.filePath("missing.dat");
    EXPECT_EQ(PrintToPdf(*doc, PRINT_BRAND_LIST, "nobrand.pdf"), 0);
}

// 100 mm down would fit on one page, but one number serves both directions, so the 2 needed across
// give 2 x 2 = 4.
TEST_F(PrintJobTest, ActualSizeWorksOutPagesPerSide) {
    auto doc = NewChartDoc(300, 100, SaturatedFlosses(3));
    FillChart(*doc, 3);
    doc->m_params.fabricAcross = doc->m_params.fabricDown = 1000; // a stitch a millimetre
    doc->m_print.actualSize = 1;
    const auto printer = NewPdfPrinter(dir.filePath("actual.pdf"));
    // A4 less 10-mm margins holds 190 mm across: 300 mm need 2 pages per side.
    EXPECT_EQ(BeginPrintJob(*doc, PRINT_COLOR_BLOCKS, *printer), 4);
    EXPECT_EQ(app.app.Options().printFit, 2);
}

TEST_F(PrintJobTest, StitchPatternStoresEachCellPictureOnce) {
    app.app.Options().printFit = 3;
    constexpr int kColours = 5;
    auto doc = NewChartDoc(30, 30, SaturatedFlosses(kColours));
    FillChart(*doc, kColours);
    // Floss 0 with another kind raises the limit from 5 pictures to 6.
    SetCell(*doc, 0, 0, 0, 1); // a half stitch: one more distinct picture
    EXPECT_EQ(PrintToPdf(*doc, PRINT_STITCH_PATTERN, "stitches.pdf"), 9);
    EXPECT_TRUE(QpdfChecks(path));
    const QStringList lines = RunTool("pdfimages", {"-list", path}).split(u'\n', Qt::SkipEmptyParts);
    QSet<QString> objects;
    // Two heading lines are skipped. A picture drawn again keeps its object number, so the set
    // counts stored pictures, not uses.
    for (const QString &line : lines.mid(2)) {
        const QStringList fields = line.simplified().split(u' ');
        if (fields.size() > 11)
            objects.insert(fields[10] + u' ' + fields[11]); // object and generation
    }
    // An empty listing would meet the upper limit by itself.
    EXPECT_GE(objects.size(), 1);
    EXPECT_LE(objects.size(), kColours + 1);
}

} // namespace
} // namespace lacewyn::print

namespace lacewyn::print {
namespace {

// The dark runs across row y, as (start, width).
std::vector<std::pair<int, int>> DarkRuns(const QImage &image, int y) {
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < image.width(); ++x) {
        if (qGray(image.pixel(x, y)) >= 128)
            continue;
        // A run grows only when it ends exactly at x: dark pixels 4, 5 and 9 give (4, 2) and (9,
        // 1).
        if (!runs.empty() && runs.back().first + runs.back().second == x)
            ++runs.back().second;
        else
            runs.push_back({x, 1});
    }
    return runs;
}

TEST_F(PrintJobTest, PdfChartKeepsThePixelWidthsOfItsLines) {
    ChartOnlyOptionsForPdf(app.app.Options());
    auto doc = NewChartDoc(25, 25, SaturatedFlosses(2));
    ASSERT_EQ(PrintToPdf(*doc, PRINT_SYMBOL_CHART, "grid.pdf"), 1);
    // Smoothing would spread a line over neighbouring pixels and change the width measured.
    RunTool("pdftoppm", {"-r", "300", "-gray", "-aa", "no", "-aaVector", "no", "-singlefile", path,
                         dir.filePath("grid")});
    const QImage image(dir.filePath("grid.pgm"));
    ASSERT_FALSE(image.isNull());
    // A row through the middle of the page crosses page row 12 or 13, neither of them marked.
    const auto runs = DarkRuns(image, image.height() / 2 + 5);
    // 25 cells have 26 boundaries; the loop below indexes that many runs.
    ASSERT_EQ(runs.size(), 26u);
    for (int j = 0; j <= 25; ++j) {
        // True for 0, 1, 10, 11, 20 and 21, the two sides of every tenth cell from the first.
        const bool marked = j % 10 == 0 || (j - 1) % 10 == 0;
        EXPECT_EQ(runs[static_cast<size_t>(j)].second, marked ? 2 : 1) << "boundary " << j;
    }
}

} // namespace
} // namespace lacewyn::print
