/*
 * Walks the conversion wizard through its pages and checks what reaches the document. The
 * fixture's tests build CMyWizard over a document and a fake host, step with OnNext and OnPrev,
 * and read the outcome from the document, the pages and the values the host's size page was loaded
 * with. The wizard sets the stitch kind to 0 while it lives and puts the old one back afterwards,
 * so checks on restored parameters stand behind the inner scope that destroys it. Pictures are
 * compared by their bytes, or by width where a quarter turn is enough to tell them apart.
 */
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/input/wizard_picture_pages.h>

#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/display_mode.h>
#include <lacewyn/picture/picture_adjust.h>

#include "wizard_fixtures.h"

#include <QComboBox>

#include <gtest/gtest.h>

namespace lacewyn::wizard_test {
namespace {

// The same index means different modes in the two lists: 0 is the picture in the picture wizard
// but stitches in the new-grid wizard, and 3 is blocks in the first but blocks with symbols in the
// second.
TEST(PreviewDisplayMode, MapsEachListToTheDocumentModes) {
    struct Case {
        int mode, index, display;
    } cases[] = {
        {kPictureWizard, 0, DISPLAY_PICTURE},        {kPictureWizard, 1, DISPLAY_STITCHES},
        {kPictureWizard, 2, DISPLAY_SYMBOLS},        {kPictureWizard, 3, DISPLAY_BLOCKS},
        {kPictureWizard, 4, DISPLAY_BLOCKS_SYMBOLS}, {kNewGridWizard, 0, DISPLAY_STITCHES},
        {kNewGridWizard, 2, DISPLAY_BLOCKS},         {kNewGridWizard, 3, DISPLAY_BLOCKS_SYMBOLS},
    };
    for (const Case &c : cases)
        EXPECT_EQ(PreviewDisplayMode(c.mode, c.index), c.display) << c.mode << " " << c.index;
}

class ConversionWizardTest : public ::testing::Test {
protected:
    void SetUp() override {
        doc.SetUi(&ui);
        // A value other than the 0 the wizard sets, so that its return can be seen.
        doc.m_params.stitchKind = 7;
    }
    void TearDown() override { doc.SetUi(nullptr); }

