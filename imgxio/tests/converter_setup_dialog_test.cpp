/*
 * Drives the converter setup dialog and the save dialog against scripted converter modules. The
 * fixture builds a registry with one converter, opens the setup dialog on it without running it,
 * and reads its widgets by object name. Tests call Install and Remove directly and compare the
 * list, the collected warnings and the written CONVERT.INI. Where a library call runs a modal
 * dialog itself, a zero timer is queued beforehand, and it acts from inside that dialog's event
 * loop.
 */
#include "support/test_support.h"

#include "../src/converter_setup_dialog.h"
#include "../src/registry.h"

#include <platform/testing/test_application.h>

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace imgxio::test {
namespace {

// Widgets need a QApplication, so this must run before the first dialog is made; tests outside the
// fixture call it themselves.
QApplication &App() {
    platform::testing::EnsureApplication<QApplication>("imgxio_tests");
    return *qApp;
}

class SetupDialog : public ::testing::Test {
protected:
    void SetUp() override {
        App();
        // The capabilities are set before the registry is filled and the dialog reads them; they
        // make this module an import filter, while beta shows as import and export.
        a->info.capabilities = kConvReader | kConvAbout;
        dir = UseConverters({a.Path()});
        dialog = std::make_unique<ConverterSetupDialog>(TheRegistry(), nullptr);
        // Warnings are collected instead of shown, since a message box would wait for a click that
        // never comes.
        dialog->warn = [this](QWidget *, const QString &text) { warnings << text; };
        list = dialog->findChild<QListWidget *>("110");
    }
    QString Field(const char *id) { return dialog->findChild<QLabel *>(id)->text(); }
    bool Enabled(const char *id) { return dialog->findChild<QPushButton *>(id)->isEnabled(); }

    ScriptedModule a{"scripted_alpha"}, b{"scripted_beta"}, old{"scripted_old"};
    std::string dir;
    std::unique_ptr<ConverterSetupDialog> dialog;
    QListWidget *list = nullptr;
    QStringList warnings;
};

TEST_F(SetupDialog, ListsConvertersAndAnEmptyLine) {
    // One converter gives two rows: the last one is an empty line, which lets a converter be added
    // at the end.
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(0)->text(), "alpha");
    EXPECT_EQ(Field("104"), "Import filter");
    EXPECT_EQ(Field("115"), QString::fromStdString(a.Path()));
    EXPECT_TRUE(Enabled("112"));
    EXPECT_FALSE(Enabled("113"));
    EXPECT_TRUE(Enabled("114"));
    list->setCurrentRow(1);
    EXPECT_EQ(Field("104"), "");
    EXPECT_FALSE(Enabled("112"));
}

TEST_F(SetupDialog, InstallsAtTheSelectedLineAndSaves) {
    // Stands in for the file picker, so Install gets its path without user input.
    dialog->chooseLibrary = [this](QWidget *) { return QString::fromStdString(b.Path()); };
    list->setCurrentRow(0);
    dialog->Install();
    ASSERT_EQ(list->count(), 3);
    // The new converter takes the selected line, moves alpha down to 1 and becomes the line whose
    // details are shown.
    EXPECT_EQ(list->item(0)->text(), "beta");
    EXPECT_EQ(Field("104"), "Import/Export filter");
    EXPECT_EQ(ReadText(dir + "/user/CONVERT.INI"), "[Converters]\n0=" + b.Path() + "\n1=" + a.Path() + "\n");
    // The same library a second time must only warn; the exact list also proves that the first
    // install warned of nothing.
    dialog->Install();
    EXPECT_EQ(warnings, QStringList{"Converter already installed"});
    dialog->chooseLibrary = [this](QWidget *) { return QString::fromStdString(old.Path()); };
    dialog->Install();
    EXPECT_EQ(warnings.last(), "Unable to install " + QString::fromStdString(old.Path()));
    list->setCurrentRow(0);
    dialog->Remove();
    EXPECT_EQ(list->count(), 2);
    EXPECT_EQ(ReadText(dir + "/user/CONVERT.INI"), "[Converters]\n0=" + a.Path() + "\n");
}

TEST_F(SetupDialog, ASecondOpenIsRefusedWithCode10) {
    CapturedReports reports;
    int inner = -1;
    // The timer fires once the outer call below runs its event loop. The inner call then finds a
    // dialog open and returns 0, and closing that dialog lets the outer call return 1. Starting
    // inner at -1 shows whether the timer ran at all.
    QTimer::singleShot(0, [&] {
        inner = ImExp_ConfigureConverters(nullptr);
        if (QWidget *open = QApplication::activeModalWidget())
            open->close();
    });
    EXPECT_EQ(ImExp_ConfigureConverters(nullptr), 1);
    EXPECT_EQ(inner, 0);
    ASSERT_EQ(reports.entries.size(), 1u);
    EXPECT_EQ(reports.entries[0].text, "Converter in use by other program");
}

TEST(SaveDialog, AppendsTheSelectedWritersLastExtensionAndRemembersTheFolder) {
    App();
    ScriptedModule a("scripted_alpha"), b("scripted_beta");
    // The mask lists two extensions so that the test can tell which is appended: JPEG, the last
    // one.
    std::snprintf(b->info.extensionMask, sizeof b->info.extensionMask, "*.JPG;*.JPEG");
    b->info.writerFormats = 0x200;
    std::string dir = UseConverters({a.Path(), b.Path()});
    const std::string folder = MakeTempDir();
    struct Case {
        const char *typed;
        // A name without a dot gets the extension, while "dotted." already ends in one and stays
        // as typed.
        std::string expected;
    } cases[] = {{"picture", folder + "/picture.JPEG"}, {"dotted.", folder + "/dotted."}};
    for (const Case &c : cases) {
        // Queued before the call because ImExp_SelectFileToWrite blocks until its dialog closes.
        QTimer::singleShot(0, [&] {
            auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            // Filter 1 belongs to beta, the second converter, so its mask supplies the extension.
            dialog->selectNameFilter(dialog->nameFilters().at(1));
            dialog->selectFile(QString::fromStdString(folder + "/" + c.typed));
            // QFileDialog::accept is protected, so it is called by name through the meta-object.
            QMetaObject::invokeMethod(dialog, "accept");
        });
        char path[260] = "";
        ASSERT_EQ(ImExp_SelectFileToWrite(nullptr, kImExp24Bit, path), 1);
        EXPECT_EQ(std::string(path), c.expected);
    }
    EXPECT_NE(ReadText(dir + "/user/CONVERT.INI").find("SaveDir=" + folder), std::string::npos);
}

} // namespace
} // namespace imgxio::test
