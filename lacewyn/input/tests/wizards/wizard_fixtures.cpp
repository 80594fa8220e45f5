/*
 * Builds the surroundings the wizard tests run in: an application with its strings and a small
 * floss brand on disk, fake settings pages, and pictures with known pixels. The fake host makes
 * each page on request, keeps a plain pointer to it for the test and hands ownership to the
 * caller. Tests then plant values in the page, and the wizard picks them up through the normal
 * page interface. The picture helpers share one row order, bottom row first, so their results can
 * be compared directly.
 */
#include "wizard_fixtures.h"

#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>
#include <platform/testing/test_application.h>

#include <QApplication>

#include <array>

namespace lacewyn::wizard_test {

namespace {

// The include expands once per entry of the string list through LW_STRING, so the table follows
// that list; string 202 is added by hand.
std::vector<TestString> LayerStrings() {
    return {
#define LW_STRING(id, text) {id, QStringLiteral(text)},
#include "../../strings.inc"
#undef LW_STRING
        {202, QStringLiteral("All supported files")},
    };
}

CTmHelpDlg *EmbeddedDialog(QWidget &frame, const QString &caption) {
    auto *dialog = new CTmHelpDlg(frame.parentWidget());
    // A dialog is a window of its own by default; Qt::Widget turns it into a plain child. Its
    // parent is the frame's parent, so page and frame share one coordinate system, and that parent
    // deletes it.
    dialog->setParent(frame.parentWidget(), Qt::Widget);
    dialog->setWindowTitle(caption);
    return dialog;
}

} // namespace

WizardEnvironment::WizardEnvironment() {
    // The order matters: the application comes first, then the context, then the scope that refers
    // to it. The brand file comes last because its folder is taken from the context.
    platform::testing::EnsureApplication<QApplication>("wizards_tests");
    context_ = std::make_unique<TestAppContext>(kStandardLook, LayerStrings());
    scope_ = std::make_unique<ScopedApp>(*context_);
    // A small brand with the fixture's colours and their neighbours, for the chart conversions.
    FlossArray flosses;
    int number = 1;
    // Braced initialisers are evaluated left to right, so the name is formed before number++ takes
    // effect: the first colour becomes F1 with number 1, the last F10 with number 10.
    for (const auto &[red, green, blue] : std::initializer_list<std::array<uint8_t, 3>>{{200, 0, 0},
                                                                                        {0, 160, 0},
                                                                                        {0, 0, 180},
                                                                                        {250, 250, 250},
                                                                                        {255, 80, 80},
                                                                                        {80, 255, 80},
                                                                                        {80, 80, 255},
                                                                                        {255, 255, 255},
                                                                                        {0, 0, 0},
                                                                                        {128, 128, 128}})
        flosses.push_back(CFlossColor{
            QStringLiteral("Test"), {}, QStringLiteral("F%1").arg(number), number++, -1, red, green, blue});
    CFlossBrand(flosses, QStringLiteral("Test"))
        .Write(context_->Folders().brand + QStringLiteral("Test.dat"));
}

// Members go in reverse order: the scope before the context it refers to, and the temporary folder
// last.
WizardEnvironment::~WizardEnvironment() = default;

KvWA2000::Ptr<KvWA2000::WA> FakePictureInput::ReadImageFile(const QString &path, int typeMask) {
    CReadFileWA sink;
    // The leading :: is needed, since the member function of the same name would otherwise hide
    // the free one. A failed read gives an empty pointer.
    if (!::ReadImageFile(&sink, nullptr, path, typeMask, nullptr, nullptr, 0))
        return {};
    const KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture = sink.TakePicture();
    // A picture of another type makes the cast null, so the caller gets an empty pointer here too.
    return WAPtr(dynamic_cast<KvWA2000::WA *>(picture.get()));
}

FakeSizePage::FakeSizePage(QWidget &frame) : dialog_(EmbeddedDialog(frame, QStringLiteral("Canvas Size"))) {}

std::optional<SizePageValues> FakeSizePage::Read() {
    SizePageValues read = typed.value_or(loaded);
    // Refuses a size whose margins leave one unit or less. With left 5, a horz of 11 leaves 1 and
    // is refused, while 12 leaves 2 and passes.
    if (read.horz - 2 * read.left <= 1 || read.vert - 2 * read.top <= 1)
        return std::nullopt;
    // The margins are symmetric: right and bottom are overwritten, whatever was typed for them.
    read.right = read.left;
    read.bottom = read.top;
    return read;
}

FakeCanvasPage::FakeCanvasPage(QWidget &frame) : dialog_(EmbeddedDialog(frame, QStringLiteral("Canvas"))) {}

std::unique_ptr<StitchSizePage> FakeHost::MakeStitchSizePage(QWidget &frame) {
    auto page = std::make_unique<FakeSizePage>(frame);
    // The pointer is valid only while the caller keeps the page, and the next page made replaces
    // it.
    sizePage = page.get();
    return page;
}

std::unique_ptr<CanvasPage> FakeHost::MakeCanvasPage(QWidget &frame) {
    auto page = std::make_unique<FakeCanvasPage>(frame);
    canvasPage = page.get();
    return page;
}

FakeKindPage::FakeKindPage(QWidget &frame)
    : dialog_(EmbeddedDialog(frame, QStringLiteral("Default Stitch"))) {}

std::unique_ptr<StitchKindPage> FakeHost::MakeStitchKindPage(QWidget &frame) {
    auto page = std::make_unique<FakeKindPage>(frame);
    kindPage = page.get();
    return page;
}

WAPtr PictureOf(const QImage &image) {
    WAPtr picture(new KvWA2000::WA(WA_RGB, image.width(), image.height(), nullptr, false));
    auto access = picture->GetAccess();
    for (int row = 0; row < image.height(); ++row) {
        uint8_t *bytes = access->GetWriteRow(row);
        // Flips the image: at height 30, row 0 takes y 29 and row 29 takes y 0. Each pixel is
        // stored blue, green, red.
        const int y = image.height() - 1 - row;
        for (int x = 0; x < image.width(); ++x) {
            const QRgb pixel = image.pixel(x, y);
            bytes[3 * x] = static_cast<uint8_t>(qBlue(pixel));
            bytes[3 * x + 1] = static_cast<uint8_t>(qGreen(pixel));
            bytes[3 * x + 2] = static_cast<uint8_t>(qRed(pixel));
        }
    }
    return picture;
}

QImage QuadrantImage(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer halves put the odd column on the right: width 5 gives 2 left and 3 right. At
            // 40 by 30 the right half starts at x 20 and the bottom at y 15.
            const bool right = x >= width / 2;
            const bool bottom = y >= height / 2;
            image.setPixel(x, y,
                           !bottom ? (right ? qRgb(0, 160, 0) : qRgb(200, 0, 0))
                                   : (right ? qRgb(250, 250, 250) : qRgb(0, 0, 180)));
        }
    return image;
}

std::vector<uint8_t> Bytes(const KvWA2000::WA &picture) {
    std::vector<uint8_t> bytes;
    auto access = const_cast<KvWA2000::WA &>(picture).GetAccess();
    // Counts pixel bytes only, so padding at the end of a row stays out of comparisons; 40 pixels
    // at 24 bits give 120 bytes.
    const int rowBytes = picture.GetW() * picture.GetBPP() / 8;
    for (int row = 0; row < picture.GetH(); ++row) {
        const uint8_t *data = access->GetWriteRow(row);
        bytes.insert(bytes.end(), data, data + rowBytes);
    }
    return bytes;
}

} // namespace lacewyn::wizard_test
