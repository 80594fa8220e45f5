/*
 * Runs the print driver against the fake site and checks page counts, the PDF files written, and
 * the state left in the options and the document. The fit sets the size of a chart job, so a
 * colour block chart at fit 3 makes 9 pages, while the colour key and brand list depend on their
 * own contents. Several tests look at what a refused or cancelled job leaves behind.
 */
#include "fake_print_site.h"
#include "support/print_fixtures.h"

#include <lacewyn/commands/print/print_driver.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/dialogs/print_dialogs.h>
#include <lacewyn/render/print/document_pages.h>
#include <lacewyn/render/print/page_model.h>

#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using namespace print;
using namespace print::testing_support;
using namespace print_site_testing;

class PrintDriverTest : public ::testing::Test {
protected:
    AppOptions &Options() { return app.app.Options(); }

    PrintTestApp app;
    std::unique_ptr<CLacewyn40Doc> doc = FilledChart(60, 45, 12);
    FakePrintSite site;
    PrintDriver driver{*doc, site};
};

// In "Print range": one page at (row, column), or all pages.
std::function<void(QDialog &)> ChooseRange(bool onePage, int row = 1, int column = 1) {
    // Captures by value, since the dialog runs after this call has returned.
    return [=](QDialog &dialog) {
        auto &range = static_cast<CPrintRangeDlg &>(dialog);
        (onePage ? range.OneButton() : range.AllButton())->click();
        range.RowEdit()->setText(QString::number(row));
        range.ColumnEdit()->setText(QString::number(column));
    };
}

TEST_F(PrintDriverTest, SymbolChartPrintsThePageModelsCount) {
    struct Case {
        int fit;
        int separate;
    };
    for (const Case c : {Case{1, 0}, Case{2, 0}, Case{3, 0}, Case{2, 1}}) {
        SCOPED_TRACE(c.fit * 10 + c.separate);
        Options().printFit = c.fit;
        Options().printSeparate = c.separate;
        site.edit = ChooseRange(false);
        // The expected count needs the stitch kinds now in the chart, so they are gathered before
        // the driver does its own preparation.
        print::GatherStitchKindsInUse(*doc);
        const int expected =
            ChartPageCount(c.fit, c.separate != 0, static_cast<int>(doc->m_print.stitchKindsInUse.size()));
        EXPECT_EQ(driver.Print(PRINT_SYMBOL_CHART), expected);
        EXPECT_EQ(PdfPages(site.JobPath()), expected);
        EXPECT_TRUE(QpdfChecks(site.JobPath()));
        EXPECT_EQ(driver.PrintMode(), PRINT_SYMBOL_CHART);
        EXPECT_FALSE(driver.IsPrinting());
    }
    // Only the multi-page jobs asked which pages.
    EXPECT_EQ(site.dialogs.size(), 3u);
}

TEST_F(PrintDriverTest, OnePageOfTheRangePrintsThatPartAndEndsOnePageMode) {
    Options().printFit = 3;
    site.edit = ChooseRange(true, 2, 3);
    EXPECT_EQ(driver.Print(PRINT_COLOR_BLOCKS), 1);
    EXPECT_EQ(PdfPages(site.JobPath()), 1);
    // Pages count row by row: row 2, column 3 of a 3 by 3 range is (2 - 1) * 3 + 3 = 6. The checks
    // after it show the choice reset to its defaults once the job ends.
    EXPECT_EQ(doc->m_print.printPage, 6);
    EXPECT_EQ(doc->m_print.onePage, 0);
    EXPECT_EQ(doc->m_print.onePageRow, 1);
    EXPECT_EQ(doc->m_print.onePageColumn, 1);
}

TEST_F(PrintDriverTest, CancelledRangeOrPrinterStartsNoJob) {
    Options().printFit = 2;
    site.pressOk = false;
    EXPECT_EQ(driver.Print(PRINT_SYMBOL_CHART), 0);
    EXPECT_EQ(site.printersAsked, 0);

    site.pressOk = true;
    site.cancelPrinter = true;
    // This time the range is accepted, so one-page mode is already stored when the printer is
    // refused.
    site.edit = ChooseRange(true, 1, 2);
    EXPECT_EQ(driver.Print(PRINT_SYMBOL_CHART), 0);
    EXPECT_EQ(site.printersAsked, 1);
    EXPECT_EQ(doc->m_print.onePage, 0); // the refused job leaves no one-page mode behind
    EXPECT_EQ(site.rulerUpdates, 0);
}

