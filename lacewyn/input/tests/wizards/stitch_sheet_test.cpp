/*
 * Runs the stitch settings sheet in both of its looks against a document and fake pages, and
 * checks what each way of closing it leaves behind. A test builds the sheet, switches tabs, plants
 * values in the fake page the host last made, then finishes or closes. Leaving the size tab
 * commits its values to the sheet's working copy; finishing carries them to the document, closing
 * drops them. Floss edits reach the document at once, so they survive both ways out.
 */
#include <lacewyn/input/stitch_settings_sheet.h>

#include <lacewyn/document/model/floss_color.h>

#include "wizard_fixtures.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPushButton>

namespace lacewyn::wizard_test {
namespace {

class StitchSheetTest : public ::testing::TestWithParam<int> {
protected:
    // The document keeps a pointer to ui, so TearDown takes it back before the members are
    // destroyed.
    void SetUp() override { doc.SetUi(&ui); }
    void TearDown() override { doc.SetUi(nullptr); }

    // Both branches convert to a pointer to the base class, so every test drives either look
    // through the same interface. The sheet is a local of the test and dies before doc and host,
    // which it was built on.
    std::unique_ptr<CWizardStitch> MakeSheet() {
        auto sheet = GetParam() == kStitchSheetTemplate ? std::make_unique<CWizardStitch>(doc, host)
                                                        : std::make_unique<CWizardStitchStd>(doc, host);
        sheet->show();
        return sheet;
    }
    // The fallback of -1 makes a setting that was not written fail the comparison with 44, 33 or
    // 2.
    int Setting(const char *key) {
        return env.Context().Settings().GetProfileInt(QStringLiteral("SETTINGS"), QString::fromLatin1(key),
                                                      -1);
    }

