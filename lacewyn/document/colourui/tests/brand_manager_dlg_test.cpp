/*
 * Tests the brand manager dialog against real brand files in the fixture's folders. A test writes
 * its brands, opens the dialog and calls the handlers directly, while the user's answers, typed
 * names and floss edits wait in queues of the scripted services. Checks then look at the dialog's
 * state, at the questions and messages recorded by the services, and at the files on disk. Brands
 * have to be written before Open, and answers queued before the handler that asks for them.
 */
#include "colourui_test_support.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/colourui/brand_manager_dlg.h>
#include <lacewyn/colourui/colours_list.h>
#include <lacewyn/colourui/deleted_brands.h>
#include <lacewyn/colourui/stitch_button.h>
#include <lacewyn/dialogkit/colour_controls.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/document/model/floss_brand.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QTimer>

namespace lacewyn::test {
namespace {

// A file that cannot be opened gives an empty array, so a test that compares contents should first
// make sure that its expected bytes are not empty.
QByteArray ReadAll(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class BrandManagerTest : public ColourUiTest {
protected:
    // The folder already ends with a separator, so the file name is simply appended.
    QString Brand(const QString &file) const { return context_.Folders().brand + file; }
    void WriteBrand(const QString &file, const QString &name, const FlossArray &flosses) {
        CFlossBrand(flosses, name).Write(Brand(file));
    }
    // Anchor gets two flosses and DMC five, F0 to F4, numbered 10 to 14 with red values 0, 40, 80,
    // 120 and 160. The differing reds let a test tell from a colour which floss is shown.
    void WriteStandardBrands() {
        WriteBrand("Anchor.dat", "Anchor", {Floss("Snow", 1, 255, 255, 255), Floss("Coal", 403, 0, 0, 0)});
        FlossArray five;
        for (int i = 0; i < 5; ++i)
            five.push_back(Floss(QStringLiteral("F%1").arg(i), 10 + i, 40 * i, 0, 0));
        WriteBrand("DMC.dat", "DMC", five);
    }
    void Open() { dialog_.OnInitDialog(); }
    // The combo moves before the handler runs, as it does when a user picks an entry. The handler
    // therefore meets a combo that already shows the new brand, and has to move it back if the
    // switch is cancelled.
    void Switch(int index) {
        dialog_.BrandCombo().setCurrentIndex(index);
        dialog_.OnBrandChanged();
    }
    // Builds a scripted floss edit that changes only the name. The name is captured by value
    // because the function runs later, when the dialog asks for the edit.
    std::function<CFlossColor(const CFlossColor &)> Rename(const QString &name) {
        return [name](const CFlossColor &floss) {
            CFlossColor edited = floss;
            edited.name = name;
            return edited;
        };
    }

    CBrandManagerDlg dialog_;
};

TEST_F(BrandManagerTest, OpensOnTheFirstBrandByFileName) {
    WriteStandardBrands();
    Open();
    EXPECT_EQ(dialog_.BrandCombo().count(), 2);
    // Anchor.dat sorts before DMC.dat, so the dialog opens on Anchor with its two flosses.
    EXPECT_EQ(dialog_.BrandName(), "Anchor");
    EXPECT_EQ(dialog_.List().RowCount(), 2);
    EXPECT_FALSE(dialog_.Changed());
    EXPECT_FALSE(dialog_.Button(1317).isEnabled()); // nothing selected yet
}

TEST_F(BrandManagerTest, EmptyBrandFolderOffersOnlyANewBrand) {
    Open();
    EXPECT_EQ(dialog_.BrandIndex(), -1);
    EXPECT_TRUE(dialog_.Button(1311).isEnabled());
    for (const int id : {1321, 1320, 1314, 1317, 1310, 1})
        EXPECT_FALSE(dialog_.Button(id).isEnabled()) << id;
    // The handlers are called although their buttons are disabled; without a brand each has to
    // return before it opens a prompt or shows a message.
    dialog_.OnAddFloss();
    dialog_.OnRenameBrand();
    dialog_.OnDeleteBrand();
    dialog_.OnOK();
    EXPECT_TRUE(services_.flossPropInputs.empty());
    EXPECT_TRUE(services_.messages.empty());
}

TEST_F(BrandManagerTest, NewBrandBesideAnExistingFileTakesTheNextNumberedName) {
    WriteStandardBrands();
    // Silk.dat is taken, so the new brand has to go to Silk_1.dat while its displayed name stays
    // Silk.
    WriteBrand("Silk.dat", "Silk", {Floss("Old", 5, 1, 2, 3)});
    Open();
    services_.brandNames.push_back("Silk");
    dialog_.OnNewBrand();
    EXPECT_EQ(services_.brandNamePrompts, std::vector<QString>{"New brand"});
    // The new file is compared byte for byte with a stored one, which pins the file format as well
    // as the contents.
    const QByteArray fixture = ReadAll(QStringLiteral(LACEWYN_TEST_DATA "/Silk_1.dat"));
    ASSERT_FALSE(fixture.isEmpty());
    EXPECT_EQ(ReadAll(Brand("Silk_1.dat")), fixture);
    EXPECT_EQ(dialog_.BrandCombo().currentText(), "Silk");
    // Two entries now read Silk, so the index is checked too: the new brand is the last entry.
    EXPECT_EQ(dialog_.BrandIndex(), dialog_.BrandCombo().count() - 1);
    ASSERT_EQ(dialog_.Flosses().size(), 1u);
    EXPECT_EQ(dialog_.Flosses()[0].name, "White");

    // The edit hands the floss back unchanged, so the recorded input shows what the dialog
    // proposed: number 2 in a brand that holds one floss.
    services_.flossEdits.push_back([](const CFlossColor &floss) { return floss; });
    dialog_.OnAddFloss();
    ASSERT_EQ(services_.flossPropInputs.size(), 1u);
    EXPECT_EQ(services_.flossPropInputs[0].number, 2);
    EXPECT_EQ(services_.flossPropInputs[0].brandName, "Silk");
    EXPECT_TRUE(dialog_.Changed());
}

TEST_F(BrandManagerTest, NewBrandNameTakenInTheProgramFolderIsSkipped) {
    // An empty file is enough to block the name. It lies in the program folder and differs in
    // case, so the check has to cover both folders and ignore case.
    QFile program(context_.Folders().program + "silk.DAT");
    ASSERT_TRUE(program.open(QIODevice::WriteOnly));
    program.close();
    Open();
    services_.brandNames.push_back("Silk");
    dialog_.OnNewBrand();
    EXPECT_TRUE(QFile::exists(Brand("Silk_1.dat")));
    EXPECT_FALSE(QFile::exists(Brand("Silk.dat")));
}

TEST_F(BrandManagerTest, NewBrandWithEveryNameTakenWritesNothing) {
    // Opening for writing creates an empty file, and the temporary object closes it at the end of
    // the statement.
    QFile(Brand("Silk.dat")).open(QIODevice::WriteOnly);
    // Together with Silk.dat this takes 1000 names, Silk_1 to Silk_999 being the numbered ones, so
    // the search for a free name has to give up.
    for (int n = 1; n <= 999; ++n)
        QFile(Brand(QStringLiteral("Silk_%1.dat").arg(n))).open(QIODevice::WriteOnly);
    const int files = static_cast<int>(QDir(context_.Folders().brand).entryList(QDir::Files).size());
    Open();
    services_.brandNames.push_back("Silk");
    dialog_.OnNewBrand();
    EXPECT_EQ(QDir(context_.Folders().brand).entryList(QDir::Files).size(), files);
    EXPECT_EQ(services_.messageTexts.size(), 1u);
    // The empty files do not count as brands, so the combo stays empty.
    EXPECT_EQ(dialog_.BrandCombo().count(), 0);
}

TEST_F(BrandManagerTest, RefusedBrandNamesWriteNothing) {
    Open();
    // Names such as these cannot serve as a plain file name in the brand folder: one means the
    // parent folder, another contains a separator.
    for (const QString &name : QStringList{"", "..", "a/b"}) {
        services_.brandNames.push_back(name);
        dialog_.OnNewBrand();
    }
    EXPECT_EQ(services_.messageTexts.size(), 3u);
    EXPECT_TRUE(QDir(context_.Folders().brand).entryList(QDir::Files).isEmpty());
}

TEST_F(BrandManagerTest, RenameThenNoRestoresTheOldName) {
    WriteStandardBrands();
    Open();
    services_.brandNames.push_back("Anchor Pearl");
    dialog_.OnRenameBrand();
    EXPECT_EQ(dialog_.BrandCombo().itemText(0), "Anchor Pearl");
    EXPECT_TRUE(dialog_.Changed());
    // Answering No to the question about saving has to undo the rename in the combo as well, not
    // just skip the write.
    services_.answers = {IDNO};
    Switch(1);
    EXPECT_EQ(services_.messages, std::vector<int>{197});
    EXPECT_EQ(dialog_.BrandCombo().itemText(0), "Anchor");
    EXPECT_EQ(dialog_.BrandName(), "DMC");
    // Reading the file back shows that the rename never reached the disk.
    EXPECT_EQ(CFlossBrand(Brand("Anchor.dat")).Name(), "Anchor");
}

TEST_F(BrandManagerTest, CancelOnASwitchKeepsTheBrandAndItsEdits) {
    WriteStandardBrands();
    Open();
    dialog_.List().SetCurSel(0);
    services_.flossEdits.push_back(Rename("Snow white"));
    dialog_.OnEditFloss();
    // Cancel has to put the combo back on entry 0 and keep the unsaved floss name and the changed
    // flag.
    services_.answers = {IDCANCEL};
    Switch(1);
    EXPECT_EQ(dialog_.BrandCombo().currentIndex(), 0);
    EXPECT_EQ(dialog_.BrandName(), "Anchor");
    EXPECT_EQ(dialog_.Flosses()[0].name, "Snow white");
    EXPECT_TRUE(dialog_.Changed());
}

TEST_F(BrandManagerTest, YesOnASwitchWritesOnlyThePreviousBrand) {
    WriteStandardBrands();
    Open();
    // When the save runs, the combo already points at DMC. Comparing the bytes of DMC.dat would
    // reveal a save that went to the new brand instead of the one being left.
    const QByteArray dmcBefore = ReadAll(Brand("DMC.dat"));
    dialog_.List().SetCurSel(1);
    services_.flossEdits.push_back(Rename("Charcoal"));
    dialog_.OnEditFloss();
    services_.answers = {IDYES};
    Switch(1);
    EXPECT_EQ(ReadAll(Brand("DMC.dat")), dmcBefore);
    const CFlossBrand anchor(Brand("Anchor.dat"));
    ASSERT_EQ(anchor.Count(), 2);
    EXPECT_EQ(anchor.Flosses()[1].name, "Charcoal");
    EXPECT_EQ(dialog_.BrandName(), "DMC");
    EXPECT_EQ(dialog_.Flosses().size(), 5u);
    EXPECT_FALSE(dialog_.Changed());
}

TEST_F(BrandManagerTest, DeletingTheMiddleOfFiveLeavesRowsEditingTheirOwnFlosses) {
    WriteStandardBrands();
    Open();
    Switch(1);
    // Row 2 is F2. After its deletion the row above is selected, and the rows behind it have to be
    // renumbered.
    dialog_.List().SetCurSel(2);
    dialog_.OnDeleteFloss();
    ASSERT_EQ(dialog_.List().RowCount(), 4);
    EXPECT_EQ(dialog_.List().GetSelected(), 1);
    const std::vector<QString> names = {"F0", "F1", "F3", "F4"};
    for (int row = 0; row < 4; ++row) {
        // A row's data is its index into the floss array. If F3 and F4 kept their old 3 and 4, row
        // 2 would open the wrong floss and row 3 would point past the end of the four that are
        // left.
        EXPECT_EQ(dialog_.List().RowData(row), row);
        dialog_.List().SetCurSel(row);
        services_.flossEdits.push_back([](const CFlossColor &floss) { return floss; });
        dialog_.OnEditFloss();
        EXPECT_EQ(services_.flossPropInputs.back().name, names[static_cast<size_t>(row)]);
    }
    // The loop ends on row 3, which is F4 with red 40 * 4 = 160.
    EXPECT_EQ(dialog_.Swatch().color, RGB(160, 0, 0));
}

TEST_F(BrandManagerTest, LastFlossCannotBeDeleted) {
    WriteBrand("One.dat", "One", {Floss("Only", 1, 1, 1, 1)});
    Open();
    dialog_.List().SetCurSel(0);
    // Setting the selection in code is followed by the handler, so that the buttons are brought up
    // to date.
    dialog_.OnFlossSelected();
    EXPECT_FALSE(dialog_.Button(1314).isEnabled());
    // The handler itself has to refuse too, not only the disabled button.
    dialog_.OnDeleteFloss();
    EXPECT_EQ(dialog_.Flosses().size(), 1u);
}

TEST_F(BrandManagerTest, FailedSaveKeepsTheOldFileAndTheChangedFlag) {
    WriteStandardBrands();
    Open();
    const QByteArray before = ReadAll(Brand("Anchor.dat"));
    dialog_.List().SetCurSel(0);
    services_.flossEdits.push_back(Rename("Snow white"));
    dialog_.OnEditFloss();
    // The folder cannot take the new file: read-only for an ordinary user; for root, whom
    // permissions do not stop, the folder is moved away.
    const QString folder = context_.Folders().brand;
    QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    // The probe finds out whether the permissions really stop a write; if the file can be created,
    // they do not.
    const bool readOnly = !QFile(folder + "probe").open(QIODevice::WriteOnly);
    QFile::remove(folder + "probe");
    if (!readOnly) {
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Dropping the last character removes the trailing separator, so that the folder itself
        // can be renamed.
        ASSERT_TRUE(QDir().rename(folder.chopped(1), folder.chopped(1) + ".kept"));
    }
    dialog_.OnOK();
    EXPECT_TRUE(dialog_.Changed());
    EXPECT_EQ(services_.messageTexts.size(), 1u);
    if (readOnly) {
        // Write permission comes back before the second OnOK, which has to succeed with the edits
        // that the failed save kept.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(ReadAll(Brand("Anchor.dat")), before);
        dialog_.OnOK();
        EXPECT_FALSE(dialog_.Changed());
        EXPECT_EQ(CFlossBrand(Brand("Anchor.dat")).Flosses()[0].name, "Snow white");
    }
}

TEST_F(BrandManagerTest, FlossNameWithACommaIsRefused) {
    WriteStandardBrands();
    Open();
    // Adding runs the scripted edit on the new floss; its comma gets the floss refused, so the
    // list keeps two entries and the dialog stays unchanged.
    services_.flossEdits.push_back(Rename("Red, dark"));
    dialog_.OnAddFloss();
    EXPECT_EQ(dialog_.Flosses().size(), 2u);
    EXPECT_FALSE(dialog_.Changed());
}

TEST_F(BrandManagerTest, DeletedBrandIsRememberedAndTheEntryAboveOpens) {
    WriteStandardBrands();
    Open();
    Switch(1);
    services_.answers = {IDYES};
    dialog_.OnDeleteBrand();
    EXPECT_FALSE(QFile::exists(Brand("DMC.dat")));
    // The deleted brand is remembered by its file name, not by its displayed name.
    EXPECT_EQ(DeletedBrandNames(), QStringList{"DMC.dat"});
    EXPECT_EQ(dialog_.BrandCombo().count(), 1);
    EXPECT_EQ(dialog_.BrandName(), "Anchor");
    // Answering No keeps the file; the same call with Yes then deletes the last brand and leaves
    // the dialog as it is for an empty folder.
    services_.answers = {IDNO};
    dialog_.OnDeleteBrand();
    EXPECT_TRUE(QFile::exists(Brand("Anchor.dat")));
    services_.answers = {IDYES};
    dialog_.OnDeleteBrand();
    EXPECT_EQ(dialog_.BrandIndex(), -1);
    EXPECT_TRUE(dialog_.Button(1311).isEnabled());
    EXPECT_FALSE(dialog_.Button(1310).isEnabled());
}

TEST_F(BrandManagerTest, CloseAsksWhenChangedAndCancelStays) {
    WriteStandardBrands();
    Open();
    services_.brandNames.push_back("Renamed");
    dialog_.OnRenameBrand();
    services_.answers = {IDCANCEL, IDYES};
    // A new dialog's result is already 0, which equals Rejected. With -1 set first, the test can
    // tell staying open from closing.
    dialog_.setResult(-1);
    dialog_.OnCancel();
    EXPECT_EQ(dialog_.result(), -1);
    dialog_.OnCancel();
    EXPECT_EQ(dialog_.result(), QDialog::Rejected);
    // Yes on closing saves under the new name but into the same file, Anchor.dat.
    EXPECT_EQ(CFlossBrand(Brand("Anchor.dat")).Name(), "Renamed");
}

TEST_F(BrandManagerTest, RealRunClosesWithClose) {
    WriteStandardBrands();
    CBrandManagerDlg dialog;
    // The timer fires once exec runs its event loop, and clicks the button named 2. Open is not
    // called here, so exec has to initialise the dialog itself.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton *>("2")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_EQ(dialog.BrandName(), "Anchor");
}

} // namespace
} // namespace lacewyn::test
