/*
 * Tests the colours dialog on a document with a small canvas and two brand files. The dialog edits
 * a working copy of the document's parameters, reached through Working, and OnApply carries it
 * over to the document and its chart. Tests usually build the dialog with Open, call its handlers
 * directly and then compare the working copy, the document or its serialized bytes. Tests that
 * assign the floss array themselves call RefreshList afterwards, so that the controls follow.
 */
#include "colourui_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/colourui/colors_dlg.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/colourui/one_symbol.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>
#include <platform/archive/archive.h>

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QTimer>

#include <kvwa/kvwa.h>

#include <set>

namespace lacewyn::test {
namespace {

// A 24-bit picture of width x height in four colour bands.
KvWA2000::WA *BandedPicture(int width, int height) {
    // The caller gets one reference of its own and has to release it after handing the picture to
    // a smart pointer.
    auto *wa = new KvWA2000::WA(WA_RGB, width, height, nullptr, true);
    auto access = wa->GetAccess();
    const uint8_t bands[4][3] = {{200, 20, 30}, {10, 150, 40}, {20, 40, 160}, {250, 250, 250}};
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            // The band is x * 4 / width: at width 80, x = 19 gives band 0, x = 20 band 1 and x =
            // 79 band 3. At width 1 only band 0 appears, so the picture has a single colour.
            const uint8_t *colour = bands[(x * 4) / width];
            // The pixel bytes are stored as blue, green, red.
            row[3 * x] = colour[2];
            row[3 * x + 1] = colour[1];
            row[3 * x + 2] = colour[0];
        }
    }
    return wa;
}

// Serializes the whole document into memory, so two states can be compared at once without naming
// their fields.
QByteArray Bytes(CLacewyn40Doc &doc) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Archive archive(buffer, Archive::Store);
    doc.Serialize(archive);
    return bytes;
}

class ColorsDlgTest : public ColourUiTest {
protected:
    ColorsDlgTest() {
        FlossArray basic;
        // The factors are odd, so within 256 steps no component repeats and all 40 colours differ;
        // for i = 5 they give 265 % 256 = 9, 485 % 256 = 229 and 155.
        for (int i = 0; i < 40; ++i)
            basic.push_back(Floss(QStringLiteral("B%1").arg(i), 100 + i, (i * 53) % 256, (i * 97) % 256,
                                  (i * 31) % 256, "Basic"));
        CFlossBrand(basic, "Basic").Write(context_.Folders().brand + "Basic.dat");
        // Small holds the first 12 flosses of Basic, so both brands share them and differ in
        // length.
        CFlossBrand(FlossArray(basic.begin(), basic.begin() + 12), "Small")
            .Write(context_.Folders().brand + "Small.dat");
        doc_ = std::make_unique<CLacewyn40Doc>();
        doc_->m_params.canvasWidth = doc_->m_params.canvasHeight = 40;
        doc_->m_params.brandPath = context_.Folders().brand + "Basic.dat";
        // With no flosses chosen yet, opening the dialog has to fill the working list from the
        // brand.
        doc_->m_params.flossesChosen = 0;
    }
    void WithPicture() {
        KvWA2000::WA *picture = BandedPicture(80, 40);
        doc_->m_pPicture = WAPtr(picture);
        // The document's smart pointer holds its own reference, so the one from creation is given
        // back here.
        picture->Release();
    }
    // Opens the dialog without an event loop. A test has to prepare the document first, because
    // initialising reads it.
    std::unique_ptr<CColors> Open() {
        auto dialog = std::make_unique<CColors>(doc_.get());
        dialog->OnInitDialog();
        return dialog;
    }

    // The distinct flosses the chart's stitched cells name.
    int FlossesInChart() const {
        std::set<int> flosses;
        auto access = doc_->m_pStitchImage->GetAccess();
        for (int y = 0; y < doc_->m_pStitchImage->GetH(); ++y) {
            const uint8_t *row = access->GetReadRow(y);
            // A cell has three bytes: the first is the floss index, and bit 0 of the second marks
            // a cell without a stitch, which is skipped.
            for (int x = 0; x < doc_->m_pStitchImage->GetW(); ++x)
                if (!(row[3 * x + 1] & 1))
                    flosses.insert(row[3 * x]);
        }
        return static_cast<int>(flosses.size());
    }

    std::unique_ptr<CLacewyn40Doc> doc_;
};

