/*
 * Builds the surroundings that the kit's test suites run in and the pictures they compare against.
 * Each test constructs its context, installs it, then refills the command bitmap table, which is
 * shared by the process.
 */
#include "kit_test_support.h"

#include "testing/fusion_application.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/skin.h>

#include <QApplication>
#include <QPainter>

namespace lacewyn::test {
namespace {

// Runs during static initialisation, ahead of the tests; GoogleTest takes ownership of the
// environment, so nothing here deletes it.
[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_dialogkit_tests"));

} // namespace

std::vector<TestString> KitContext::Strings() {
    // The part before the newline is what the status bar shows as its prompt.
    return {{57345, "Press F1 for help"},
            {kSelectColor, "Current color for painting\nCurrent color for painting"},
            {kStepPicture, "Load or adjust the picture\nPicture"}};
}

const BarMenu &TestBarMenu() {
    // Row order matters: tests ask for rows by zero-based index, so 1 gives the five steps and 3
    // the three picture commands.
    static const BarMenu menu{{
        {{kTaskBar, "Task bar"}, {kStepBar, "Tool bar"}},
        {{kStepStart, "Start"},
         {kStepPicture, "Picture"},
         {kStepSettings, "Settings"},
         {kStepStitch, "Stitch"},
         {kStepFinish, "Finish"}},
        {{kNewProject, "New"}, {kOpenProject, "Open"}},
        {{kPictureFromDisk, "Load Picture"}, {kPastePicture, "Paste"}, {kPictureFromScanner, "Use Scanner"}},
        {{kFlossColors, "Colors"}, {kCanvasSettings, "Canvas"}, {kChartSize, "Size"}},
        {{kDrawPopup, "Draw"}, {kFillPopup, "Fill"}},
        {{kSavePictureAs, "Save As"}, {kSaveProject, "Save"}, {kPrintPopup, "Print"}},
    }};
    return menu;
}

// context_ is declared before scoped_, so it exists before it is installed and outlives the
// installation. Clearing before registering drops entries that an earlier test added or replaced.
LookTest::LookTest() : context_(GetParam()), scoped_(context_) {
    SetStepInterval(std::chrono::milliseconds(0));
    context_.SetBarMenu(TestBarMenu());
    ClearCommandBitmaps();
    RegisterKitCommandBitmaps();
}

LookTest::~LookTest() {
    ClearCommandBitmaps();
}

std::string LookName(const testing::TestParamInfo<int> &info) {
    return info.param == kSkinnedLook ? "Graphical" : "Standard";
}

QImage Grab(QWidget &widget) {
    widget.show();
    QApplication::processEvents();
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// Reads the resource directly, so overrides set on the context do not affect it.
QImage Skin(int id) {
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

QPixmap PatternBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    // Pixel (3, 5) gets red 3, green 5 and blue 21 + 65 = 86.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256));
    return QPixmap::fromImage(image);
}

} // namespace lacewyn::test
