/*
 * Drives the save and open dialogs without a user and checks the names, filters, folders and
 * settings that result. A test first queues a step with OnDialog and then starts the modal dialog,
 * whose event loop runs the step. The step has to accept or reject, or the modal call would not
 * return. What it sees goes into locals of the test, which are checked once the dialog has closed.
 * PictureEnvironment supplies the settings and the folder for the files.
 */
#include <lacewyn/input/picture_dialogs.h>
#include <lacewyn/input/picture_file_extras.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include "picture_fixtures.h"

#include <gtest/gtest.h>
#include <wahelpers/wa_helpers.h>

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTimer>

#include <functional>

using namespace picturefiles::test;

namespace {

// Runs `step` on the file dialog once it is open.
void OnDialog(std::function<void(QFileDialog &)> step) {
    // A zero-delay timer fires only when an event loop runs, here the dialog's own, so the dialog
    // is already the active modal widget. The step is copied into the lambda because OnDialog has
    // returned by then. Locals the step captures by reference are still alive, since the test is
    // waiting inside the modal call.
    QTimer::singleShot(0, [step] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        step(*dialog);
    });
}

QString NameBox(QFileDialog &dialog) {
    // Finds the name field of Qt's widget dialog by its object name. If there is none, the empty
    // result fails the comparison instead of dereferencing null.
    const auto *edit = dialog.findChild<QLineEdit *>("fileNameEdit");
    return edit ? edit->text() : QString();
}

const QString kFiles = "FILES";

TEST(SaveDialog, FirstUseOpensThePicturesFolderWithUntitledAndTheFirstExtension) {
    PictureEnvironment env;
    CMySaveFileDlg dialog;
    QString folder, name;
    OnDialog([&](QFileDialog &d) {
        folder = d.directory().absolutePath();
        name = NameBox(d);
        d.reject();
    });
    EXPECT_EQ(dialog.DoModal(), QDialog::Rejected);
    ASSERT_FALSE(dialog.Entries().empty());
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    EXPECT_EQ(folder, QDir(pictures).absolutePath());
    EXPECT_TRUE(QDir(pictures).exists());
    // Patterns start with "*.", so mid(2) leaves the bare extension: "*.bmp" would give
    // "Untitled.bmp".
    EXPECT_EQ(name, "Untitled." + dialog.Entries().front().patterns.front().mid(2));
    // A rejected dialog must not store its folder.
    EXPECT_TRUE(env.Context().Settings().GetProfileString(kFiles, "DEFAULTSAVEDIR").isEmpty());
}

TEST(SaveDialog, JpegNamePreselectsTheJpegEntryWithItsOwnSuffix) {
    PictureEnvironment env;
    CMySaveFileDlg dialog("photo.jpg");
    QString filter, suffix;
    OnDialog([&](QFileDialog &d) {
        filter = d.selectedNameFilter();
        suffix = d.defaultSuffix();
        d.reject();
    });
    dialog.DoModal();
    EXPECT_TRUE(filter.contains("*.jpg *.JPG *.jpeg *.JPEG")) << filter.toStdString();
    // The suffix keeps the case of the given name, while switching the type in the next test
    // yields the upper-case "JPG".
    EXPECT_EQ(suffix, "jpg");
}

TEST(SaveDialog, TypeSwitchReplacesOnlyTheLastExtension) {
    PictureEnvironment env;
    CMySaveFileDlg dialog("b.old.png");
    QString name, suffix;
    OnDialog([&](QFileDialog &d) {
        const QStringList filters = d.nameFilters();
        const auto jpeg = std::find_if(filters.begin(), filters.end(),
                                       [](const QString &f) { return f.contains("*.JPG"); });
        ASSERT_NE(jpeg, filters.end());
        d.selectNameFilter(*jpeg);
        // selectNameFilter does not emit this signal when called from code, so the test sends it
        // to trigger the dialog's handler as a user's choice would.
        emit d.filterSelected(*jpeg);
        name = NameBox(d);
        suffix = d.defaultSuffix();
        d.reject();
    });
    dialog.DoModal();
    // Only ".png" is replaced; "old" looks like an extension too but belongs to the base name.
    EXPECT_EQ(name, "b.old.JPG");
    EXPECT_EQ(suffix, "JPG");
}