TEST_F(ColorsDlgTest, ForPictureLimitsTheBoxToTwoThroughTheBrand) {
    WithPicture();
    auto dialog = Open();
    struct Case {
        int typed;
        int wanted;
    };
    // Both values below 2 rise to 2, and 300 falls to 40, the number of flosses in Basic.
    for (const Case &c : {Case{0, 2}, Case{1, 2}, Case{300, 40}}) {
        dialog->SetWantedBox(c.typed);
        dialog->OnForPicture();
        EXPECT_EQ(dialog->WantedBox(), c.wanted) << c.typed;
        EXPECT_EQ(dialog->Working().m_params.wantedColors, c.wanted);
    }
    dialog->SetWantedBox(300);
    dialog->OnForBrand();
    // Here the limit is 255 and not the brand's 40, so 300 becomes 255.
    EXPECT_EQ(dialog->Working().m_params.wantedColors, 255);
    EXPECT_EQ(dialog->WantedBox(), 300); // "For brand" leaves the box as typed
}

TEST_F(ColorsDlgTest, BoxStepsWithinTwoThroughTheBrandCount) {
    auto dialog = Open();
    EXPECT_EQ(dialog->WantedRange(), std::make_pair(2, 40));
    EXPECT_EQ(dialog->Text(1098), "Maximum number of colors (1-40):");
    dialog->SetWantedBox(40);
    // A step beyond either end has no effect: 40 stays 40 going up, and 2 stays 2 going down.
    dialog->StepWanted(1);
    EXPECT_EQ(dialog->WantedBox(), 40);
    dialog->SetWantedBox(2);
    dialog->StepWanted(-1);
    EXPECT_EQ(dialog->WantedBox(), 2);
}

TEST_F(ColorsDlgTest, BrandChangeAfterForBrandKeepsTheListAndApplyResetsTheCurrentFloss) {
    auto dialog = Open();
    dialog->SetWantedBox(6);
    dialog->OnForBrand();
    // This is a copy and not a reference, so it still holds the chosen flosses after the brand
    // change and after Apply.
    const FlossArray chosen = dialog->Working().m_params.flosses;
    ASSERT_EQ(chosen.size(), 6u);
    // Both indices get values other than 0 and -1, so that the reset done by Apply shows.
    dialog->Working().m_params.currentFloss = 3;
    dialog->Working().m_params.currentBrandFloss = 7;
    // Entry 1 is Small, because Basic.dat sorts before Small.dat.
    dialog->BrandCombo().setCurrentIndex(1);
    dialog->OnBrandChanged();
    EXPECT_EQ(dialog->Working().m_params.flosses, chosen);
    EXPECT_EQ(dialog->Working().m_params.brandPath, context_.Folders().brand + "Small.dat");
    dialog->OnApply();
    EXPECT_EQ(doc_->m_params.brandPath, context_.Folders().brand + "Small.dat");
    EXPECT_EQ(doc_->m_params.currentFloss, 0);
    EXPECT_EQ(doc_->m_params.currentBrandFloss, -1);
    EXPECT_EQ(doc_->m_params.flosses, chosen);
}

TEST_F(ColorsDlgTest, UneditedChartIsReconvertedAndAnEditedOneRecoloured) {
    WithPicture();
    auto dialog = Open();
    dialog->SetWantedBox(4);
    dialog->OnForPicture();
    dialog->OnApply();
    ASSERT_TRUE(doc_->m_pStitchImage);
    const QByteArray converted = Bytes(*doc_);
    EXPECT_EQ(doc_->m_params.flosses.size(), 4u);

    // The picture has four colour bands, so a converted chart names more than one floss. The later
    // checks rely on this to tell the old cells from a newly converted picture.
    EXPECT_GT(FlossesInChart(), 1);

    // Edited: the chart keeps its cells and only their flosses follow the new list, so a new
    // picture of one colour does not show.
    KvWA2000::WA *plain = BandedPicture(1, 1);
    doc_->m_pPicture = WAPtr(plain);
    plain->Release();
    doc_->m_bChartEdited = 1;
    auto edited = Open();
    edited->SetWantedBox(3);
    edited->OnForBrand();
    edited->OnApply();
    EXPECT_EQ(doc_->m_params.flosses.size(), 3u);
    // A conversion of the one-colour picture would leave a single floss, so more than one shows
    // that the cells were kept.
    EXPECT_GT(FlossesInChart(), 1);

    // Unedited: the new picture is converted again.
    doc_->m_bChartEdited = 0;
    auto unedited = Open();
    unedited->OnApply();
    // The one-colour picture now gives one floss, which proves that this Apply converted it again.
    EXPECT_EQ(FlossesInChart(), 1);
    EXPECT_NE(Bytes(*doc_), converted);
}

