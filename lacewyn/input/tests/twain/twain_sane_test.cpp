// The module over the real source manager and SANE's test backend.
#include "twain_test_support.h"

#include <QApplication>
#include <QComboBox>

#include <wahelpers/wa_helpers.h>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <filesystem>

namespace twain::test {
namespace {

using lacewyn::TwainAcquire;
using lacewyn::TwainAcquireFrom;
using lacewyn::TwainIsSourceEnabled;

// Scans through the real source manager with SANE's test backend and compares the results with
// what scanimage reads from the same device. A SaneTestBackend sets the device's configuration and
// has to exist before the source is acquired. The tests then press buttons in the source's window
// and wait for the module to react. Pictures reach the owner as DIBs, or as work areas when
// samples are wider than 8 bits.
class TwainSane : public TwainFixture {
protected:
#if defined(__SANITIZE_ADDRESS__)
    // The manager plug-in loads and unloads SANE and its test backend; the leak checker can only
    // name (and so suppress) the backend's lifetime allocations while it stays mapped.
    static void SetUpTestSuite() {
        // RTLD_NODELETE keeps the library mapped whatever is closed later, so the handle need not
        // be kept.
        void *sane = dlopen("libsane.so.1", RTLD_NOW | RTLD_NODELETE);
        Dl_info info{};
        // The path libsane was really loaded from shows where its backends are: a "sane" folder
        // next to it. If the library or the symbol is missing, nothing more is loaded.
        if (sane && dladdr(dlsym(sane, "sane_init"), &info) && info.dli_fname) {
            const auto backend =
                std::filesystem::path(info.dli_fname).parent_path() / "sane" / "libsane-test.so.1";
            dlopen(backend.c_str(), RTLD_NOW | RTLD_NODELETE);
        }
    }
#endif
    // Acquires from the default source, presses Scan and waits until the source has closed.
    void ScanOnce() {
        // A failed ASSERT leaves only this helper, not the calling test, which goes on with
        // whatever pictures it has. Any boxes shown are printed to explain the failure.
        ASSERT_EQ(TwainAcquire(owner.get(), 1, 1), 1) << Shown();
        ASSERT_TRUE(TwainIsSourceEnabled());
        Press("scan");
        ASSERT_TRUE(WaitUntil([] { return !TwainIsSourceEnabled(); }));
    }
    std::string Shown() {
        std::string all;
        for (const auto &message : environment.Context().ShownMessages())
            all += message.text.toStdString() + "\n";
        return all;
    }
    QImage Picture() const {
        // Anything but exactly one picture gives a null image, so tests that scan repeatedly clear
        // the list first. The common format lets images of different depths be compared.
        return owner->pictures.size() == 1
                   ? DibImage(owner->pictures[0]).convertToFormat(QImage::Format_RGB888)
                   : QImage();
    }
};

TEST_F(TwainSane, ListsEveryDeviceWithNumberedDuplicates) {
    // Two devices with the same name: the first keeps it plain, the second gets " #2" so that it
    // can still be chosen by name.
    SaneTestBackend sane(TestConf({}, 2));
    char name[34];
    std::vector<std::string> names;
    for (int found = lacewyn::TwainGetFirstSource(name); found; found = lacewyn::TwainGetNextSource(name))
        names.emplace_back(name);
    EXPECT_EQ(names, (std::vector<std::string>{"Noname frontend-tester", "Noname frontend-tester #2"}));
    char fallback[33];
    ASSERT_EQ(lacewyn::TwainGetDefaultSource(fallback), 1);
    EXPECT_STREQ(fallback, "Noname frontend-tester");
    EXPECT_EQ(environment.Context().ShownMessages().size(), 0u);
}

TEST_F(TwainSane, ScansEqualScanimagePixelForPixel) {
    struct Case {
        const char *name;
        QByteArray conf;
    };
    const Case cases[] = {
        {"colour 8", "mode Color\ndepth 8\n"},
        {"grey 8", "mode Gray\ndepth 8\n"},
        {"three-pass", "mode Color\nthree-pass true\n"},
        {"hand scanner", "mode Color\nhand-scanner true\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each case and kept until its end, so the scan and the scanimage reference
        // both see the same settings.
        SaneTestBackend sane(TestConf(c.conf));
        owner->pictures.clear();
        ScanOnce();
        const QImage scanned = Picture();
        const QImage reference = ScanimagePicture();
        // Two null images compare equal, so without this check a missing reference could hide a
        // failed scan.
        ASSERT_FALSE(reference.isNull());
        EXPECT_EQ(scanned.size(), reference.size());
        EXPECT_TRUE(scanned == reference);
    }
}

TEST_F(TwainSane, ThreePassEqualsSinglePass) {
    SaneTestBackend single(TestConf("mode Color\n"));
    ScanOnce();
    const QImage expected = Picture();
    ASSERT_FALSE(expected.isNull());
    // The passes arrive in blue, green, red order and must still end up in their own channels.
    SaneTestBackend other(TestConf("mode Color\nthree-pass true\nthree-pass-order BGR\n"));
    // Without this the list would hold two pictures and Picture() would return a null image.
    owner->pictures.clear();
    ScanOnce();
    EXPECT_TRUE(Picture() == expected);
}

TEST_F(TwainSane, OneBitGreyKeepsWhiteWhite) {
    SaneTestBackend sane(
        "number_of_devices 1\ntest-picture \"Solid white\"\nmode Gray\ndepth 1\nresolution 50\n"
        "br_x 20\nbr_y 10\n");
    ScanOnce();
    ASSERT_EQ(owner->pictures.size(), 1u);
    const QByteArray &dib = owner->pictures[0];
    // Byte 14 is the low byte of the bit count in the DIB header, after the size, width and height
    // (4 bytes each) and the planes (2 bytes).
    EXPECT_EQ(uint8_t(dib[14]), 1); // a 1-bit picture
    const QImage picture = DibImage(dib);
    ASSERT_FALSE(picture.isNull());
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            ASSERT_EQ(picture.pixel(x, y), qRgb(255, 255, 255)) << x << "," << y;
}

// Samples wider than 8 bits come by memory transfer as a 48-bit work area, every bit kept.
TEST_F(TwainSane, SixteenBitColourArrivesWholeByMemoryTransfer) {
    SaneTestBackend sane(TestConf("mode Color\ndepth 16\n"));
    ScanOnce();
    EXPECT_TRUE(owner->pictures.empty());
    ASSERT_EQ(owner->workAreas.size(), 1u);
    auto [picture, type] = owner->workAreas[0];
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(type, 16);
    const std::vector<uint16_t> reference = ScanimageSamples16();
    WAINFO info{};
    WAGetInfo(picture, &info);
    EXPECT_EQ(info.type, WA_48RGB);
    // The loop below indexes the reference by picture size, so the sample count has to match
    // before any sample is read.
    ASSERT_EQ(reference.size(), size_t(info.width) * info.height * 3);
    WAPIX *pix = WAPixCreate(picture, 0);
    size_t differences = 0;
    for (int y = 0; y < info.height; ++y) {
        const auto *row = reinterpret_cast<const uint16_t *>(WAPixRowAddress(info.height - 1 - y, pix));
        for (int x = 0; x < info.width; ++x)
            for (int k = 0; k < 3; ++k)
                differences += row[x * 3 + 2 - k] != reference[(size_t(y) * info.width + x) * 3 + k];
    }
    WAPixDelete(pix);
    EXPECT_EQ(differences, 0u);
}

TEST_F(TwainSane, AJammedDeviceShowsOneBoxAndTheSourceStaysForARetry) {
    SaneTestBackend sane(TestConf("mode Color\nread-status-code SANE_STATUS_JAMMED\n"));
    ASSERT_EQ(TwainAcquire(owner.get(), 1, 1), 1);
    Press("scan");
    ASSERT_TRUE(WaitUntil([] { return SourceBoxes() == 1; }));
    // Gives a second box the chance to appear before the count is checked again.
    QApplication::processEvents();
    EXPECT_EQ(SourceBoxes(), 1);
    EXPECT_TRUE(owner->pictures.empty());
    EXPECT_TRUE(TwainIsSourceEnabled());
    EXPECT_EQ(environment.Context().ShownMessages().size(), 0u); // the source's box alone
    EXPECT_EQ(lacewyn::TwainClose(), 0);
    EXPECT_FALSE(TwainIsSourceEnabled());
}

TEST_F(TwainSane, CancelMidScanLeavesNoPicture) {
    // The delay slows reading down, so the scan is still running when Cancel is pressed.
    SaneTestBackend sane(TestConf("mode Color\nread-delay true\nread-delay-duration 200000\n"));
    ASSERT_EQ(TwainAcquire(owner.get(), 1, 1), 1);
    Press("scan");
    Press("cancel");
    // The condition is never true, so this simply lets events run until the time limit, long
    // enough for a late picture to show up.
    WaitUntil([] { return false; }, 300);
    EXPECT_TRUE(owner->pictures.empty());
    EXPECT_TRUE(TwainIsSourceEnabled()); // the window stays for another scan
    // With no scan running, the same button closes the source.
    Press("cancel");
    ASSERT_TRUE(WaitUntil([] { return !TwainIsSourceEnabled(); }));
    EXPECT_TRUE(owner->pictures.empty());
}

TEST_F(TwainSane, TheWindowShowsTheDevicesCurrentSettings) {
    SaneTestBackend sane(TestConf("mode Color\ndepth 16\n"));
    TwainAcquireFrom(owner.get(), 1, 1, "Noname frontend-tester");
    QWidget *window = SourceWindow();
    ASSERT_NE(window, nullptr);
    // The boxes are found by object name, so these names have to match the ones the source's
    // window gives them.
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("mode"))->currentText(), QStringLiteral("Color"));
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("depth"))->currentText(), QStringLiteral("16"));
    EXPECT_EQ(window->findChild<QComboBox *>(QStringLiteral("resolution"))->currentText(),
              QStringLiteral("50"));
}

TEST_F(TwainSane, AnUnknownSourceNameOpensNothing) {
    SaneTestBackend sane(TestConf({}));
    TwainAcquireFrom(owner.get(), 1, 1, "No Such Scanner");
    EXPECT_FALSE(TwainIsSourceEnabled());
    const auto &shown = environment.Context().ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("TWAIN Error"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Sorry, no TWAIN Source found")));
}

TEST_F(TwainSane, WithoutTheManagerTheBoxNamesItAndNothingStaysLoaded) {
    // A folder without a manager library, so the load has nothing to find.
    QTemporaryDir empty;
    lacewyn::TwainSetManagerFolder(empty.path());
    EXPECT_EQ(lacewyn::TwainLoadManager(), 0);
    const auto &shown = environment.Context().ShownMessages();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("TWAIN Error"));
    EXPECT_TRUE(shown[0].text.startsWith(QStringLiteral("Sorry, could not find the TWAIN Source Manager")));
    char name[34];
    // Without a manager the list is empty from the start. This comes after the box count, so a box
    // shown by this call would not be counted.
    EXPECT_EQ(lacewyn::TwainGetFirstSource(name), 0);
}

} // namespace
} // namespace twain::test
