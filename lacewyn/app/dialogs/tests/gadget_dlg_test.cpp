/*
 * Exercises the dialog that lists named files of one kind and returns the path of the one to load,
 * save or delete. The fixture fills a palette folder under the context's user data, and the
 * dialogs are pointed at it by folder name and extension. A name is set in the edit, accept or
 * OnDelete runs, and the test then looks at the messages, the listed names and the files on disk.
 * Answers to questions are queued beforehand, because the call that asks does not return until it
 * has one.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/gadget_dlg.h>

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// Passed as the dialog's first argument. With kLoadPalette the window title reads "Load palette".
constexpr int kSavePalette = 10;
constexpr int kLoadPalette = 11;

// The folder name is appended without a separator, so userData has to end with a slash.
QString PaletteFolder(DialogsContext &app) {
    return app.Folders().userData + QStringLiteral("Palettes/");
}

// Creates an empty file. ASSERT_TRUE returns from this helper alone, so a caller goes on after a
// failure, though the test is marked as failed.
void Touch(const QString &path) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList Listed(CGadgetDlg &dlg) {
    QStringList names;
    for (int row = 0; row < dlg.NameList().count(); ++row)
        names << dlg.NameList().item(row)->text();
    return names;
}

class GadgetDlgTest : public testing::Test {
protected:
    // Two of the five names belong in the list. "Opal" ends in the letters but has no dot,
    // "notes.txt" has another extension, and ".pal" has nothing before its extension.
    void SetUp() override {
        QDir().mkpath(PaletteFolder(app));
        for (const char *name : {"Spring.PAL", "autumn.pal", "Opal", "notes.txt", ".pal"})
            Touch(PaletteFolder(app) + QString::fromLatin1(name));
    }

    DialogsContext app;
};

TEST_F(GadgetDlgTest, ListsFilesEndingWithTheExtensionSortedWithoutRegardToCase) {
    // The initial path lies in another folder, yet its base name "autumn" is enough to preselect
    // the entry. The extension is given in upper case and still finds "autumn.pal".
    CGadgetDlg dlg(kLoadPalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetLoad,
                   QStringLiteral("/elsewhere/autumn.pal"));
    dlg.show();
    // Without regard to case "autumn" comes before "Spring"; a plain comparison would put the
    // capital S first.
    EXPECT_EQ(Listed(dlg), (QStringList{QStringLiteral("autumn"), QStringLiteral("Spring")}));
    EXPECT_EQ(dlg.windowTitle(), QStringLiteral("Load palette"));
    EXPECT_EQ(dlg.NameEdit().text(), QStringLiteral("autumn"));
    EXPECT_EQ(dlg.NameList().currentItem()->text(), QStringLiteral("autumn"));
}

TEST_F(GadgetDlgTest, LoadingRefusesAnUnknownNameAndAnswersTheListedFile) {
    CGadgetDlg dlg(kLoadPalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetLoad);
    dlg.show();
    dlg.NameEdit().setText(QStringLiteral("Winter"));
    // A refused name leaves the dialog open, so the same dialog can be tried again below.
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible());
    ASSERT_EQ(app.ShownMessages().size(), 1u);
    EXPECT_EQ(app.ShownMessages()[0].text, QStringLiteral("No such name exists."));

    dlg.NameEdit().setText(QStringLiteral("spring"));
    dlg.accept();
    EXPECT_EQ(dlg.result(), QDialog::Accepted);
    // "spring" was typed, but the answer carries the spelling of the file on disk, including its
    // upper-case extension.
    EXPECT_EQ(dlg.GetSelectedPath(), PaletteFolder(app) + QStringLiteral("Spring.PAL"));
}

TEST_F(GadgetDlgTest, SavingOverAnExistingNameAsksOnce) {
    const struct {
        int answer;
        bool accepted;
    } cases[] = {{IDYES, true}, {IDNO, false}};
    for (const auto &c : cases) {
        // Each case has its own context, folder and file, so a message or a file from the first
        // answer cannot affect the second.
        DialogsContext local;
        QDir().mkpath(PaletteFolder(local));
        Touch(PaletteFolder(local) + QStringLiteral("autumn.pal"));
        CGadgetDlg dlg(kSavePalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetSave);
        dlg.show();
        dlg.NameEdit().setText(QStringLiteral("autumn"));
        // Must come before accept, which asks its question and uses the answer within the same
        // call.
        local.QueueAnswer(c.answer);
        dlg.accept();
        ASSERT_EQ(local.ShownMessages().size(), 1u);
        EXPECT_EQ(local.ShownMessages()[0].text, QStringLiteral("This name already exists."));
        // A yes closes the dialog as accepted. A no leaves it open for another name, after a
        // single question in both cases.
        EXPECT_EQ(dlg.result() == QDialog::Accepted, c.accepted);
        EXPECT_EQ(dlg.isVisible(), !c.accepted);
    }
}

TEST_F(GadgetDlgTest, SavingANewNameAnswersItWithTheLowerCaseExtension) {
    CGadgetDlg dlg(kSavePalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetSave);
    dlg.show();
    dlg.NameEdit().clear();
    dlg.accept();
    EXPECT_TRUE(dlg.isVisible()); // an empty name does nothing, without a message
    EXPECT_TRUE(app.ShownMessages().empty());
    dlg.NameEdit().setText(QStringLiteral("Summer"));
    dlg.accept();
    EXPECT_TRUE(app.ShownMessages().empty());
    // The extension was passed as "PAL", but a new file gets it in lower case. No question is
    // asked, since the name is not taken.
    EXPECT_EQ(dlg.GetSelectedPath(), PaletteFolder(app) + QStringLiteral("Summer.pal"));
}

TEST_F(GadgetDlgTest, NamesThatLeaveTheFolderAreRefused) {
    // Covers both kinds of slash, the two dot names and a control character. Each is refused with
    // one message and the dialog stays open.
    for (const char *name : {"../x", "a\\b", ".", "..", "tab\there"}) {
        DialogsContext local;
        CGadgetDlg dlg(kSavePalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetSave);
        dlg.show();
        dlg.NameEdit().setText(QString::fromLatin1(name));
        dlg.accept();
        EXPECT_TRUE(dlg.isVisible()) << name;
        EXPECT_EQ(local.ShownMessages().size(), 1u) << name;
    }
}

TEST_F(GadgetDlgTest, DeleteAsksAndRemovesFileAndEntry) {
    CGadgetDlg dlg(kLoadPalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetLoad);
    dlg.show();
    dlg.NameEdit().setText(QStringLiteral("Spring"));
    // After a no the file must still exist. The question is recorded all the same, so the second
    // one is found at index 1.
    app.QueueAnswer(IDNO);
    dlg.OnDelete();
    EXPECT_TRUE(QFile::exists(PaletteFolder(app) + QStringLiteral("Spring.PAL")));
    app.QueueAnswer(IDYES);
    dlg.OnDelete();
    ASSERT_EQ(app.ShownMessages().size(), 2u);
    EXPECT_EQ(app.ShownMessages()[1].text, QStringLiteral("Delete this entry?"));
    EXPECT_FALSE(QFile::exists(PaletteFolder(app) + QStringLiteral("Spring.PAL")));
    // The entry leaves the list of the open dialog, without the dialog being built anew.
    EXPECT_EQ(Listed(dlg), QStringList{QStringLiteral("autumn")});
}

TEST_F(GadgetDlgTest, AFailedDeleteKeepsItsEntry) {
    CGadgetDlg dlg(kLoadPalette, QStringLiteral("Palettes"), QStringLiteral("PAL"), kGadgetLoad);
    // A remover that reports failure takes the place of the real one, so the error path runs
    // without a locked or protected file.
    dlg.SetFileRemover([](const QString &) { return false; });
    dlg.show();
    dlg.NameEdit().setText(QStringLiteral("autumn"));
    app.QueueAnswer(IDYES);
    dlg.OnDelete();
    // The first message is the question and the second reports the failure. The entry stays
    // because its file does.
    ASSERT_EQ(app.ShownMessages().size(), 2u);
    EXPECT_TRUE(app.ShownMessages()[1].text.startsWith(QStringLiteral("Could not delete")));
    EXPECT_EQ(Listed(dlg), (QStringList{QStringLiteral("autumn"), QStringLiteral("Spring")}));
}

} // namespace
} // namespace lacewyn::test