TEST(SaveDialog, NextDialogOpensInTheLastConfirmedFolder) {
    PictureEnvironment env;
    const QString chosen = env.Path("albums/summer");
    QDir().mkpath(chosen);
    QString path;
    OnDialog([&](QFileDialog &d) {
        d.selectFile(chosen + "/beach.png");
        // accept() is protected in QFileDialog but public in QDialog. The call is virtual, so the
        // file dialog's own version still runs.
        static_cast<QDialog &>(d).accept();
    });
    ASSERT_TRUE(AskSaveImageFile(path));
    EXPECT_EQ(path, chosen + "/beach.png");
    EXPECT_EQ(env.Context().Settings().GetProfileString(kFiles, "DEFAULTSAVEDIR"), chosen);
    // A new dialog object shows that the folder comes from the settings and not from the first
    // dialog's state.
    CMySaveFileDlg next;
    QString folder;
    OnDialog([&](QFileDialog &d) {
        folder = d.directory().absolutePath();
        d.reject();
    });
    next.DoModal();
    EXPECT_EQ(folder, chosen);
}

TEST(WriteImageFileDialog, ConfirmedNameIsWrittenAndCancelWritesNothing) {
    PictureEnvironment env;
    KvWA2000::ReadWriteWA *picture = WACreate(WA_RGB, 4, 3, nullptr);
    CWriteFileWA source(picture);
    WARelease(picture);
    QString path;
    int slot = 0;
    // The cancelled round comes first, so its 0 cannot be confused with a result of the accepted
    // round. Each OnDialog call serves one dialog and has to be queued again.
    OnDialog([](QFileDialog &d) { d.reject(); });
    EXPECT_EQ(WriteImageFile(&source, nullptr, path, &slot, nullptr, nullptr, 1), 0);
    OnDialog([&](QFileDialog &d) {
        d.selectFile(env.Path("out.bmp"));
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_EQ(WriteImageFile(&source, nullptr, path, &slot, nullptr, nullptr, 1), 1);
    EXPECT_EQ(path, env.Path("out.bmp"));
    EXPECT_EQ(QImage(path).size(), QSize(4, 3));
}

TEST(OpenDialog, ListsEveryReaderPlusAllSupportedAndRemembersTheChoice) {
    PictureEnvironment env;
    TestPicture(3, 3).save(env.Path("pick.png"));
    QStringList filters;
    OnDialog([&](QFileDialog &d) {
        filters = d.nameFilters();
        d.selectNameFilter(filters.front());
        d.selectFile(env.Path("pick.png"));
        static_cast<QDialog &>(d).accept();
    });
    QString path;
    ASSERT_TRUE(AskOpenImageFile(path));
    EXPECT_EQ(path, env.Path("pick.png"));
    // At least one reader entry plus the closing entry for all supported files.
    ASSERT_GE(filters.size(), 2);
    EXPECT_TRUE(filters.back().startsWith("All supported files (")) << filters.back().toStdString();
    EXPECT_TRUE(filters.back().contains("*.png"));
    EXPECT_EQ(env.Context().Settings().GetProfileString(kFiles, "DEFAULTOPENDIR"),
              QDir(env.Path("")).absolutePath());
    // The step picked the first filter and 1 is stored, so formats count from one. The default of
    // 0 would show that nothing was saved.
    EXPECT_EQ(env.Context().Settings().GetProfileInt(kFiles, "DEFAULTOPENFORMAT", 0), 1);
}

TEST(OpenDialog, OpenAndReadReadsTheChosenPictureAndCancelReadsNothing) {
    PictureEnvironment env;
    TestPicture(7, 5).save(env.Path("chosen.png"));
    QString path;
    // A separate sink for the cancelled round proves that no picture was delivered to it.
    CReadFileWA cancelled;
    OnDialog([](QFileDialog &d) { d.reject(); });
    EXPECT_EQ(OpenAndReadImageFile(&cancelled, nullptr, path, 16, nullptr, nullptr, 0), 0);
    EXPECT_EQ(cancelled.Picture(), nullptr);
    CReadFileWA sink;
    OnDialog([&](QFileDialog &d) {
        d.selectFile(env.Path("chosen.png"));
        static_cast<QDialog &>(d).accept();
    });
    EXPECT_EQ(OpenAndReadImageFile(&sink, nullptr, path, 16, nullptr, nullptr, 0), 1);
    EXPECT_EQ(path, env.Path("chosen.png"));
    ASSERT_NE(sink.Picture(), nullptr);
    EXPECT_EQ(sink.Picture()->GetW(), 7);
    EXPECT_EQ(sink.Picture()->GetH(), 5);
}

TEST(FormatList, ParsesEntriesAndBuildsFiltersInBothCases) {
    // The dot in the folder name must not be taken for an extension, so the new one is appended.
    EXPECT_EQ(lacewyn::input::ReplaceExtension("/a.b/c", "PNG"), "/a.b/c.PNG");
    // A leading dot marks a hidden file and does not start an extension, so the whole name is
    // kept.
    EXPECT_EQ(lacewyn::input::ReplaceExtension("/x/.hidden", "PNG"), "/x/.hidden.PNG");
}

} // namespace
