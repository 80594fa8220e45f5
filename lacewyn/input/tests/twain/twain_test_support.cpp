#include "twain_test_support.h"

#include "lacewyn_test_paths.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>

namespace twain::test {

SaneTestBackend::SaneTestBackend(const QByteArray &testConf) : previous_(qgetenv("SANE_CONFIG_DIR")) {
    QFile dll(dir_.filePath(QStringLiteral("dll.conf")));
    EXPECT_TRUE(dll.open(QIODevice::WriteOnly));
    dll.write("test\n");
    QFile test(dir_.filePath(QStringLiteral("test.conf")));
    EXPECT_TRUE(test.open(QIODevice::WriteOnly));
    test.write(testConf);
    qputenv("SANE_CONFIG_DIR", QFile::encodeName(dir_.path()));
}

SaneTestBackend::~SaneTestBackend() {
    if (previous_.isNull())
        qunsetenv("SANE_CONFIG_DIR");
    else
        qputenv("SANE_CONFIG_DIR", previous_);
}

QByteArray TestConf(const QByteArray &extra, int devices) {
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
}

TwainOwner::~TwainOwner() {
    lacewyn::TwainSetIdentity({}, nullptr, {});
}

bool TwainOwner::event(QEvent *event) {
    return lacewyn::TwainProcessEvent(event, this) ? true : QWidget::event(event);
}

bool WaitUntil(const std::function<bool()> &done, int ms) {
    QDeadlineTimer deadline(ms);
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

QImage DibImage(const QByteArray &dib) {
    if (dib.size() < 40)
        return {};
    uint32_t headerSize = 0, colours = 0;
    uint16_t bits = 0;
    std::memcpy(&headerSize, dib.constData(), 4);
    std::memcpy(&bits, dib.constData() + 14, 2);
    std::memcpy(&colours, dib.constData() + 32, 4);
    if (colours == 0 && bits <= 8)
        colours = 1u << bits;
    const uint32_t offset = 14 + headerSize + colours * 4;
    const uint32_t fileSize = uint32_t(14 + dib.size());
    const uint32_t zero = 0;
    QByteArray file("BM");
    file.append(reinterpret_cast<const char *>(&fileSize), 4);
    file.append(reinterpret_cast<const char *>(&zero), 4);
    file.append(reinterpret_cast<const char *>(&offset), 4);
    file.append(dib);
    return QImage::fromData(file, "BMP");
}

QImage ScanimagePicture() {
    QProcess scan;
    scan.start(QStringLiteral("scanimage"),
               {QStringLiteral("-d"), QStringLiteral("test:0"), QStringLiteral("--format=pnm")});
    if (!scan.waitForFinished(60000) || scan.exitCode() != 0)
        return {};
    return QImage::fromData(scan.readAllStandardOutput(), "PNM");
}

void TwainFixture::SetUp() {
    lacewyn::TwainSetManagerFolder(QStringLiteral(LACEWYN_BIN_DIR));
    owner = std::make_unique<TwainOwner>();
}

void TwainFixture::TearDown() {
    lacewyn::TwainClose();
    CloseSourceBoxes();
    owner.reset();
    lacewyn::TwainSetManagerFolder({});
}

} // namespace twain::test
