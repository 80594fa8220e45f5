// Scanning in the running program over SANE's test backend: the acquire commands are enabled,
// a scan reaches the document, and the TWAIN settings dialog lists the manager's sources.
#include "program_fixture.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogs/twain_opt_dlg.h>

#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

namespace lacewyn::e2e {
namespace {

// SANE_CONFIG_DIR names a folder with only the test backend; SANE reads it once per process, so
// the folder stays for the whole run. Two colour devices, 8 bits a sample unless `depth` says.
class SaneTestDevices {
public:
    explicit SaneTestDevices(const char *depth = "depth 8\n") {
        static QTemporaryDir dir_;
        QFile dll(dir_.filePath(QStringLiteral("dll.conf")));
        EXPECT_TRUE(dll.open(QIODevice::WriteOnly));
        dll.write("test\n");
        QFile conf(dir_.filePath(QStringLiteral("test.conf")));
        EXPECT_TRUE(conf.open(QIODevice::WriteOnly));
        conf.write("number_of_devices 2\nmode Color\ntest-picture \"Color pattern\"\nresolution 50\n"
                   "br_x 80\nbr_y 100\n");
        conf.write(depth);
        qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir_.path()));
    }
};

QWidget *SourceWindow() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("twainSourceDialog") && window->isVisible())
            return window;
    return nullptr;
}

bool WaitUntil(const std::function<bool()> &done) {
    QDeadlineTimer deadline(30000);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

TEST_F(ProgramTest, AScanFromTheScannerCommandBecomesTheDocumentsPicture) {
    SaneTestDevices devices;
    ASSERT_TRUE(StartProgram());
    EXPECT_TRUE(Frame().Commands().State(kPictureFromScanner).enabled);
    EXPECT_TRUE(Frame().Commands().State(kPictureFromCamera).enabled);
    Context().Options().twainScanner = QStringLiteral("Noname frontend-tester #2");
    ASSERT_TRUE(RunCommand(kPictureFromScanner));
    QWidget *source = SourceWindow();
    ASSERT_NE(source, nullptr) << "the source's window is up";
    EXPECT_EQ(source->windowTitle(), QStringLiteral("Noname frontend-tester #2"));
    EXPECT_FALSE(Frame().Commands().State(kPictureFromScanner).enabled) << "grey while the source is enabled";
    source->findChild<QPushButton *>(QStringLiteral("scan"))->click();
    ASSERT_TRUE(WaitUntil([this] { return Document().m_pPicture && !SourceWindow(); }));
    EXPECT_EQ(Document().m_pPicture->GetW(), 157);
    EXPECT_EQ(Document().m_pPicture->GetH(), 196);
    Settle();
    EXPECT_TRUE(Frame().Commands().State(kPictureFromScanner).enabled);
}

// Samples wider than 8 bits come by memory transfer, strip by strip, in the picture message for
// work areas.
TEST_F(ProgramTest, ASixteenBitScanComesInStripsAndBecomesTheDocumentsPicture) {
    SaneTestDevices devices("depth 16\n");
    ASSERT_TRUE(StartProgram());
    Context().Options().twainScanner = QStringLiteral("Noname frontend-tester");
    ASSERT_TRUE(RunCommand(kPictureFromScanner));
    QWidget *source = SourceWindow();
    ASSERT_NE(source, nullptr) << "the source's window is up";
    EXPECT_EQ(source->findChild<QComboBox *>(QStringLiteral("depth"))->currentText(), QStringLiteral("16"));
    source->findChild<QPushButton *>(QStringLiteral("scan"))->click();
    ASSERT_TRUE(WaitUntil([this] { return Document().m_pPicture && !SourceWindow(); }));
    EXPECT_EQ(Document().m_pPicture->GetW(), 157);
    EXPECT_EQ(Document().m_pPicture->GetH(), 196);
    EXPECT_EQ(Document().m_pPicture->GetType(), WA_RGB);
    Settle();
}

TEST_F(ProgramTest, TheTwainSettingsDialogListsTheManagersSources) {
    SaneTestDevices devices;
    ASSERT_TRUE(StartProgram());
    QStringList listed;
    NextModal settings(
        [&listed](QWidget &modal) {
            auto *list = modal.findChild<QComboBox *>();
            for (int i = 0; list && i < list->count(); ++i)
                listed << list->itemText(i);
            static_cast<QDialog &>(modal).reject();
        },
        "lacewyn::CTwainOptDlg");
    ASSERT_TRUE(RunCommand(kTwainSettings));
    EXPECT_EQ(listed, (QStringList{QStringLiteral("Noname frontend-tester"),
                                   QStringLiteral("Noname frontend-tester #2")}));
}

} // namespace
} // namespace lacewyn::e2e
