#pragma once
// The TWAIN tests' fixtures: SANE's test backend configured in a folder of the test's own, a
// window that offers its events to the module, and the pictures it receives.
#include <lacewyn/input/twain_acquisition.h>

#include "../../tools/dib_image.h"
#include "picture_fixtures.h"

#include <QImage>
#include <QTemporaryDir>
#include <QWidget>

#include <functional>

namespace twain::test {

// SANE_CONFIG_DIR names a folder with only the test backend, set up with testConf. SANE reads
// the variable once per process, so every test shares the folder and writes its own test.conf
// before the manager opens.
class SaneTestBackend {
public:
    explicit SaneTestBackend(const QByteArray &testConf);
};

// The test backend's settings for a small picture at a resolution that gives whole pixels.
QByteArray TestConf(const QByteArray &extra, int devices = 1);

// The owner window: the module sees every event first; pictures are kept.
class TwainOwner : public QWidget {
public:
    TwainOwner();
    ~TwainOwner() override;
    bool event(QEvent *event) override;

    std::vector<QByteArray> pictures;
    // Memory transfers' work areas (references owned here) with their type codes.
    std::vector<std::pair<KvWA2000::ReadWriteWA *, int>> workAreas;
};

// Runs the event loop until done() holds, for at most ms milliseconds.
bool WaitUntil(const std::function<bool()> &done, int ms = 20000);
// The source's window and its buttons.
QWidget *SourceWindow();
void Press(const char *button);
// The boxes the source itself shows.
int SourceBoxes();
void CloseSourceBoxes();

using lacewyn::twaintool::DibImage;
// scanimage's picture of device test:0 with the same configuration.
QImage ScanimagePicture();
// scanimage's 16-bit samples, R G B per pixel, top row first.
std::vector<uint16_t> ScanimageSamples16();

// The module's state is process-wide: each test starts and ends with everything closed.
class TwainFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    picturefiles::test::PictureEnvironment environment;
    std::unique_ptr<TwainOwner> owner;
};

} // namespace twain::test
