/*
 * Builds small chart libraries on disk and drives the dialogs that pick a piece from them or save
 * one into them. The tests find the controls by id, set them directly, then call the dialog's
 * handlers or click its buttons, and look at the result, the path and the category kept in the
 * profile. The save dialogs put their questions and beeps to a scripted interface object, so no
 * message box waits for a user.
 */
#include "library_fixtures.h"

#include <lacewyn/document/doc/document_ui.h>
#include <lacewyn/input/library/library_dialogs.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

namespace lacewyn::library_testing {
namespace {

// Answers every message box with a preset button and keeps what was asked. Set answer before the
// click that leads to the question; beeps and questions add up over all dialogs that share the
// object.
struct ScriptedUi : QuietDocumentUi {
    void Beep() override { ++beeps; }
    int MessageBoxText(const QString &text, unsigned style) override {
        questions << text;
        (void)style;
        return answer;
    }
    int beeps = 0;
    int answer = IDYES;
    QStringList questions;
};

// Relies on the dialogs naming their controls by the decimal id. The result is null when no child
// has that name or it is of another class, so Control must match the real widget type.
template <class Control> Control *ById(QWidget &dialog, int id) {
    return dialog.findChild<Control *>(QString::number(id));
}

class LibraryDialogsTest : public LibraryTest {
protected:
    // Two categories of motifs under the first root, one under the second.
    void MakeLibrary() {
        SaveChart(Path("user/Motifs/Birds/robin.cse"), 4, 4);
        SaveChart(Path("user/Motifs/Animals/cat.cse"), 4, 4);
        SaveChart(Path("user/Motifs/Animals/dog.cse"), 4, 4);
        SaveChart(Path("program/Motifs/Flowers/rose.cse"), 4, 4);
    }
    // The third root does not exist, so the dialogs opened on this list also have to pass over a
    // missing folder.
    QStringList Roots() const {
        return {Path("user/Motifs"), Path("program/Motifs"), Path("missing/Motifs")};
    }
    // The default -99 marks a value that was not written, which keeps it apart from a stored 0.
    int Remembered(const char *section) {
        return app.Settings().GetProfileInt(QString::fromLatin1(section), QStringLiteral("CATEGORY"), -99);
    }
};

TEST_F(LibraryDialogsTest, CategoriesOfEveryRootAreListedInOrderAndTheRememberedOneLoads) {
    MakeLibrary();
    // The list is Animals, Birds, Flowers, so index 1 is Birds, whose folder holds a single chart.
    app.Settings().WriteProfileInt(QStringLiteral("SELPROJECT"), QStringLiteral("CATEGORY"), 1);
    CSelectProjectDlg dialog(Roots(), 151, nullptr, WaitCursorIndicator(), CachePath());
    dialog.OnInitDialog();
    auto *categories = ById<QComboBox>(dialog, kCategoryComboId);
    ASSERT_NE(categories, nullptr);
    EXPECT_EQ(categories->count(), 3);
    EXPECT_EQ(categories->itemText(0), QStringLiteral("Animals"));
    EXPECT_EQ(categories->itemText(2), QStringLiteral("Flowers"));
    EXPECT_EQ(dialog.CurrentFolder(), Path("user/Motifs/Birds"));
    ASSERT_EQ(dialog.Grid().ShownItems().size(), 1u);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Motif"));
}

TEST_F(LibraryDialogsTest, ARememberedIndexBeyondTheListLeavesTheGridEmpty) {
    MakeLibrary();
    // Three categories give the indexes 0 to 2. The stored 7 is not moved to the nearest one:
    // nothing is selected, the grid stays empty and OK stays disabled.
    app.Settings().WriteProfileInt(QStringLiteral("SELBW"), QStringLiteral("CATEGORY"), 7);
    CSelectProjectDlg dialog(Roots(), kSelectBlackworkTitle, nullptr, WaitCursorIndicator(), CachePath());
    dialog.OnInitDialog();
    EXPECT_EQ(ById<QComboBox>(dialog, kCategoryComboId)->currentIndex(), -1);
    EXPECT_TRUE(dialog.Grid().ShownItems().empty());
    EXPECT_FALSE(ById<QPushButton>(dialog, kIdOk)->isEnabled());
}

TEST_F(LibraryDialogsTest, ARootWithoutCategoriesShowsItsOwnPiecesWithTheCategoryControlsHidden) {
    SaveChart(Path("flat/one.cse"), 4, 4);
    SaveChart(Path("flat/two.cse"), 4, 4);
    CSelectProjectDlg dialog({Path("flat")}, 153, nullptr, WaitCursorIndicator(), CachePath());
    // The dialog is really shown here because isVisible() is false for the children of a hidden
    // window, which would make the checks on the hidden controls pass for nothing.
    dialog.show();
    EXPECT_EQ(dialog.Grid().ShownItems().size(), 2u);
    EXPECT_FALSE(ById<QComboBox>(dialog, kCategoryComboId)->isVisible());
    EXPECT_FALSE(ById<QLabel>(dialog, kCategoryLabelId)->isVisible());
    EXPECT_TRUE(dialog.Grid().isVisible());
}

TEST_F(LibraryDialogsTest, OkNeedsASelectionAndGivesThePathColourModeAndRemembersTheCategory) {
    MakeLibrary();
    // The mode is not the index of the colour list: index 3 stands for mode 5 and index 6 for mode
    // 7. The title also decides the profile section in which the category is kept.
    struct Case {
        int title;
        int colourIndex;
        int mode;
        const char *section;
    } const cases[] = {
        {151, 3, 5, "SELPROJECT"}, {151, 0, 0, "SELPROJECT"}, {kSelectBlackworkTitle, 6, 7, "SELBW"}};
    for (const Case &c : cases) {
        // Two cases share SELPROJECT, and the first leaves 2 there. Starting from 0 again lets the
        // checks tell a write made by OK from one left over.
        app.Settings().WriteProfileInt(QString::fromLatin1(c.section), QStringLiteral("CATEGORY"), 0);
        CSelectProjectDlg dialog(Roots(), c.title, nullptr, WaitCursorIndicator(), CachePath());
        dialog.OnInitDialog();
        auto *ok = ById<QPushButton>(dialog, kIdOk);
        EXPECT_FALSE(ok->isEnabled());
        auto *categories = ById<QComboBox>(dialog, kCategoryComboId);
        // Index 2 is Flowers, from the second root; its only chart, rose, is the item selected
        // below.
        categories->setCurrentIndex(2);
        dialog.OnCategoryChanged();
        // Changing the category alone writes nothing.
        EXPECT_EQ(Remembered(c.section), 0);
        dialog.Grid().SelectItem(0);
        EXPECT_TRUE(ok->isEnabled());
        ById<QComboBox>(dialog, kColourComboId)->setCurrentIndex(c.colourIndex);
        ok->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.ResultPath(), Path("program/Motifs/Flowers/rose.cse"));
        EXPECT_EQ(dialog.ColourMode(), c.mode);
        EXPECT_EQ(Remembered(c.section), 2);
    }
}

TEST_F(LibraryDialogsTest, CancelLeavesTheRememberedCategory) {
    MakeLibrary();
    CSelectProjectDlg dialog(Roots(), 151, nullptr, WaitCursorIndicator(), CachePath());
    dialog.OnInitDialog();
    ById<QComboBox>(dialog, kCategoryComboId)->setCurrentIndex(1);
    dialog.OnCategoryChanged();
    dialog.Grid().SelectItem(0);
    ById<QPushButton>(dialog, kIdCancel)->click();
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // Still the default: neither opening the dialog, nor changing the category, nor Cancel has
    // written to the profile.
    EXPECT_EQ(Remembered("SELPROJECT"), -99);
    EXPECT_TRUE(dialog.ResultPath().isEmpty());
}

class SaveDialogTest : public LibraryDialogsTest {
protected:
    QString Base() const { return Path("data/Blackworks"); }
    ScriptedUi ui;
};

TEST_F(SaveDialogTest, AFreshDataFolderCanSaveIntoTheRoot) {
    CSaveBWDlg dialog(Base(), 160, nullptr, &ui);
    dialog.OnInitDialog();
    // The test has not made this folder; it is there once the dialog is initialised.
    EXPECT_TRUE(QFileInfo(Base()).isDir());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Save Blackwork"));
    ById<QComboBox>(dialog, kSaveNameComboId)->setEditText(QStringLiteral("stars"));
    ById<QPushButton>(dialog, kIdOk)->click();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // With no categories below it the base folder itself takes the file, and the typed name gets
    // the .cse ending.
    EXPECT_EQ(dialog.ResultPath(), QDir(Base()).filePath(QStringLiteral("stars.cse")));
}

TEST_F(SaveDialogTest, NamesThatAreEmptyOrLeaveTheFolderAreRefusedWithABeep) {
    CSaveBWDlg dialog(Base(), 160, nullptr, &ui);
    dialog.OnInitDialog();
    auto *names = ById<QComboBox>(dialog, kSaveNameComboId);
    EXPECT_EQ(names->lineEdit()->maxLength(), 100);
    for (const char *name : {"", "../up", "a/b", ".", ".."}) {
        names->setEditText(QString::fromLatin1(name));
        ById<QPushButton>(dialog, kIdOk)->click();
        // A QDialog starts with result 0, which is also the value of Rejected, so this shows no
        // more than that the name was not accepted. The count of 5 beeps below, one for each name,
        // shows the refusals.
        EXPECT_EQ(dialog.result(), 0) << name;
    }
    EXPECT_EQ(ui.beeps, 5);
}

TEST_F(SaveDialogTest, ATypedNameSurvivesACategoryChangeAndTheListHoldsThatCategorysPieces) {
    SaveChart(Base() + "/Lace/edge.cse", 2, 2);
    SaveChart(Base() + "/Lace/corner.CSE", 2, 2);
    SaveChart(Base() + "/Stars/big.cse", 2, 2);
    QFile other(Base() + "/Lace/notes.txt");
    ASSERT_TRUE(other.open(QIODevice::WriteOnly));
    other.close();
    CSaveBWDlg dialog(Base(), 160, nullptr, &ui);
    dialog.OnInitDialog();
    auto *names = ById<QComboBox>(dialog, kSaveNameComboId);
    // Lace comes first and is current. Its two charts are listed without their endings, corner.CSE
    // included despite its capitals, and notes.txt is left out.
    ASSERT_EQ(names->count(), 2);
    EXPECT_EQ(names->itemText(0), QStringLiteral("corner"));
    // The text matches no entry of either category, so it would be lost if refilling the list also
    // reset the edit field.
    names->setEditText(QStringLiteral("typed"));
    ById<QComboBox>(dialog, kSaveCategoryComboId)->setCurrentIndex(1);
    dialog.OnCategoryChanged();
    EXPECT_EQ(names->currentText(), QStringLiteral("typed"));
    ASSERT_EQ(names->count(), 1);
    EXPECT_EQ(names->itemText(0), QStringLiteral("big"));
}

TEST_F(SaveDialogTest, AnExistingNameAsksAndNoClosesWithoutAResult) {
    SaveChart(Base() + "/Lace/edge.cse", 2, 2);
    // Yes accepts and gives a path, No rejects without one. After Cancel the result is 0 although
    // a path is set, so a caller has to check result() before using ResultPath().
    struct Case {
        int answer;
        int result;
        bool path;
    } const cases[] = {
        {IDYES, QDialog::Accepted, true}, {IDNO, QDialog::Rejected, false}, {IDCANCEL, 0, true}};
    for (const Case &c : cases) {
        ui.answer = c.answer;
        CSaveBWDlg dialog(Base(), 160, nullptr, &ui);
        dialog.OnInitDialog();
        ById<QComboBox>(dialog, kSaveNameComboId)->setEditText(QStringLiteral("edge"));
        ById<QPushButton>(dialog, kIdOk)->click();
        EXPECT_EQ(dialog.result(), c.result);
        EXPECT_EQ(!dialog.ResultPath().isEmpty(), c.path);
    }
    // The interface object serves all three cases, so the front entry is the question of the
    // first. The name stands in it without its ending.
    EXPECT_EQ(ui.questions.front(), QStringLiteral("File edge already exist.\nOverwrite it?"));
}

TEST_F(SaveDialogTest, ANewCategoryIsAddedAtTheEndAndBecomesCurrent) {
    SaveChart(Base() + "/Lace/edge.cse", 2, 2);
    CSaveBWDlg dialog(Base(), 160, nullptr, &ui);
    dialog.OnInitDialog();
    // OnCreate blocks in the name dialog's own event loop, so the answer is queued beforehand and
    // runs inside that loop. The name is captured by value because the inner function runs after
    // this one has returned. A refused name leaves the dialog open; without the reject the loop
    // would not end and the test would hang.
    const auto answer = [](const QString &name) {
        QTimer::singleShot(0, [name] {
            auto *ask = qobject_cast<CNewNameDlg *>(QApplication::activeModalWidget());
            ASSERT_NE(ask, nullptr);
            ask->NameEdit().setText(name);
            ask->OnOK();
            if (ask->isVisible())
                ask->reject();
        });
    };
    // Seen from data/Blackworks this name leads to data/outside, which must not come into being.
    answer(QStringLiteral("../outside"));
    EXPECT_FALSE(dialog.OnCreate());
    EXPECT_EQ(ui.beeps, 1);
    EXPECT_FALSE(QFileInfo::exists(Path("data/outside")));

    // Lace was the one category before, so the count becomes 2. The new folder exists on disk at
    // once and, being empty, offers no names.
    answer(QStringLiteral("Alphabet"));
    EXPECT_TRUE(dialog.OnCreate());
    auto *categories = ById<QComboBox>(dialog, kSaveCategoryComboId);
    EXPECT_EQ(categories->count(), 2);
    EXPECT_EQ(categories->currentText(), QStringLiteral("Alphabet"));
    EXPECT_EQ(dialog.CurrentFolder(), QDir(Base()).filePath(QStringLiteral("Alphabet")));
    EXPECT_TRUE(QFileInfo(dialog.CurrentFolder()).isDir());
    EXPECT_EQ(ById<QComboBox>(dialog, kSaveNameComboId)->count(), 0);
}

} // namespace
} // namespace lacewyn::library_testing