TEST_F(ColorsDlgTest, ApplyApplyCancelLeavesTheDocumentAsItWas) {
    WithPicture();
    doc_->m_params.flossesChosen = 1;
    doc_->m_params.ChooseColorsForBrand(5);
    ASSERT_EQ(doc_->ConvertPicture(1), 1); // a chart to go back to
    // The snapshot is taken before the dialog opens, since that is the state Cancel has to bring
    // back.
    const QByteArray before = Bytes(*doc_);
    auto dialog = Open();
    dialog->SetWantedBox(8);
    dialog->OnForBrand();
    dialog->OnApply();
    // The second Apply uses another count and another way of choosing. Cancel has to go back past
    // both, not just to the state after the first.
    dialog->SetWantedBox(3);
    dialog->OnForPicture();
    dialog->OnApply();
    EXPECT_NE(Bytes(*doc_), before);
    dialog->OnCancel();
    EXPECT_EQ(Bytes(*doc_), before);
}

TEST_F(ColorsDlgTest, AddGivesTheLowestUnusedSymbolAndSkipsPresentFlosses) {
    auto dialog = Open();
    // The reference points into the dialog's working copy, so assignments through it change the
    // dialog's own list.
    FlossArray &flosses = dialog->Working().m_params.flosses;
    flosses = {Floss("a", 1, 1, 1, 1), Floss("b", 2, 2, 2, 2), Floss("c", 3, 3, 3, 3)};
    flosses[0].symbol = 0;
    flosses[1].symbol = 1;
    // Symbols 0, 1 and 3 are taken, so the lowest free one is 2, not 4.
    flosses[2].symbol = 3;
    dialog->RefreshList();
    // The second pick equals a floss already in the list, so the second OnAdd has to add nothing
    // and the count stays at 4.
    services_.brandColors = {Floss("d", 4, 4, 4, 4), Floss("a", 1, 1, 1, 1)};
    dialog->OnAdd();
    dialog->OnAdd();
    ASSERT_EQ(flosses.size(), 4u);
    EXPECT_EQ(flosses[3].symbol, 2);
    EXPECT_EQ(dialog->ColorList().GetCurSel(), 3);
    EXPECT_EQ(dialog->SymbolButton().Symbol(), 2);
    EXPECT_EQ(dialog->Text(1097), "4");
}

TEST_F(ColorsDlgTest, CustomThreadGoesToTheCustomFile) {
    auto dialog = Open();
    services_.customThreads.push_back(Floss("Custom 1", 0, 9, 9, 9, "Red: 9, Green: 9, Blue: 9"));
    dialog->OnAddCustom();
    ASSERT_FALSE(dialog->Working().m_params.flosses.empty());
    // A custom thread belongs to no listed brand, so its path has to name Custom.dat in the brand
    // folder.
    EXPECT_EQ(dialog->Working().m_params.flosses.back().brandPath, context_.Folders().brand + "Custom.dat");
}

TEST_F(ColorsDlgTest, DeletingTheLastFlossSelectsTheNewLastAndNeverEmptiesTheList) {
    auto dialog = Open();
    FlossArray &flosses = dialog->Working().m_params.flosses;
    flosses = {Floss("a", 1, 1, 1, 1), Floss("b", 2, 2, 2, 2), Floss("c", 3, 3, 3, 3)};
    dialog->Working().m_params.currentFloss = 2;
    dialog->RefreshList();
    // The last of three flosses is selected; once it is gone, index 2 is past the end, and both
    // the selection and the current floss move to 1.
    dialog->ColorList().SetCurSel(2);
    dialog->OnDelete();
    EXPECT_EQ(flosses.size(), 2u);
    EXPECT_EQ(dialog->ColorList().GetCurSel(), 1);
    EXPECT_EQ(dialog->Working().m_params.currentFloss, 1);
    // Two more calls meet a list of two: the first leaves one floss, and the second must not
    // remove it.
    dialog->OnDelete();
    dialog->OnDelete();
    EXPECT_EQ(flosses.size(), 1u);
    EXPECT_FALSE(dialog->Control(1207).isEnabled());
}

TEST_F(ColorsDlgTest, EmptyListDisablesOkAndApply) {
    // A brand without flosses gives the dialog nothing to choose from, so its list stays empty and
    // buttons 1 and 1262 are disabled.
    CFlossBrand(FlossArray{}, "Empty").Write(context_.Folders().brand + "Empty.dat");
    doc_->m_params.brandPath = context_.Folders().brand + "Empty.dat";
    auto dialog = Open();
    EXPECT_TRUE(dialog->Working().m_params.flosses.empty());
    EXPECT_FALSE(dialog->Control(1).isEnabled());
    EXPECT_FALSE(dialog->Control(1262).isEnabled());
}

