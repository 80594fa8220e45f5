// Dragging the navigator's frame over a 240 x 200 thumbnail of a 1000 x 1000 chart, 500 steps,
// against 500 full repaints of the same thumbnail. Prints the ratio of the two.
#include "ratio_reporter.h"

#include "testing/test_appcontext.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/layer.h>
#include <lacewyn/palettes/navigator_pal.h>
#include <lacewyn/palettes/palette_frame.h>

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

namespace {

using namespace lacewyn;

// Drives a navigator window off screen with made-up mouse events and compares that with plain
// repaints. BenchView and BenchFrame answer the window's questions with fixed values, and
// Navigator ties them to a document with one layer. main builds it once and shares it through
// g_navigator, and both benchmarks process pending events after each step, so that its painting is
// not put off to a later one.
constexpr int kSteps = 500;

class BenchView : public NavigatorView {
public:
    std::optional<QRect> CanvasClientRect() const override { return QRect(0, 0, 16000, 16000); }
    QRect ClientRect() const override { return {0, 0, 800, 600}; }
    QSize TotalSize() const override { return {16000, 16000}; }
    bool HasHorizontalScrollBar() const override { return true; }
    bool HasVerticalScrollBar() const override { return true; }
    void SetScrollX(int) override {}
    void SetScrollY(int) override {}
};

class BenchFrame : public PaletteFrame {
public:
    QWidget *MainWindow() override { return nullptr; }
    void SendCommand(int) override {}
    void UpdateCurrentColor() override {}
    void SetActiveTool(int) override {}
    void ResetActiveTool() override {}
    bool ClearSelectDialogTool() override { return false; }
    std::optional<QRect> ActiveViewClientRect() const override { return std::nullopt; }
    NavigatorView *FirstView() override { return &view; }
    void UpdateAllViews() override {}
    BenchView view;
};

struct Navigator {
    Navigator() {
        auto layer = std::make_unique<CLayer>(1000, 1000);
        layer->current = 1;
        doc.m_layers.push_back(std::move(layer));
        doc.m_pStitchImage = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->first, false));
        doc.m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc.m_layers[0]->second, false));
        doc.m_nDisplayMode = DISPLAY_STITCHES;
        wnd.resize(240, 200);
        wnd.show();
        const RECT canvas{0, 0, 16000, 16000};
        const RECT view{0, 0, 800, 600};
        wnd.SetViewRect(canvas, view);
        // Handles the events left by showing the window, so they are not charged to the first
        // benchmark.
        QApplication::processEvents();
    }
    void Mouse(QEvent::Type type, QPoint point) {
        // As Qt reports it, a move has no button of its own but the left one still held, and a
        // release names the left button with none held.
        QMouseEvent event(type, QPointF(point), wnd.mapToGlobal(QPointF(point)),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&wnd, &event);
    }

    // wnd is built with doc and frame, so it is declared last: it is constructed after them and
    // destroyed before them.
    CLacewyn40Doc doc;
    BenchFrame frame;
    CNavigatorWnd wnd{&doc, frame, nullptr};
};

Navigator *g_navigator = nullptr;

void BM_NavigatorDrag(benchmark::State &state) {
    Navigator &nav = *g_navigator;
    for (auto _ : state) {
        // Asked again in each iteration, as the previous drag may have left the frame elsewhere;
        // the grab point lies one pixel inside its corner.
        const RECT frame = nav.wnd.ViewRect();
        const QPoint grab(frame.left + 1, frame.top + 1);
        nav.Mouse(QEvent::MouseButtonPress, grab);
        for (int step = 0; step < kSteps; ++step) {
            // The offset wraps at different steps on the two axes: step 160 gives (160, 10), step
            // 200 gives (0, 50).
            nav.Mouse(QEvent::MouseMove, grab + QPoint(step % 200, step % 150));
            QApplication::processEvents();
        }
        nav.Mouse(QEvent::MouseButtonRelease, grab);
        QApplication::processEvents();
    }
}

void BM_FullRepaintReference(benchmark::State &state) {
    Navigator &nav = *g_navigator;
    for (auto _ : state) {
        for (int step = 0; step < kSteps; ++step) {
            // update only asks for a repaint and Qt merges such requests, so without processing
            // events here 500 calls could end in one paint.
            nav.wnd.update();
            QApplication::processEvents();
        }
    }
}

} // namespace

BENCHMARK(BM_NavigatorDrag)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullRepaintReference)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv) {
    // Must be set before QApplication is constructed, which picks the platform plug-in.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    TestAppContext context(kSkinnedLook);
    ScopedApp scoped(context);
    Navigator navigator;
    g_navigator = &navigator;
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_NavigatorDrag", "BM_FullRepaintReference", 0.35);
    benchmark::Shutdown();
    return 0;
}