    // The order matters: env is built first and destroyed last, and ui outlives the document that
    // points to it.
    WizardEnvironment env;
    CountingUi ui;
    CLacewyn40Doc doc;
    FakeHost host;
};

TEST_F(ConversionWizardTest, TheWalkFromAPictureMakesItsChart) {
    const QImage fixture = QuadrantImage(40, 30);
    doc.m_pPicture = PictureOf(fixture);
    {
        CMyWizard wizard(doc, kPictureWizard, host, nullptr);
        wizard.show();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Adjust Image"));
        EXPECT_FALSE(wizard.PrevButton().isVisible()) << "no Prev on the first page";
        EXPECT_EQ(doc.m_params.stitchKind, 0) << "full cross while the wizard lives";
        wizard.AdjustPage()->OnCommand(kLeft90Id);
        wizard.OnNext();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Filter Image"));
        wizard.FilterPage()->OnCommand(kLighterId);
        wizard.OnNext();
        ASSERT_NE(host.sizePage, nullptr);
        EXPECT_TRUE(host.sizePage->loaded.hasPicture);
        SizePageValues typed = host.sizePage->loaded;
        // The left turn made the 40 x 30 picture 30 x 40, so this canvas has the picture's own
        // proportions. The other values stay as loaded, and typed must be set before the OnNext
        // that leaves the page.
        typed.horz = 30;
        typed.vert = 40;
        host.sizePage->typed = typed;
        wizard.OnNext();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Canvas"));
        wizard.OnNext();
        EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Floss Colors"));
        EXPECT_EQ(wizard.NextButton().text(), QStringLiteral("Finish"));
        wizard.OnNext();
        EXPECT_EQ(wizard.result(), QDialog::Accepted);
    }
    EXPECT_EQ(doc.m_params.stitchKind, 7) << "STITCHMETHOD restored";
    EXPECT_EQ(doc.m_nDisplayMode, DISPLAY_BLOCKS);
    ASSERT_TRUE(doc.m_pStitchImage);

    // The same chart made directly from the same picture and parameters.
    CLacewyn40Doc reference;
    reference.m_params = doc.m_params;
    // doc.m_params holds the restored 7 by now, but the wizard converted with 0, so the reference
    // has to use 0 as well or the charts could differ.
    reference.m_params.stitchKind = 0;
    // The changes follow in the order of the pages, first the turn and then the lightening.
    const OwnedWorkArea turned = RotateLeft90WA(PictureOf(fixture).get());
    const OwnedWorkArea lighter = LighterWA(turned.get(), nullptr);
    reference.m_pPicture = WAPtr(lighter.get());
    ASSERT_EQ(reference.ConvertPicture(true), 1);
    EXPECT_EQ(doc.m_params.canvasWidth, 30);
    EXPECT_EQ(doc.m_params.canvasHeight, 40);
    EXPECT_EQ(Bytes(*doc.m_pStitchImage), Bytes(*reference.m_pStitchImage)) << "cell by cell";
    EXPECT_EQ(Bytes(*doc.m_pPicture), Bytes(*lighter)) << "the document keeps the pages' picture";
}

TEST_F(ConversionWizardTest, NewGridModeOpensOnCanvasSizeWithColourBlocks) {
    CMyWizard wizard(doc, kNewGridWizard, host, nullptr);
    wizard.show();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Canvas Size"));
    EXPECT_EQ(wizard.PreviewList().count(), 4);
    EXPECT_EQ(wizard.PreviewList().currentText(), QStringLiteral("Color blocks"));
    EXPECT_EQ(wizard.PageCount(), 3);
    // The picture pages do not exist in this mode, so AdjustPage() answers null and callers must
    // be ready for that.
    EXPECT_EQ(wizard.AdjustPage(), nullptr);
}

TEST_F(ConversionWizardTest, NewGridFinishKeepsTheDocumentsPicture) {
    doc.m_pPicture = PictureOf(QuadrantImage(8, 6));
    // The address is kept, not the content: replacing the picture by an equal copy would fail too.
    const KvWA2000::WA *picture = doc.m_pPicture.get();
    CMyWizard wizard(doc, kNewGridWizard, host, nullptr);
    wizard.show();
    // With three pages the third OnNext is the one that finishes.
    for (int page = 0; page < 3; ++page)
        wizard.OnNext();
    EXPECT_EQ(doc.m_pPicture.get(), picture);
}

TEST_F(ConversionWizardTest, CloseWithoutApplyChangesNothing) {
    doc.m_pPicture = PictureOf(QuadrantImage(40, 30));
    // Copied before the wizard exists, because its constructor already changes the stitch kind;
    // the comparison waits until the wizard is gone.
    const CStitchParams before(doc.m_params);
    {
        CMyWizard wizard(doc, kPictureWizard, host, nullptr);
        wizard.show();
        wizard.AdjustPage()->OnCommand(kFlipBothId);
        wizard.reject();
    }
    EXPECT_TRUE(doc.m_params == before) << "STITCHMETHOD restored, nothing applied";
    EXPECT_EQ(doc.m_pPicture->GetW(), 40);
    EXPECT_FALSE(doc.m_pStitchImage);
}

TEST_F(ConversionWizardTest, PrevFromFilterImageAppliesNothing) {
    doc.m_pPicture = PictureOf(QuadrantImage(40, 30));
    CMyWizard wizard(doc, kPictureWizard, host, nullptr);
    wizard.show();
    wizard.OnNext();
    wizard.FilterPage()->OnCommand(kDarkerId);
    // Read after the first OnNext has applied Adjust Image. Both later checks expect this state,
    // which shows that the darker picture stayed on its page.
    const std::vector<uint8_t> applied = Bytes(*doc.m_pPicture);
    wizard.OnPrev();
    EXPECT_EQ(wizard.CurrentIndex(), 0);
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Adjust Image"));
    EXPECT_EQ(Bytes(*doc.m_pPicture), applied) << "the Filter Image page was not applied";
    wizard.OnNext();
    EXPECT_EQ(Bytes(*wizard.FilterPage()->CurrentPicture()), applied)
        << "Next applies Adjust Image and reloads Filter Image from the document";
}

TEST_F(ConversionWizardTest, MarginsTooLargeStillMoveOn) {
    CMyWizard wizard(doc, kNewGridWizard, host, nullptr);
    wizard.show();
    // Kept to show that the refused size does not reach the parameters: after typing 10 cells with
    // a left margin of 5 the wizard turns to Canvas, yet canvasWidth is what it was.
    const int width = doc.m_params.canvasWidth;
    SizePageValues typed = host.sizePage->loaded;
    typed.horz = 10;
    typed.left = 5;
    host.sizePage->typed = typed;
    wizard.OnNext();
    EXPECT_EQ(wizard.windowTitle(), QStringLiteral("Canvas"));
    EXPECT_EQ(doc.m_params.canvasWidth, width);
}

TEST_F(ConversionWizardTest, FlossColorsSeesThePagesPicture) {
    doc.m_pPicture = PictureOf(QuadrantImage(40, 30));
    CMyWizard wizard(doc, kPictureWizard, host, nullptr);
    wizard.show();
    wizard.AdjustPage()->OnCommand(kRight90Id);
    // Four steps lead over Filter Image, Canvas Size and Canvas to Floss Colors. The right turn
    // makes the 40 x 30 picture 30 wide, so a width of 40 there would mean a snapshot from before
    // the turn.
    for (int page = 0; page < 4; ++page)
        wizard.OnNext();
    ASSERT_TRUE(wizard.FlossPage().Working().m_pPicture);
    EXPECT_EQ(wizard.FlossPage().Working().m_pPicture->GetW(), 30) << "the snapshot's picture is renewed";
}

} // namespace
} // namespace lacewyn::wizard_test
