/*
 * Exercises the open-file dialog through its narrow and wide calls and its class, along with the
 * info and browse buttons inside it. Two scripted readers supply the filters, and the "Settings"
 * section of the shared registry carries the last folder and format in and out. The calls block
 * while the dialog is up, so each test queues its replies in ModalAnswers before making the call.
 * Results are compared afterwards, from locals, the name buffer and the stored settings.
 */
#include "browser_support.h"
#include "modal_answers.h"
#include "support/test_support.h"

#include "../../src/browse_palette.h"
#include "../../src/open_filters.h"
#include "../../src/registry.h"
#include "../../src/thumb_database.h"

#include <imgxio/file_open_dialog.h>
#include <imgxio/imgxio.h>

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

namespace imgxio::test {
namespace {

QFileDialog *AsFileDialog(QWidget *window) {
    auto *dialog = qobject_cast<QFileDialog *>(window);
    EXPECT_TRUE(dialog);
    return dialog;
}

// Typed into the name box as a user does: selectFile() leaves the box alone while it has the focus,
// which it takes once the window is active, and the dialog would then stay open on the folder.
void Choose(QFileDialog *dialog, const std::string &path) {
    if (auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")))
        name->setText(QString::fromStdString(path));
    else
        dialog->selectFile(QString::fromStdString(path));
    // Accepting waits for the next turn, after the step has returned, so that ModalAnswers is free
    // to serve further windows.
    QTimer::singleShot(0, dialog, &QDialog::accept);
}

class OpenDialog : public ::testing::Test {
protected:
    void SetUp() override {
        // The order fixes the filter indexes used below: alpha is 0, beta is 1 and the entry for
        // all files comes last as 2.
        dir = UseConverters({alpha.Path(), beta.Path()});
        WriteText(dir + "/pic.alpha", "x");
        WriteText(dir + "/pic.beta", "x");
    }
    void Store(const char *key, const std::string &value) {
        TheRegistry().SetSetting("Settings", key, value);
    }
    std::string Stored(const char *key) { return TheRegistry().Setting("Settings", key); }

    ScriptedModule alpha{"scripted_alpha"}, beta{"scripted_beta"};
    std::string dir;
};

TEST_F(OpenDialog, FiltersListEachReaderInBothCasesAndPreselectByRule) {
    struct Case {
        const char *name, *format;
        GoneFormat gone;
        int preferred;
    };
    // The extension of the name wins over the stored format, so x.BETA gives 1 despite "alpha". No
    // reader takes x.tif, so "ALPHA" decides there, whatever its case. A format that no longer
    // exists gives 0 or 2 depending on the GoneFormat value, but an empty one means all files even
    // with FirstEntry.
    const Case cases[] = {
        {"x.BETA", "alpha", GoneFormat::FirstEntry, 1},
        {"", "beta", GoneFormat::FirstEntry, 1},
        {"", "gone", GoneFormat::FirstEntry, 0},
        {"", "gone", GoneFormat::AllFiles, 2},
        {"", "", GoneFormat::FirstEntry, 2},
        {"x.tif", "ALPHA", GoneFormat::AllFiles, 0},
    };
    for (const Case &c : cases) {
        const OpenFilters filters = BuildOpenFilters(TheRegistry(), c.name, c.format, c.gone, false);
        EXPECT_EQ(filters.preferred, c.preferred) << c.name << " " << c.format;
    }
    const OpenFilters filters = BuildOpenFilters(TheRegistry(), "", "", GoneFormat::AllFiles, false);
    EXPECT_EQ(filters.filters, QStringList({"alpha Files (*.alpha *.ALPHA)", "beta Files (*.beta *.BETA)",
                                            "All Graphic Files (*.alpha *.ALPHA *.beta *.BETA)"}));
    // The last entry stands for all readers together, so its reader is null and has to be tested
    // before use.
    EXPECT_EQ(filters.readers[2], nullptr);
}

TEST_F(OpenDialog, TheOpenFileCallFallsBackToTheFirstEntryAndRemembersTheChoice) {
    // No reader has this format, and this call then preselects the first filter, alpha.
    Store("OpenFormat", "gone");
    QString preselected;
    ModalAnswers answers({[&](QWidget *window) {
        QFileDialog *dialog = AsFileDialog(window);
        preselected = dialog->selectedNameFilter();
        EXPECT_TRUE(dialog->findChild<QPushButton *>("15005"));
        // The stored format comes from the filter that is active on acceptance, so switching to
        // beta is what changes OpenFormat.
        dialog->selectNameFilter(dialog->nameFilters()[1]);
        Choose(dialog, dir + "/pic.beta");
    }});
    char name[260] = "";
    ASSERT_EQ(ImExp_SelectFileToRead(nullptr, name), 1);
    EXPECT_EQ(preselected, "alpha Files (*.alpha *.ALPHA)");
    EXPECT_EQ(std::string(name), dir + "/pic.beta");
    EXPECT_EQ(Stored("OpenDir"), dir);
    EXPECT_EQ(Stored("OpenFormat"), "beta");
}

TEST_F(OpenDialog, TheWideCallKeepsTheFolderWithItsSlashAndAllFilesStoresNoFormat) {
    // An empty format is how a previous choice of all files is remembered, and it brings that
    // filter back.
    Store("OpenFormat", "");
    QString preselected;
    ModalAnswers answers({[&](QWidget *window) {
        QFileDialog *dialog = AsFileDialog(window);
        preselected = dialog->selectedNameFilter();
        Choose(dialog, dir + "/pic.alpha");
    }});
    wchar_t name[520] = L"";
    ASSERT_EQ(ImExp_SelectFileToReadW(nullptr, name), 1);
    EXPECT_TRUE(preselected.startsWith("All Graphic Files"));
    EXPECT_EQ(QString::fromWCharArray(name).toStdString(), dir + "/pic.alpha");
    // The wide call stores the folder with its trailing slash, whereas the narrow call stores it
    // without.
    EXPECT_EQ(Stored("OpenDir"), dir + "/");
    EXPECT_EQ(Stored("OpenFormat"), "");
}

TEST_F(OpenDialog, CancelStoresNothingAndTooLongAPathIsRefusedWhole) {
    // A folder that does not exist serves as a marker: if it is still there afterwards, nothing
    // was stored.
    Store("OpenDir", "/nowhere");
    ModalAnswers cancel(
        {[&](QWidget *window) { QTimer::singleShot(0, qobject_cast<QDialog *>(window), &QDialog::reject); }});
    char name[260] = "";
    EXPECT_EQ(ImExp_SelectFileToRead(nullptr, name), 0);
    EXPECT_EQ(Stored("OpenDir"), "/nowhere");

    // The folders and file name add 252 characters to dir, so the path outgrows the 260 of the
    // buffer once dir has 8. Two folders are used because a single name may not be longer than 255
    // bytes on common file systems.
    const std::string deep = dir + "/" + std::string(120, 'd') + "/" + std::string(120, 'e');
    std::filesystem::create_directories(deep);
    WriteText(deep + "/pic.alpha", "x");
    CapturedReports reports;
    // The earlier ModalAnswers is still alive, but its one step is used up, so it leaves this
    // window alone.
    ModalAnswers answers({[&](QWidget *window) { Choose(AsFileDialog(window), deep + "/pic.alpha"); }});
    EXPECT_EQ(ImExp_SelectFileToRead(nullptr, name), 0);
    // The buffer stays empty instead of receiving a shortened path, which could name another file.
    // The refusal is reported with code 6 and leaves the stored folder alone.
    EXPECT_EQ(std::string(name), "");
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].code, 6);
    EXPECT_EQ(Stored("OpenDir"), "/nowhere");
}

TEST_F(OpenDialog, TheDialogClassPrefersAllFilesWhenTheFormatIsGone) {
    Store("OpenFormat", "gone");
    QString preselected;
    // One step serves each of the two DoModal calls: the first picks a file, the second cancels.
    ModalAnswers answers(
        {[&](QWidget *window) {
             QFileDialog *dialog = AsFileDialog(window);
             preselected = dialog->selectedNameFilter();
             Choose(dialog, dir + "/pic.alpha");
         },
         [&](QWidget *window) { QTimer::singleShot(0, qobject_cast<QDialog *>(window), &QDialog::reject); }});
    CKVFileOpenDlg dialog(1, nullptr, "", 0, nullptr, nullptr);
    ASSERT_EQ(dialog.DoModal(), 1);
    // Unlike ImExp_SelectFileToRead, the class falls back to all files when the stored format is
    // gone. Accepting that entry replaces "gone" with an empty format.
    EXPECT_TRUE(preselected.startsWith("All Graphic Files"));
    EXPECT_EQ(dialog.GetPathName().toStdString(), dir + "/pic.alpha");
    EXPECT_EQ(Stored("OpenDir"), dir);
    EXPECT_EQ(Stored("OpenFormat"), "");
    CKVFileOpenDlg again(1, nullptr, "b.BETA", 0, nullptr, nullptr);
    // DoModal returns 1 for a chosen file and 2 for a cancelled dialog. The folder from the first
    // run is kept.
    EXPECT_EQ(again.DoModal(), 2);
    EXPECT_EQ(Stored("OpenDir"), dir);
}

TEST_F(OpenDialog, InfoDescribesANamedFileAndPostsOkOtherwise) {
    alpha->imageInfo = [](int, ConvImageInfo *info) {
        std::strcpy(info->formatName, "Alpha");
        info->width = 5, info->height = 6;
        return 0;
    };
    std::filesystem::create_directories(dir + "/sub");
    std::string shownDimensions, folderAfterOk, secondWindow;
    QFileDialog *dialog = nullptr;
    QLineEdit *box = nullptr;
    QPushButton *info = nullptr;
    // The steps expect the open dialog, then its own warning, then the description. The pointers
    // to its widgets are kept outside because the later steps go on using the first dialog.
    ModalAnswers answers({
        [&](QWidget *window) {
            dialog = AsFileDialog(window);
            box = dialog->findChild<QLineEdit *>("fileNameEdit");
            info = dialog->findChild<QPushButton *>("15005");
            // An empty name must bring up no window. If it did, that window would take the second
            // step and secondWindow would not be the warning.
            box->setText("");
            info->click();
            // The posted OK of a pattern meets the dialog's own "not found" warning, no description.
            QTimer::singleShot(0, dialog, [&] {
                box->setText("*.alpha");
                info->click();
            });
        },
        [&](QWidget *window) {
            secondWindow = window->metaObject()->className();
            QTimer::singleShot(0, qobject_cast<QDialog *>(window), &QDialog::accept);
            // The warning is accepted at the next turn, and this later timer continues when it has
            // closed. It runs outside the ModalAnswers handler, so the description opened below
            // can still be answered.
            QTimer::singleShot(10, dialog, [&] {
                box->setText("sub");
                info->click();
                // The click just posts an OK, so the loop has to turn before the dialog has
                // entered the folder.
                TurnEventLoop(5);
                folderAfterOk = dialog->directory().absolutePath().toStdString();
                // Goes back to the parent folder, since pic.alpha is looked up in the current one.
                dialog->setDirectory(QString::fromStdString(dir));
                box->setText("pic.alpha");
                // This click blocks until the third step has accepted the description. The
                // rejection that ends the whole call is queued after it.
                info->click();
                QTimer::singleShot(0, dialog, &QDialog::reject);
            });
        },
        [&](QWidget *window) {
            EXPECT_EQ(window->objectName(), "dialog100");
            shownDimensions = window->findChild<QLabel *>("103")->text().toStdString();
            QTimer::singleShot(0, qobject_cast<QDialog *>(window), &QDialog::accept);
        },
    });
    Store("OpenDir", dir);
    char name[260] = "";
    EXPECT_EQ(ImExp_SelectFileToRead(nullptr, name), 0);
    EXPECT_EQ(secondWindow, "QMessageBox");
    EXPECT_EQ(folderAfterOk, dir + "/sub");
    EXPECT_EQ(shownDimensions, "5 X 6");
}

TEST_F(OpenDialog, BrowseFollowsTheDialogAndADoubleClickOpens) {
    // The PNG reader replaces the scripted ones, because thumbnails need pictures that can really
    // be read.
    UseConverters({BinDir() + "/cvpng.so"});
    const std::string pics = dir + "/pics";
    std::filesystem::create_directories(pics);
    SavePicture(pics + "/a.png", 30, 20, Qt::red);
    SavePicture(pics + "/b.png", 30, 20, Qt::green);
    Store("OpenDir", pics);
    int shownAfterSecondBrowse = 0, shownAfterNewFile = 0;
    QString refreshText;
    // The QPointer turns null when the browser is deleted, which is how its end is noticed after
    // the call.
    QPointer<CBrowsePalette> browser;
    ModalAnswers answers({[&](QWidget *window) {
        QFileDialog *dialog = AsFileDialog(window);
        auto *browse = dialog->findChild<QPushButton *>("15006");
        browse->click();
        browser = dialog->findChild<CBrowsePalette *>();
        ASSERT_TRUE(browser);
        refreshText = browse->text();
        TurnEventLoop();
        // The first click created the browser and renamed the button. Further clicks refresh the
        // same browser: this one finds the same two files, and the next one picks up c.png.
        browse->click();
        shownAfterSecondBrowse = static_cast<int>(browser->ShownFiles().size());
        SavePicture(pics + "/c.png", 30, 20, Qt::blue);
        browse->click();
        shownAfterNewFile = static_cast<int>(browser->ShownFiles().size());
        // Gives the browser time to make the thumbnail of c.png, or the saved database would lack
        // the third entry.
        TurnEventLoop();
        // x = 150 falls in the second cell, b.png. The press puts its name into the dialog, and
        // the double click then confirms it.
        const QPoint cell(150, 10);
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonDblClick}) {
            QMouseEvent event(type, cell, browser->viewport()->mapToGlobal(cell), Qt::LeftButton,
                              Qt::LeftButton, Qt::NoModifier);
            QCoreApplication::sendEvent(browser->viewport(), &event);
        }
    }});
    char name[260] = "";
    ASSERT_EQ(ImExp_SelectFileToRead(nullptr, name), 1);
    EXPECT_EQ(refreshText, "&Refresh");
    EXPECT_EQ(shownAfterSecondBrowse, 2);
    EXPECT_EQ(shownAfterNewFile, 3);
    EXPECT_EQ(std::string(name), pics + "/b.png");
    // Closing the dialog closed the browser, which saved its thumbnails.
    EXPECT_FALSE(browser);
    // Reads the database back from disk, so the three entries prove that closing wrote it.
    EXPECT_EQ(ThumbDatabase::LoadFile(ThumbDatabase::DefaultPath()).size(), 3u);
    EXPECT_FALSE(TheRegistry().Setting("Browse", "Left").empty());
}

} // namespace
} // namespace imgxio::test