    // Must stay the first member: members are built in order and destroyed in reverse, so the
    // application and its context exist before doc and outlive it.
    WizardEnvironment env;
    CountingUi ui;
    CLacewyn40Doc doc;
    FakeHost host;
};

TEST_P(StitchSheetTest, OpensOnFlossColorsWithTheLooksTabs) {
    auto sheet = MakeSheet();
    EXPECT_EQ(sheet->TemplateId(), GetParam());
    EXPECT_EQ(sheet->Tabs().OwnerDrawn(), GetParam() == kStitchSheetTemplate);
    ASSERT_EQ(sheet->Tabs().count(), 4);
    EXPECT_EQ(sheet->Tabs().tabText(0), QStringLiteral("Floss Colors"));
    EXPECT_EQ(sheet->Tabs().tabText(3), QStringLiteral("Default Stitch"));
    EXPECT_EQ(&sheet->CurrentPage(), static_cast<CTmHelpDlg *>(&sheet->FlossPage()));
    EXPECT_TRUE(sheet->FlossPage().isVisible());
}

TEST_P(StitchSheetTest, EveryPageLiesOverTheFrameUnderTheTabs) {
    auto sheet = MakeSheet();
    sheet->resize(sheet->width() + 40, sheet->height() + 30);
    // Lets pending resize and layout events run before any geometry is measured.
    QCoreApplication::processEvents();
    // Controls carry their numeric id as object name, so the frame is looked up by the id's
    // decimal text.
    const QWidget *frame = sheet->findChild<QWidget *>(QString::number(kWizardFrameId));
    ASSERT_TRUE(frame);
    EXPECT_GE(sheet->Tabs().height(), sheet->Tabs().sizeHint().height()) << "the tabs have room";
    // Tab 0 is already current, so the first pass checks the page as opened; the others jump
    // forwards and back.
    for (int tab : {0, 2, 1, 3}) {
        sheet->Tabs().setCurrentIndex(tab);
        const CTmHelpDlg &page = sheet->CurrentPage();
        EXPECT_TRUE(page.isVisible()) << tab;
        EXPECT_EQ(page.geometry(), frame->geometry()) << tab;
        // QRect::bottom() is the last row inside the tabs, so a page starting one row lower
        // already passes.
        EXPECT_GT(page.y(), sheet->Tabs().geometry().bottom()) << tab;
    }
}

TEST_P(StitchSheetTest, ALeftTabKeepsWhatWasCommitted) {
    auto sheet = MakeSheet();
    sheet->Tabs().setCurrentIndex(1);
    EXPECT_TRUE(sheet->SizePage().Dialog().isVisible());
    EXPECT_FALSE(sheet->FlossPage().isVisible());
    // Starting from the loaded values keeps the margins the sheet supplied, so the typed size
    // stays valid for Read.
    SizePageValues typed = host.sizePage->loaded;
    typed.horz = 77;
    typed.vert = 55;
    host.sizePage->typed = typed;
    sheet->Tabs().setCurrentIndex(0);
    EXPECT_EQ(sheet->Working().canvasWidth, 77);
    EXPECT_TRUE(sheet->FlossPage().isVisible());
    // Without the reset the typed values would go on overriding whatever is loaded next. The
    // checks below look at loaded, which only Load sets, so 77 there proves the sheet handed the
    // committed value back.
    host.sizePage->typed.reset();
    sheet->Tabs().setCurrentIndex(1);
    EXPECT_EQ(host.sizePage->loaded.horz, 77) << "Canvas Size shows the committed values again";
    EXPECT_EQ(host.sizePage->loaded.vert, 55);
}

TEST_P(StitchSheetTest, CloseLeavesTheDocumentsParameters) {
    const CStitchParams before(doc.m_params);
    {
        auto sheet = MakeSheet();
        sheet->Tabs().setCurrentIndex(1);
        SizePageValues typed = host.sizePage->loaded;
        typed.horz = 33;
        host.sizePage->typed = typed;
        // Leaving the size tab commits 33 to the working copy, so the reject that follows has
        // something to discard.
        sheet->Tabs().setCurrentIndex(2);
        sheet->reject();
    }
    EXPECT_TRUE(doc.m_params == before);
}

TEST_P(StitchSheetTest, FinishWithoutAPictureSetsTheDrawingStitch) {
    const int conversionKind = doc.m_params.stitchKind;
    auto sheet = MakeSheet();
    sheet->Tabs().setCurrentIndex(3);
    // Set after the tab change, because a SetKind call on entering the page would replace it.
    host.kindPage->kind = 5;
    sheet->OnFinish();
    EXPECT_EQ(doc.m_params.drawStitch, 5);
    EXPECT_EQ(doc.m_params.stitchKind, conversionKind);
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
}

TEST_P(StitchSheetTest, FinishKeepsFlossEditsAndWritesTheSettings) {
    doc.m_pPicture = PictureOf(QuadrantImage(40, 30));
    auto sheet = MakeSheet();
    // A floss list edited on the Floss Colors page, which works on the document itself.
    FlossArray edited{CFlossColor{QStringLiteral("Test"), {}, QStringLiteral("F1"), 1, -1, 200, 0, 0},
                      CFlossColor{QStringLiteral("Test"), {}, QStringLiteral("F3"), 3, -1, 0, 0, 180}};
    sheet->FlossPage().Working().m_params.flosses = edited;
    sheet->FlossPage().Working().m_params.flossesChosen = 1;
    sheet->Tabs().setCurrentIndex(1);
    SizePageValues typed = host.sizePage->loaded;
    // 44 by 33 has the same 4:3 shape as the 40 by 30 picture.
    typed.horz = 44;
    typed.vert = 33;
    host.sizePage->typed = typed;
    sheet->Tabs().setCurrentIndex(3);
    host.kindPage->kind = 2;
    sheet->OnFinish();
    EXPECT_EQ(doc.m_params.flosses.size(), edited.size()) << "the floss edit survives Finish";
    EXPECT_EQ(doc.m_params.canvasWidth, 44);
    EXPECT_EQ(doc.m_params.stitchKind, 2);
    EXPECT_TRUE(doc.m_pStitchImage) << "the chart is made";
    EXPECT_EQ(Setting("HORZSIZE"), 44);
    EXPECT_EQ(Setting("VERTSIZE"), 33);
    EXPECT_EQ(Setting("STITCHMETHOD"), 2);
}

TEST_P(StitchSheetTest, CloseKeepsFlossEditsAndDropsTheOtherPages) {
    doc.m_pPicture = PictureOf(QuadrantImage(40, 30));
    const CStitchParams before(doc.m_params);
    FlossArray edited{CFlossColor{QStringLiteral("Test"), {}, QStringLiteral("F2"), 2, -1, 0, 150, 0},
                      CFlossColor{QStringLiteral("Test"), {}, QStringLiteral("F4"), 4, -1, 90, 90, 90}};
    {
        auto sheet = MakeSheet();
        sheet->FlossPage().Working().m_params.flosses = edited;
        sheet->FlossPage().Working().m_params.flossesChosen = 1;
        sheet->Tabs().setCurrentIndex(1);
        SizePageValues typed = host.sizePage->loaded;
        // Offsets from the old values guarantee a real difference whatever the defaults are; a
        // fixed number could equal the default and prove nothing.
        typed.horz = before.canvasWidth + 9;
        host.sizePage->typed = typed;
        sheet->Tabs().setCurrentIndex(3);
        host.kindPage->kind = before.stitchKind + 1;
        sheet->findChild<QPushButton *>(QStringLiteral("2"))->click();
        EXPECT_EQ(sheet->result(), QDialog::Rejected);
    }
    EXPECT_TRUE(doc.m_params.flosses == edited) << "the floss edit survives Close";
    EXPECT_EQ(doc.m_params.flossesChosen, 1);
    EXPECT_EQ(doc.m_params.canvasWidth, before.canvasWidth) << "the size page's edit is dropped";
    EXPECT_EQ(doc.m_params.stitchKind, before.stitchKind);
}

// Seven tests with two templates give fourteen cases.
INSTANTIATE_TEST_SUITE_P(BothLooks, StitchSheetTest,
                         ::testing::Values(kStitchSheetTemplate, kStitchSheetStdTemplate));

} // namespace
} // namespace lacewyn::wizard_test