TEST_F(ColorsDlgTest, SortKeepsTheCurrentFlossOnItsFloss) {
    auto dialog = Open();
    FlossArray &flosses = dialog->Working().m_params.flosses;
    // The current floss is c at index 0. Sorting by name or by number gives a, b, c alike, so the
    // current index has to follow c to 2.
    flosses = {Floss("c", 3, 1, 1, 1), Floss("a", 1, 2, 2, 2), Floss("b", 2, 3, 3, 3)};
    dialog->Working().m_params.currentFloss = 0;
    dialog->RefreshList();
    dialog->ColorList().ShowList(true);
    QHeaderView *header = dialog->ColorList().List()->header();
    // The header signals are emitted by hand, press before click, in the order in which a real
    // mouse click sends them.
    emit header->sectionPressed(2);
    emit header->sectionClicked(2);
    EXPECT_EQ(flosses[0].name, "a");
    EXPECT_EQ(dialog->Working().m_params.currentFloss, 2);
}

TEST_F(ColorsDlgTest, SavedPaletteEqualsItsFixtureAndLoadsBack) {
    auto dialog = Open();
    FlossArray &flosses = dialog->Working().m_params.flosses;
    // The accented letter brings text beyond ASCII into the saved file, and the bytes have to
    // match the stored palette exactly.
    flosses = {Floss("Écru", 3865, 240, 234, 218, "DMC"), Floss("Black", 310, 0, 0, 0, "DMC")};
    flosses[0].brandPath = "DMC.dat";
    flosses[0].symbol = 4;
    flosses[1].symbol = 0;
    const QString path = context_.Folders().userData + "two.pal";
    services_.chosenPaths.push_back(path);
    dialog->OnSave();
    QFile saved(path), fixture(QStringLiteral(LACEWYN_TEST_DATA "/two.pal"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly) && fixture.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), fixture.readAll());

    const FlossArray kept = flosses;
    // Removing a floss makes the list differ from the file, so the load has to bring it back to
    // match the copy.
    flosses.pop_back();
    dialog->RefreshList();
    services_.chosenPaths.push_back(path);
    dialog->OnLoad();
    EXPECT_EQ(flosses, kept);
    // The symbol is checked by itself as well, since the palette has to carry it along with the
    // colour.
    EXPECT_EQ(flosses[0].symbol, 4);
    EXPECT_EQ(dialog->PalettePath(), path);
    // The chooser was opened once for saving, with title 10, and once for loading, with title 11.
    EXPECT_EQ(services_.chooserTitles, (std::vector<int>{10, 11}));
}

TEST_F(ColorsDlgTest, BadPalettesLeaveTheListUnchanged) {
    auto dialog = Open();
    FlossArray &flosses = dialog->Working().m_params.flosses;
    flosses = {Floss("a", 1, 1, 1, 1)};
    dialog->RefreshList();
    // One file is cut short and two state an impossible count. Each has to be refused with one
    // message, leaving the floss list and the palette path untouched.
    for (const char *name : {"truncated.pal", "count300.pal", "count-1.pal"}) {
        services_.chosenPaths.push_back(QStringLiteral(LACEWYN_TEST_DATA "/") + name);
        dialog->OnLoad();
        EXPECT_EQ(flosses.size(), 1u) << name;
        EXPECT_TRUE(dialog->PalettePath().isEmpty());
    }
    EXPECT_EQ(services_.messageTexts.size(), 3u);
}

TEST_F(ColorsDlgTest, WizardPageHidesItsButtonsAndWaitsForItsDocument) {
    CColors page(CColors::kWizardTemplateId, nullptr);
    // The page has no document yet, so this first call has to cope with null; the second, after
    // SetDocument, fills the list.
    page.OnInitDialog();
    EXPECT_EQ(page.TemplateId(), CColors::kWizardTemplateId);
    page.SetDocument(doc_.get());
    page.OnInitDialog();
    // isHidden tells whether the button itself was hidden. Checking visibility would prove
    // nothing, because the page is not shown in this test.
    EXPECT_TRUE(page.Control(1).isHidden());
    EXPECT_TRUE(page.Control(1262).isHidden());
    EXPECT_FALSE(page.Working().m_params.flosses.empty());
}

TEST_F(ColorsDlgTest, RealRunOkApplies) {
    CColors dialog(doc_.get());
    // The click on the button named 1 waits until exec runs its event loop, so this goes through
    // the dialog's real start and its real OK path.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton *>("1")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    // OK has to apply the list that opening the dialog chose, and mark the document's flosses as
    // chosen.
    EXPECT_EQ(doc_->m_params.flossesChosen, 1);
    EXPECT_FALSE(doc_->m_params.flosses.empty());
}

} // namespace
} // namespace lacewyn::test
