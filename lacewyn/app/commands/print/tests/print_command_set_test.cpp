/*
 * Drives the print commands through a real command table and checks what reaches the driver and
 * the fake site. The tests cover when commands are enabled, which handler and mode an id leads to,
 * and which dialogs, pop-ups and files a run produces. Command states come from the rows' own
 * chart check or, where a test installs one, from the document rule book.
 */
#include "fake_print_site.h"
#include "support/print_fixtures.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/commands/state/document_rule_book.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/render/dialogs/print_dialogs.h>
#include <lacewyn/render/print/document_pages.h>

#include <QPushButton>

#include <gtest/gtest.h>

namespace lacewyn {
namespace {

using namespace print;
using namespace print::testing_support;
using namespace print_site_testing;

// Compared item by item with the recorded pop-ups, so these lists pin the order of
// PrintModeCommands as well as its content.
const std::vector<int> kPrintMenu{kPrintSymbolChart, kPrintStitchPattern, kPrintColorBlocks,
                                  kPrintColorBlocksSymbols, kPrintColorKey};
const std::vector<int> kPreviewMenu{kPreviewSymbolChart, kPreviewStitchPattern, kPreviewColorBlocks,
                                    kPreviewColorBlocksSymbols, kPreviewColorKey};

class PrintCommandSetTest : public ::testing::Test {
protected:
    // The body runs once all members exist. The table is declared last and so is destroyed first,
    // before the command set its handlers point into.
    PrintCommandSetTest() { commands.Register(table); }

