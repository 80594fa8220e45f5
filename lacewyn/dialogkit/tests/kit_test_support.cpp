#include "kit_test_support.h"

#include "testing/fusion_application.h"

#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/skin.h>

#include <QApplication>
#include <QPainter>

namespace lacewyn::test {
namespace {

[[maybe_unused]] testing::Environment *const g_environment =
    testing::AddGlobalTestEnvironment(new FusionApplicationEnvironment("lacewyn_dialogkit_tests"));

} // namespace

std::vector<TestString> KitContext::Strings() {
    return {{57345, "Press F1 for help"},
            {32838, "Current color for painting\nCurrent color for painting"},
            {32792, "Load or adjust the picture\nPicture"}};
}

const BarMenu &TestBarMenu() {
    static const BarMenu menu{{
        {{32785, "Task bar"}, {32786, "Tool bar"}},
        {{32788, "Start"}, {32792, "Picture"}, {32833, "Settings"}, {32819, "Stitch"}, {32789, "Finish"}},
        {{57600, "New"}, {57601, "Open"}},
        {{32771, "Load Picture"}, {32784, "Paste"}, {32793, "Use Scanner"}},
        {{32820, "Colors"}, {32821, "Canvas"}, {32823, "Size"}},
        {{32830, "Draw"}, {32832, "Fill"}},
        {{32844, "Save As"}, {57603, "Save"}, {33105, "Print"}},
    }};
    return menu;
}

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

QImage Skin(int id) {
    return QImage(QStringLiteral(":/bitmaps/%1.png").arg(id)).convertToFormat(QImage::Format_RGB32);
}

QPixmap PatternBitmap(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, qRgb(x % 256, y % 256, (x * 7 + y * 13) % 256));
    return QPixmap::fromImage(image);
}

} // namespace lacewyn::test
