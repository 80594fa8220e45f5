#include "fake_print_site.h"
#include "support/print_fixtures.h"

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

const std::vector<int> kPrintMenu{33049, 32779, 33106, 33107, 32775};
const std::vector<int> kPreviewMenu{32862, 32861, 33058, 33057, 32863};

class PrintCommandSetTest : public ::testing::Test {
protected:
    PrintCommandSetTest() { commands.Register(table); }

    PrintTestApp app;
    std::unique_ptr<CLacewyn40Doc> doc = FilledChart(30, 20, 5);
    FakePrintSite site;
    PrintCommandSet commands{*doc, site};
    CommandTable table;
};

TEST_F(PrintCommandSetTest, EveryPrintCommandHasARow) {
    std::vector<int> ids{ID_FILE_PRINT,  ID_FILE_PRINT_PREVIEW, ID_PRINT_MENU,       ID_FILE_PRINT_SETUP,
                         ID_PRINT_BRAND, ID_PRINT_TO_FILE,      ID_PRINT_KEY_TO_FILE};
    ids.insert(ids.end(), kPrintMenu.begin(), kPrintMenu.end());
    ids.insert(ids.end(), kPreviewMenu.begin(), kPreviewMenu.end());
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
    const Case cases[] = {
        {ID_FILE_PRINT, true, true, false},
        {ID_FILE_PRINT_PREVIEW, true, true, false},
        {ID_PRINT_KEY_TO_FILE, true, true, false},
        {32779, true, true, false},
        {32775, true, true, false},
        {ID_PRINT_TO_FILE, true, false, false},
        {ID_FILE_PRINT_SETUP, true, true, true},
        {ID_PRINT_BRAND, true, true, true},
        {ID_PRINT_MENU, true, true, false},
        {33049, true, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        doc->m_nDisplayMode = DISPLAY_SYMBOLS;
        EXPECT_EQ(table.State(c.id).enabled, c.withChart);
        doc->m_nDisplayMode = DISPLAY_PICTURE;
        EXPECT_EQ(table.State(c.id).enabled, c.picture);
    }
    doc->m_pStitchImage = WAPtr();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(table.State(c.id).enabled, c.withoutChart);
        EXPECT_FALSE(table.State(c.id).checkable);
    }
    // A disabled command does not run, from a stale menu either.
    EXPECT_FALSE(table.Run(ID_FILE_PRINT_PREVIEW));
    EXPECT_TRUE(site.popups.empty());
}

TEST_F(PrintCommandSetTest, ViewPrintCommandsNeedAChart) {
    doc->m_pStitchImage = WAPtr();
    for (int id : {33049, 33106, 33107, 32862, 32861, 33058, 33057, 32863, ID_PRINT_MENU}) {
        SCOPED_TRACE(id);
        EXPECT_FALSE(table.State(id).enabled);
        EXPECT_FALSE(table.Run(id));
    }
    EXPECT_TRUE(site.popups.empty());
    EXPECT_TRUE(site.previews.empty());
}

TEST_F(PrintCommandSetTest, PreviewMenuChoosesTheModeThatPrintThenPrints) {
    site.popupChoice = 32863;
    ASSERT_TRUE(table.Run(ID_FILE_PRINT_PREVIEW));
    ASSERT_EQ(site.popups.size(), 1u);
    EXPECT_EQ(site.popups[0], kPreviewMenu);
    ASSERT_EQ(site.previews.size(), 1u);
    EXPECT_EQ(site.previews[0].pages, print::CountColors(*doc, true));
    EXPECT_EQ(commands.Driver().PrintMode(), PRINT_COLOR_KEY);

    // The framework's print command prints what was previewed.
    ASSERT_TRUE(table.Run(ID_FILE_PRINT));
    EXPECT_EQ(PdfPages(site.JobPath()), print::CountColors(*doc, true));
}

TEST_F(PrintCommandSetTest, PrintMenuListsThePrintModes) {
    site.popupChoice = 33107;
    app.app.Options().printFit = 2;
    site.edit = [](QDialog &dialog) { static_cast<CPrintRangeDlg &>(dialog).AllButton()->click(); };
    ASSERT_TRUE(table.Run(ID_PRINT_MENU));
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
    for (const Case c : {Case{32779, PRINT_STITCH_PATTERN, false}, Case{32775, PRINT_COLOR_KEY, false},
                         Case{33049, PRINT_SYMBOL_CHART, false}, Case{33106, PRINT_COLOR_BLOCKS, false},
                         Case{32861, PRINT_STITCH_PATTERN, true}, Case{33058, PRINT_COLOR_BLOCKS, true}}) {
        SCOPED_TRACE(c.id);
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
    CFlossBrand(SaturatedFlosses(40), QStringLiteral("Some")).Write(brand);
    site.pressOk = true;
    ASSERT_TRUE(table.Run(ID_FILE_PRINT_SETUP));
    ASSERT_TRUE(table.Run(ID_PRINT_BRAND));
    EXPECT_EQ(PdfPages(site.JobPath()), 2);
    EXPECT_EQ(doc->m_print.printedBrand, brand);
    ASSERT_TRUE(table.Run(ID_PRINT_TO_FILE));
    ASSERT_TRUE(table.Run(ID_PRINT_KEY_TO_FILE));
    EXPECT_EQ(site.dialogs, (std::vector<QString>{"lacewyn::CNumPagesDlg", "lacewyn::CPrintBrandDlg",
                                                  "lacewyn::CPrintToFile", "lacewyn::CPrintToFile"}));
    EXPECT_EQ(site.written.size(), 2u);
}

} // namespace
} // namespace lacewyn