    PrintTestApp app;
    std::unique_ptr<CLacewyn40Doc> doc = FilledChart(30, 20, 5);
    FakePrintSite site;
    PrintCommandSet commands{*doc, site};
    CommandTable table;
};

TEST_F(PrintCommandSetTest, EveryPrintCommandHasARow) {
    std::vector<int> ids{kPrint,      kPrintPreview, kPrintPopup,    kPrintSetup,
                         kPrintBrand, kPrintToFile,  kPrintKeyToFile};
    ids.insert(ids.end(), kPrintMenu.begin(), kPrintMenu.end());
    ids.insert(ids.end(), kPreviewMenu.begin(), kPreviewMenu.end());
    // No rule book is installed here, so the commands left to the document's rules are enabled by
    // default; the others pass because the filled chart has a stitch image.
    for (int id : ids) {
        SCOPED_TRACE(id);
        EXPECT_TRUE(table.State(id).present);
        EXPECT_TRUE(table.State(id).enabled);
        EXPECT_FALSE(table.State(id).checkable);
    }
}

TEST_F(PrintCommandSetTest, DocumentRulesGiveTheStatesOfTheDocumentsPrintCommands) {
    table.SetRuleBook(std::make_unique<DocumentRuleBook>(CommandFactsSources{.doc = doc.get()}));
    struct Case {
        int id;
        bool withChart;    // symbol chart shown
        bool picture;      // initial picture shown
        bool withoutChart; // no stitch image
    };
    // The last two rows use the chart check from Register, the rest the rule book. Showing the
    // picture turns off just kPrintToFile, while setup and brand stay enabled even with no chart.
    const Case cases[] = {
        {kPrint, true, true, false},          {kPrintPreview, true, true, false},
        {kPrintKeyToFile, true, true, false}, {kPrintStitchPattern, true, true, false},
        {kPrintColorKey, true, true, false},  {kPrintToFile, true, false, false},
        {kPrintSetup, true, true, true},      {kPrintBrand, true, true, true},
        {kPrintPopup, true, true, false},     {kPrintSymbolChart, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        doc->m_nDisplayMode = DISPLAY_SYMBOLS;
        EXPECT_EQ(table.State(c.id).enabled, c.withChart);
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        EXPECT_EQ(table.State(c.id).enabled, c.picture);
    }
    // The states below must change without a new registration, as the rule book and the chart
    // check look at the document when asked.
    doc->m_pStitchImage = WAPtr();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(table.State(c.id).enabled, c.withoutChart);
        EXPECT_FALSE(table.State(c.id).checkable);
    }
    // A disabled command does not run, from a stale menu either.
    EXPECT_FALSE(table.Run(kPrintPreview));
    EXPECT_TRUE(site.popups.empty());
}

TEST_F(PrintCommandSetTest, ViewPrintCommandsNeedAChart) {
    doc->m_pStitchImage = WAPtr();
    // kPreviewStitchPattern and kPreviewColorKey belong here although their print twins do not:
    // the twins are left to the rule book, which this test does not install.
    for (int id : {kPrintSymbolChart, kPrintColorBlocks, kPrintColorBlocksSymbols, kPreviewSymbolChart,
                   kPreviewStitchPattern, kPreviewColorBlocks, kPreviewColorBlocksSymbols, kPreviewColorKey,
                   kPrintPopup}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(table.State(id).enabled);
        EXPECT_FALSE(table.Run(id));
    }
    EXPECT_TRUE(site.popups.empty());
    EXPECT_TRUE(site.previews.empty());
}

TEST_F(PrintCommandSetTest, PreviewMenuChoosesTheModeThatPrintThenPrints) {
    // The fake triggers this item inside the pop-up, so one run of kPrintPreview goes on through
    // the table to the preview itself.
    site.popupChoice = kPreviewColorKey;
    ASSERT_TRUE(table.Run(kPrintPreview));
    ASSERT_EQ(site.popups.size(), 1u);
    EXPECT_EQ(site.popups[0], kPreviewMenu);
    ASSERT_EQ(site.previews.size(), 1u);
    EXPECT_EQ(site.previews[0].pages, print::CountColors(*doc, true));
    EXPECT_EQ(commands.Driver().PrintMode(), PRINT_COLOR_KEY);

    // The framework's print command prints what was previewed.
    ASSERT_TRUE(table.Run(kPrint));
    EXPECT_EQ(PdfPages(site.JobPath()), print::CountColors(*doc, true));
}

TEST_F(PrintCommandSetTest, PrintMenuListsThePrintModes) {
    site.popupChoice = kPrintColorBlocksSymbols;
    // A fit of 2 gives 2 by 2 pages and brings up the range dialog; clicking all pages makes the 4
    // expected below.
    app.app.Options().printFit = 2;
    site.edit = [](QDialog &dialog) { static_cast<CPrintRangeDlg &>(dialog).AllButton()->click(); };
    ASSERT_TRUE(table.Run(kPrintPopup));
    ASSERT_EQ(site.popups.size(), 1u);
    EXPECT_EQ(site.popups[0], kPrintMenu);
    EXPECT_EQ(commands.Driver().PrintMode(), PRINT_COLOR_BLOCKS_SYMBOLS);
    EXPECT_EQ(PdfPages(site.JobPath()), 4);
}

TEST_F(PrintCommandSetTest, ModeCommandsPrintAndPreviewTheirMode) {
    struct Case {
        int id;
        int mode;
        bool preview;
    };
    for (const Case c :
         {Case{kPrintStitchPattern, PRINT_STITCH_PATTERN, false},
          Case{kPrintColorKey, PRINT_COLOR_KEY, false}, Case{kPrintSymbolChart, PRINT_SYMBOL_CHART, false},
          Case{kPrintColorBlocks, PRINT_COLOR_BLOCKS, false},
          Case{kPreviewStitchPattern, PRINT_STITCH_PATTERN, true},
          Case{kPreviewColorBlocks, PRINT_COLOR_BLOCKS, true}}) {
        SCOPED_TRACE(c.id);
        // The counts grow over the loop, so each pass is judged by its own increase: a preview
        // adds one preview and no printer request, a print the reverse.
        const size_t previews = site.previews.size();
        const int printers = site.printersAsked;
        ASSERT_TRUE(table.Run(c.id));
        EXPECT_EQ(commands.Driver().PrintMode(), c.mode);
        EXPECT_EQ(site.previews.size(), previews + (c.preview ? 1 : 0));
        EXPECT_EQ(site.printersAsked, printers + (c.preview ? 0 : 1));
    }
}

TEST_F(PrintCommandSetTest, DocumentPrintCommandsRunTheirDialogs) {
    const QString brand = app.app.Folders().brand + "Some.dat";
    // Must be on disk before kPrintBrand runs, whose dialog picks it up; its 40 flosses fill 2
    // pages.
    CFlossBrand(SaturatedFlosses(40), QStringLiteral("Some")).Write(brand);
    site.pressOk = true;
    ASSERT_TRUE(table.Run(kPrintSetup));
    ASSERT_TRUE(table.Run(kPrintBrand));
    EXPECT_EQ(PdfPages(site.JobPath()), 2);
    EXPECT_EQ(doc->m_print.printedBrand, brand);
    ASSERT_TRUE(table.Run(kPrintToFile));
    ASSERT_TRUE(table.Run(kPrintKeyToFile));
    EXPECT_EQ(site.dialogs, (std::vector<QString>{"lacewyn::CNumPagesDlg", "lacewyn::CPrintBrandDlg",
                                                  "lacewyn::CPrintToFile", "lacewyn::CPrintToFile"}));
    EXPECT_EQ(site.written.size(), 2u);
}

} // namespace
} // namespace lacewyn
