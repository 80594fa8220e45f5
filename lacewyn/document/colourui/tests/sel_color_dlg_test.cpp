/*
 * Drives the colour selection dialog over real brand files and checks what it hands back in
 * params, its result code and the custom brand file on disk. The fixture writes three brands into
 * the brand folder, Open fills params and initialises the dialog without a modal loop, and the
 * tests then work its controls and call OnOK themselves. The services_ object stands in for the
 * user and the desktop: it supplies the custom threads and records messages and beeps. The last
 * test goes through exec to cover the modal path as well.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/colour_rules.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/colourui/sel_color_dlg.h>
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTest>
#include <QTimer>

namespace lacewyn::test {
namespace {

// Each test gets a new fixture, so the three brand files are written again before every test. The
// file names mix upper and lower case on purpose for the sorting and matching test, and Custom
// starts without any floss.
class SelColorDlgTest : public ColourUiTest {
protected:
    SelColorDlgTest() {
        dmc_ = WriteBrand("DMC.dat", "DMC", {Floss("Red", 321, 200, 0, 0), Floss("Blue", 820, 0, 0, 150)});
        anchor_ = WriteBrand("anchor.DAT", "Anchor", {Floss("Green", 229, 0, 150, 0, "Anchor")});
        custom_ = WriteBrand("Custom.dat", "Custom", {});
    }

    // The flosses come by value, so stamping them with the brand's name and path leaves the
    // caller's array alone. The path is a plain concatenation, so the folder string has to end
    // with its own separator.
    QString WriteBrand(const QString &file, const QString &name, FlossArray flosses) {
        const QString path = context_.Folders().brand + file;
        for (CFlossColor &floss : flosses) {
            floss.brandName = name;
            floss.brandPath = path;
        }
        CFlossBrand(flosses, name).Write(path);
        return path;
    }

    // A dialog over a pattern of the given flosses, initialised as its run would.
    std::unique_ptr<CSelColorDlg> Open(FlossArray pattern, const QString &brandPath, bool brandOnly = false) {
        auto dlg = std::make_unique<CSelColorDlg>(nullptr);
        // All params have to be in place before OnInitDialog, which resolves the brand path
        // against the brands it finds.
        dlg->params.flosses = std::move(pattern);
        dlg->params.brandPath = brandPath;
        dlg->params.currentFloss = 0;
        dlg->brandOnly = brandOnly;
        dlg->OnInitDialog();
        return dlg;
    }

    // Sets the combo in code and then runs the brand handler directly. It returns void because
    // ASSERT_GE needs that.
    void ChooseBrand(CSelColorDlg &dlg, const QString &path) {
        const int index = FindBrand(dlg.Brands(), path);
        ASSERT_GE(index, 0);
        dlg.BrandCombo().setCurrentIndex(index);
        dlg.OnBrandChanged();
    }

    // Reads the DMC file back, so the pattern's flosses equal the ones the dialog loads for that
    // brand: Red at index 0, Blue at 1.
    FlossArray Pattern() const { return CFlossBrand(dmc_).Flosses(); }

    QString dmc_, anchor_, custom_;
};

TEST_F(SelColorDlgTest, ListsReadableBrandsByFileNameAndMatchesTheProjectsPath) {
    QFile bad(context_.Folders().brand + "broken.dat");
    ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
    bad.write("not a brand");
    bad.close();
    // A project names its brand by the program folder: matched on the file name.
    auto dlg = Open(Pattern(), context_.Folders().program + "dmc.DAT");
    std::vector<QString> names;
    for (const BrandEntry &brand : dlg->Brands())
        names.push_back(brand.name);
    // Sorting ignores case: anchor.DAT comes before Custom.dat, although a plain comparison would
    // put the lower-case name last. The unreadable broken.dat is left out.
    EXPECT_EQ(names, (std::vector<QString>{"Anchor", "Custom", "DMC"}));
    EXPECT_EQ(dlg->BrandIndex(), 2);
    // The path given by the project is replaced by that of the file found in the brand folder.
    EXPECT_EQ(dlg->params.brandPath, dmc_);
}

TEST_F(SelColorDlgTest, ExistingFlossBecomesCurrentWithoutBeingAdded) {
    auto dlg = Open(Pattern(), dmc_);
    dlg->Check(1142).click(); // all colours of the brand
    ASSERT_TRUE(dlg->BrandMode());
    // Row 1 of the brand is Blue, which the pattern already holds at index 1, so OK only moves
    // currentFloss.
    dlg->ColorList().SetCurSel(1);
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->params.FlossCount(), 2);
    EXPECT_EQ(dlg->params.currentFloss, 1);
}

TEST_F(SelColorDlgTest, NewFlossIsAppendedWithAFreeSymbol) {
    FlossArray pattern = Pattern();
    pattern[0].symbol = 0;
    pattern[1].symbol = 2; // the old count, so the lowest free symbol is taken
    auto dlg = Open(pattern, anchor_);
    dlg->Check(1142).click();
    dlg->ColorList().SetCurSel(0);
    dlg->OnOK();
    // Green is in no pattern entry, so it goes to the end, at index 2, and becomes the current
    // floss.
    ASSERT_EQ(dlg->params.FlossCount(), 3);
    EXPECT_EQ(dlg->params.flosses[2].name, QStringLiteral("Green"));
    EXPECT_EQ(dlg->params.flosses[2].symbol, 1);
    EXPECT_EQ(dlg->params.currentFloss, 2);
    EXPECT_EQ(dlg->InfoText(), QStringLiteral("Green, Catalog No - 229, Brand - Anchor"));
}

TEST_F(SelColorDlgTest, A255FlossPatternRefusesAnotherFloss) {
    FlossArray pattern(255, Floss("Grey", 1, 9, 9, 9));
    auto dlg = Open(pattern, anchor_);
    dlg->Check(1142).click();
    dlg->ColorList().SetCurSel(0);
    dlg->OnOK();
    // The limit is 255 flosses: OK reports message 147 and adds nothing.
    EXPECT_EQ(services_.messages, std::vector<int>{147});
    // A QDialog's result starts as Rejected, so this shows that OnOK did not accept, not that the
    // dialog was closed.
    EXPECT_EQ(dlg->result(), QDialog::Rejected);
    EXPECT_EQ(dlg->params.FlossCount(), 255);
}

TEST_F(SelColorDlgTest, AnotherBrandThenOkReturnsItsPath) {
    // With brandOnly set, OK needs no chosen colour and the result is the brand's path.
    auto dlg = Open(Pattern(), dmc_, true);
    ChooseBrand(*dlg, anchor_);
    EXPECT_EQ(dlg->BrandFlosses().size(), 1u);
    dlg->OnOK();
    EXPECT_EQ(dlg->result(), QDialog::Accepted);
    EXPECT_EQ(dlg->params.brandPath, anchor_);
}

TEST_F(SelColorDlgTest, CurrentColoursSortKeepsTheParametersOrder) {
    auto dlg = Open(Pattern(), dmc_);
    CColorsList &list = *dlg->ColorList().List();
    // The first click sorts by number upwards (321, 820) and the second reverses it, so row 0 is
    // Blue while its index in params stays 1. OK has to translate the row back to that index.
    list.OnColumnClick(kColumnNumber);
    list.OnColumnClick(kColumnNumber); // descending: Blue first
    const FlossArray before = dlg->params.flosses;
    list.SetCurSel(0);
    dlg->ColorList().ShowList(true);
    dlg->OnOK();
    EXPECT_EQ(dlg->params.flosses, before);
    EXPECT_EQ(dlg->params.currentFloss, 1); // Blue keeps its own index
}

TEST_F(SelColorDlgTest, OkIsDisabledWhileTheListIsEmpty) {
    auto dlg = Open(Pattern(), custom_, true);
    EXPECT_TRUE(dlg->IsCustomBrandSelected());
    EXPECT_FALSE(dlg->Button(1).isEnabled());
    // isHidden is asked because the dialog is never shown: isVisible would be false for every
    // button here. Button 1272 appears just for the custom brand.
    EXPECT_FALSE(dlg->Button(1272).isHidden());
    ChooseBrand(*dlg, dmc_);
    EXPECT_TRUE(dlg->Button(1).isEnabled());
    EXPECT_TRUE(dlg->Button(1272).isHidden());
}

TEST_F(SelColorDlgTest, CustomThreadsSurviveABrandSwitchAndRewriteCustomDat) {
    // The ß checks that a name outside ASCII survives being written and read back.
    services_.customThreads = {Floss("Mauve ß", 1, 10, 20, 30, "Custom"),
                               Floss("Teal", 2, 0, 128, 128, "Custom")};
    auto dlg = Open(Pattern(), custom_, true);
    // Each click takes the next thread from customThreads, and the newest one becomes selected,
    // hence index 1 after two clicks.
    dlg->Button(1272).click();
    dlg->Button(1272).click();
    ASSERT_EQ(dlg->BrandFlosses().size(), 2u);
    EXPECT_EQ(dlg->ColorList().GetCurSel(), 1);
    ChooseBrand(*dlg, dmc_);
    ChooseBrand(*dlg, custom_);
    EXPECT_EQ(dlg->BrandFlosses().size(), 2u);
    // OK is pressed with DMC selected, so the custom file has to be rewritten even when another
    // brand is the one chosen.
    ChooseBrand(*dlg, dmc_);
    dlg->OnOK();
    ASSERT_EQ(dlg->result(), QDialog::Accepted);

    FlossArray expected = {Floss("Mauve ß", 1, 10, 20, 30, "Custom"),
                           Floss("Teal", 2, 0, 128, 128, "Custom")};
    QFile written(custom_);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(written.readAll(), CFlossBrand(expected, "Custom").ToBytes());
    const CFlossBrand reread(custom_);
    ASSERT_EQ(reread.Count(), 2);
    EXPECT_EQ(reread.Flosses()[0].name, QStringLiteral("Mauve ß"));
    EXPECT_EQ(reread.Flosses()[1].number, 2);
}

TEST_F(SelColorDlgTest, DeleteColorRemovesTheThreadAndBeepsWithoutSelection) {
    services_.customThreads = {Floss("One", 1, 1, 1, 1, "Custom")};
    auto dlg = Open(Pattern(), custom_, true);
    dlg->Button(1272).click();
    dlg->OnDeleteCustom();
    EXPECT_TRUE(dlg->BrandFlosses().empty());
    // The list is empty by now, so this call can only beep. A total of one beep also shows that
    // the first deletion was silent.
    dlg->OnDeleteCustom();
    EXPECT_EQ(services_.beeps, 1);
}

TEST_F(SelColorDlgTest, FailedRewriteKeepsTheDialogOpenWithAMessage) {
    services_.customThreads = {Floss("One", 1, 1, 1, 1, "Custom")};
    auto dlg = Open(Pattern(), custom_, true);
    dlg->Button(1272).click();
    // The file has to go first, since a folder cannot be created under a name that a file holds.
    QFile::remove(custom_);
    ASSERT_TRUE(QDir().mkpath(custom_)); // a folder where the file was: the write fails
    dlg->OnOK();
    EXPECT_EQ(services_.messageTexts.size(), 1u);
    EXPECT_NE(dlg->result(), QDialog::Accepted);
}

TEST_F(SelColorDlgTest, ModalRunEndsWithOk) {
    CSelColorDlg dlg(nullptr);
    dlg.params.flosses = Pattern();
    dlg.params.brandPath = dmc_;
    // The zero timer fires once exec runs its event loop; without the click exec would never
    // return. The dialog as context object cancels the timer if it is destroyed first.
    QTimer::singleShot(0, &dlg, [&dlg] { dlg.Button(1).click(); });
    EXPECT_EQ(dlg.exec(), QDialog::Accepted);
    EXPECT_EQ(dlg.params.currentFloss, 0);
}

} // namespace
} // namespace lacewyn::test