TEST_F(PrintDriverTest, NothingToPrintStartsNoJob) {
    // Has a stitch image but no stitches, which is enough to leave the key with no pages; the
    // image itself is removed further down.
    auto empty = NewChartDoc(10, 10, SaturatedFlosses(3));
    PrintDriver emptyDriver(*empty, site);
    EXPECT_EQ(emptyDriver.Print(PRINT_COLOR_KEY), 0); // no stitch: no key pages
    empty->m_pStitchImage = WAPtr();
    EXPECT_EQ(emptyDriver.Print(PRINT_SYMBOL_CHART), 0);
    EXPECT_FALSE(emptyDriver.Preview(PRINT_STITCH_PATTERN));
    EXPECT_EQ(emptyDriver.PrintBrand(QStringLiteral("/nonexistent/Brand.dat")), 0);
    EXPECT_EQ(site.printersAsked, 0);
    EXPECT_TRUE(site.previews.empty());
}

TEST_F(PrintDriverTest, PreviewHidesRulersAndBarsThenKeepsRulersShow) {
    Options().printFit = 3; // a preview never asks which pages
    // Both starting values matter: rulers that were on must come back, and rulers that were off
    // must stay off.
    for (const int rulers : {1, 0}) {
        SCOPED_TRACE(rulers);
        Options().rulersShow = rulers;
        // The site is shared by both passes, so the lists are cleared to count from nothing. The
        // activations are not cleared, hence 2 at the end.
        site.previews.clear();
        site.barStates.clear();
        ASSERT_TRUE(driver.Preview(PRINT_COLOR_BLOCKS_SYMBOLS));
        ASSERT_EQ(site.previews.size(), 1u);
        EXPECT_EQ(site.previews[0].rulersShow, 0);
        EXPECT_FALSE(site.previews[0].barsEnabled);
        EXPECT_EQ(site.previews[0].pages, 9);
        EXPECT_EQ(Options().rulersShow, rulers);
        EXPECT_EQ(site.barStates, (std::vector<bool>{false, true}));
        EXPECT_FALSE(driver.IsPrinting());
    }
    EXPECT_TRUE(site.dialogs.empty());
    EXPECT_EQ(site.printersAsked, 0);
    EXPECT_EQ(site.activations, 2);
}

TEST_F(PrintDriverTest, PrintingKeepsRulersAndBarsAlone) {
    Options().rulersShow = 0;
    EXPECT_EQ(driver.Print(PRINT_STITCH_PATTERN), 1);
    EXPECT_EQ(Options().rulersShow, 0);
    // Print leaves the bars alone altogether, while the view is still activated once at the end of
    // the job.
    EXPECT_TRUE(site.barStates.empty());
    EXPECT_EQ(site.activations, 1);
}

TEST_F(PrintDriverTest, ColourKeyAndBrandListKeepTheirOwnCounts) {
    // A fit of 3 would bring up the range dialog for a chart mode; the empty dialog list at the
    // end proves these two modes skip it.
    Options().printFit = 3;
    for (int t = 0; t < 3; ++t)
        AddBackStitch(*doc, t, 0, t + 1, 1, t);
    EXPECT_EQ(driver.Print(PRINT_COLOR_KEY), print::CountColors(*doc, true));
    EXPECT_EQ(PdfPages(site.JobPath()), print::CountColors(*doc, true));

    QTemporaryDir dir;
    const QString brand = dir.filePath("Forty.dat");
    CFlossBrand(SaturatedFlosses(40), QStringLiteral("Forty")).Write(brand);
    EXPECT_EQ(driver.PrintBrand(brand), 2);
    EXPECT_EQ(PdfPages(site.JobPath()), 2);
    EXPECT_TRUE(QpdfChecks(site.JobPath()));
    EXPECT_EQ(driver.PrintMode(), PRINT_BRAND_LIST);
    EXPECT_EQ(doc->m_print.printedBrand, brand);
    EXPECT_TRUE(site.dialogs.empty());
}

// The printed key lists the back-stitch threads after the colours, as the published key does:
// a thread used only for back stitches is on its last page.
TEST_F(PrintDriverTest, PrintedColourKeyEndsWithTheBackStitchThreads) {
    // The chart's 12 flosses take indices 0 to 11, so this one gets 12, which is used by the back
    // stitch below and by no cross stitch.
    doc->m_params.flosses.push_back(
        CFlossColor{QStringLiteral("Synthetic"), {}, QStringLiteral("Outline thread"), 99, 12, 10, 10, 10});
    AddBackStitch(*doc, 0, 0, 5, 5, 12);
    const int pages = driver.Print(PRINT_COLOR_KEY);
    ASSERT_EQ(pages, 2);
    QProcess text;
    // Starts at the last page, so text found below cannot come from page 1. The test needs
    // pdftotext on the path and fails without it.
    text.start(QStringLiteral("pdftotext"),
               {QStringLiteral("-f"), QString::number(pages), site.JobPath(), QStringLiteral("-")});
    ASSERT_TRUE(text.waitForFinished(60000));
    const QString last = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(last.contains(QStringLiteral("Outline thread"))) << last.toStdString();
    EXPECT_TRUE(last.contains(QStringLiteral("Page : 2 of 2"))) << last.toStdString();
}

} // namespace
} // namespace lacewyn
