/*
 * Sets up the module and SANE for a scan in a test and fetches a reference picture to compare
 * with. A SaneTestBackend writes the configuration first; TwainFixture then installs a TwainOwner,
 * whose constructor registers two callbacks that fill its lists while its event() offers events to
 * the module. Tests wait with WaitUntil, which keeps the event loop turning, and reach the
 * source's windows by object name. scanimage runs as a child process that inherits
 * SANE_CONFIG_DIR, so its picture comes from the same test.conf.
 */
#include "twain_test_support.h"

#include "../../tools/dib_image.h"
#include "lacewyn_test_paths.h"

#include <wahelpers/wa_helpers.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace twain::test {

SaneTestBackend::SaneTestBackend(const QByteArray &testConf) {
    // Made at the first construction and removed at process exit, so the path in the environment
    // stays valid after this object is gone.
    static QTemporaryDir dir;
    QFile dll(dir.filePath(QStringLiteral("dll.conf")));
    EXPECT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    QFile test(dir.filePath(QStringLiteral("test.conf")));
    EXPECT_TRUE(test.open(QIODevice::WriteOnly | QIODevice::Truncate));
    test.write(testConf);
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir.path()));
}

QByteArray TestConf(const QByteArray &extra, int devices) {
    // The extra text comes last and directly after a line break, so it must consist of whole
    // settings lines.
    return "number_of_devices " + QByteArray::number(devices) +
           "\ntest-picture \"Color pattern\"\nresolution 50\nbr_x 40\nbr_y 30\n" + extra;
}

TwainOwner::TwainOwner() {
    lacewyn::TwainSetIdentity(TW_IDENTITY{.Id = 0,
                                          .Version = {1, 0, TWLG_USA, TWCY_USA, "tests"},
                                          .ProtocolMajor = 1,
                                          .ProtocolMinor = 5,
                                          .SupportedGroups = DG_CONTROL | DG_IMAGE,
                                          .Manufacturer = "Korvane Imaging",
                                          .ProductFamily = "Vellix",
                                          .ProductName = "tests"},
                              this,
                              [this](QObject *, QByteArray dib) { pictures.push_back(std::move(dib)); });
    lacewyn::TwainSetWorkAreaDelivery([this](QObject *, KvWA2000::ReadWriteWA *picture, int type) {
        workAreas.emplace_back(picture, type);
    });
}

TwainOwner::~TwainOwner() {
    // Both callbacks capture this, so they are unregistered before the references are released and
    // the lists destroyed; no later delivery can reach a dead object.
    lacewyn::TwainSetIdentity({}, nullptr, {});
    lacewyn::TwainSetWorkAreaDelivery({});
    for (auto [picture, type] : workAreas)
        if (picture)
            WARelease(picture);
}

bool TwainOwner::event(QEvent *event) {
    return lacewyn::TwainProcessEvent(event, this) ? true : QWidget::event(event);
}

bool WaitUntil(const std::function<bool()> &done, int ms) {
    QDeadlineTimer deadline(ms);
    // The condition is asked before the deadline in each round, so it still counts when the last
    // batch of events made it true, and with ms = 0 it is asked once.
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

QWidget *SourceWindow() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("twainSourceDialog") && window->isVisible())
            return window;
    return nullptr;
}

void Press(const char *button) {
    QWidget *window = SourceWindow();
    // An assertion in a helper leaves only the helper: the calling test goes on with the failure
    // recorded.
    ASSERT_NE(window, nullptr);
    auto *push = window->findChild<QPushButton *>(QString::fromLatin1(button));
    ASSERT_NE(push, nullptr);
    push->click();
}

int SourceBoxes() {
    int count = 0;
    for (QWidget *window : QApplication::topLevelWidgets())
        count += window->objectName() == QStringLiteral("twainSourceMessage") && window->isVisible();
    return count;
}

void CloseSourceBoxes() {
    for (QWidget *window : QApplication::topLevelWidgets())
        if (window->objectName() == QStringLiteral("twainSourceMessage"))
            window->close();
    QApplication::processEvents();
}

namespace {

// Blocks for up to 60 seconds. A failed start, a timeout or a non-zero exit code gives an empty
// array, which becomes a null image in ScanimagePicture and an empty vector in ScanimageSamples16.
QByteArray RunScanimage() {
    QProcess scan;
    scan.start(QStringLiteral("scanimage"),
               {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=pnm")});
    if (!scan.waitForFinished(60000) || scan.exitCode() != 0)
        return {};
    return scan.readAllStandardOutput();
}

} // namespace

QImage ScanimagePicture() {
    return QImage::fromData(RunScanimage(), "PNM").convertToFormat(QImage::Format_RGB888);
}

std::vector<uint16_t> ScanimageSamples16() {
    const QByteArray pnm = RunScanimage();
    // "P6", width, height and 65535 before a line break, then big-endian samples.
    QList<QByteArray> fields;
    qsizetype at = 0;
    // Fields may share a line: "P6", a # comment, "4 2" and "65535" on four lines give P6, 4, 2,
    // 65535 and leave at on the first sample byte.
    while (fields.size() < 4 && at < pnm.size()) {
        const qsizetype end = pnm.indexOf('\n', at);
        if (end < 0)
            return {};
        const QByteArray line = pnm.mid(at, end - at);
        at = end + 1;
        if (!line.startsWith('#'))
            fields += line.simplified().split(' ');
    }
    if (fields.size() != 4 || fields[0] != "P6" || fields[3] != "65535")
        return {};
    // Three samples per pixel at two bytes each: a 4 x 2 picture needs 24 samples and 48 bytes.
    const size_t count = size_t(fields[1].toInt()) * size_t(fields[2].toInt()) * 3;
    if (size_t(pnm.size() - at) < count * 2)
        return {};
    std::vector<uint16_t> samples(count);
    // The bytes 0x12 0x34 become 0x1234. The uint8_t casts keep bytes from 0x80 up from being
    // sign-extended into the upper half.
    for (size_t i = 0; i < count; ++i)
        samples[i] =
            uint16_t(uint8_t(pnm[at + qsizetype(i) * 2]) << 8 | uint8_t(pnm[at + qsizetype(i) * 2 + 1]));
    return samples;
}

void TwainFixture::SetUp() {
    lacewyn::TwainSetManagerFolder(QStringLiteral(LACEWYN_BIN_DIR));
    owner = std::make_unique<TwainOwner>();
}

// The module closes while the owner and its callbacks still exist; the owner goes after that.
void TwainFixture::TearDown() {
    lacewyn::TwainClose();
    CloseSourceBoxes();
    owner.reset();
    lacewyn::TwainSetManagerFolder({});
}

} // namespace twain::test
