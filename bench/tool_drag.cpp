// Editing tools dragged over a 500 x 500 chart with four layers in a 1920 x 1080 offscreen view at
// 1:1, paints processed after every move: a round pen of width 10 against repainting the same
// dirty rectangles without an edit, and a rectangle rubber band against blitting the same regions
// from a cached picture.
#include "bench_flosses.h"
#include "ratio_reporter.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/render/tools/edit_tool.h>
#include <lacewyn/render/tools/mouse_flags.h>
#include <lacewyn/view/chart_tool_binding.h>
#include <lacewyn/view/lacewyn40_view.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QPaintEvent>
#include <QPainter>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace lacewyn;

constexpr int kSide = 500;
constexpr QSize kWindow(1920, 1080);
// At 0.05 radians a move, 500 moves go round PenPoint's ellipse almost four times (25 / 6.28).
constexpr int kPenMoves = 500;
constexpr int kBandMoves = 300;

// The view, keeping the rectangles each tool move asked to repaint.
class RecordingView : public CLacewyn40View {
public:
    using CLacewyn40View::CLacewyn40View;
    // Records the rectangle and still passes it on, so the recorded drag paints as usual. While
    // recording is set a BeginMove must have come first, since back() needs an entry.
    void InvalidateClient(const QRect &rect) override {
        if (recording && !rect.isEmpty())
            moves.back().push_back(rect);
        CLacewyn40View::InvalidateClient(rect);
    }
    void BeginMove() {
        if (recording)
            moves.emplace_back();
    }
    bool recording = false;
    std::vector<std::vector<QRect>> moves;
};

// The reference window: every paint blits its area from a picture made once.
class CachedPictureWidget : public QWidget {
public:
    // The widget paints its whole exposed area from the picture, so Qt need not clear the
    // background first; that holds because both have the same size.
    explicit CachedPictureWidget(const QImage &picture) : picture_(picture) {
        setAttribute(Qt::WA_OpaquePaintEvent);
        resize(picture.size());
    }

protected:
    void paintEvent(QPaintEvent *event) override {
        QPainter painter(this);
        for (const QRect &rect : event->region())
            painter.drawImage(rect.topLeft(), picture_, rect);
    }

private:
    QImage picture_;
};

struct Setup {
    Setup() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // QApplication keeps references to argc and argv, so they must live as long as it does. It
        // is made here, on the first Shared call, as main creates none.
        static int argc = 1;
        static char name[] = "bench_render_tool_drag";
        static char *argv[] = {name, nullptr};
        if (!QApplication::instance())
            new QApplication(argc, argv);
        doc = std::make_unique<CLacewyn40Doc>();
        UseBenchFlosses(*doc);
        const struct {
            int size, x, y, scale;
        } layers[] = {{kSide, 0, 0, 1000}, {200, 40, 60, 1000}, {300, 250, 100, 500}, {120, 300, 300, 1000}};
        for (const auto &l : layers) {
            auto layer = std::make_unique<CLayer>(l.size, l.size);
            layer->position = QPoint(l.x, l.y);
            layer->scaleX = layer->scaleY = l.scale;
            auto access = layer->first->GetAccess();
            for (int y = 0; y < l.size; ++y) {
                uint8_t *row = access->GetWriteRow(y);
                for (int x = 0; x < l.size; ++x) {
                    row[3 * x] = static_cast<uint8_t>((x / 7 + y / 5 + l.x) % 24);
                    row[3 * x + 1] = static_cast<uint8_t>((x + y) % 13 == 0 ? 1 : 0);
                    row[3 * x + 2] = 0;
                }
            }
            doc->m_layers.push_back(std::move(layer));
        }
        doc->m_layers[0]->current = 1;
        doc->m_pStitchImage = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->first, false));
        doc->m_pSecondPlane = WAPtr(new KvWA2000::WA(*doc->m_layers[0]->second, false));
        doc->RebuildStitchImage();
        doc->m_nDisplayMode = DISPLAY_STITCHES;
        doc->m_params.penWidth = 10;
        doc->m_params.penShape = 1;
        doc->m_params.currentFloss = 3;
        // Each of the three is given the one before it or the document, so the order matters, both
        // here and in the member list.
        tools = std::make_unique<ChartTools>(*doc);
        binding = std::make_unique<ChartToolBinding>(*tools);
        view = std::make_unique<RecordingView>(*doc, ViewServices{binding.get(), nullptr, nullptr, nullptr});
        view->resize(kWindow);
        view->show();
        view->ActualSize();
        view->ScrollToPosition(1000, 1000, true);
        // Handles the show, the resize and the first full paint now, so they do not fall into the
        // first timed move.
        QApplication::processEvents();
    }
    TestAppContext app;
    ScopedApp scoped{app};
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<ChartTools> tools;
    std::unique_ptr<ChartToolBinding> binding;
    std::unique_ptr<RecordingView> view;
};

// One Setup serves all four benchmarks and is never deleted, so changes the pen makes to the chart
// stay for those that follow.
Setup &Shared() {
    static Setup *setup = new Setup;
    return *setup;
}

// An ellipse around the window's centre with radii 400 and 300: move 0 is at (1360, 540), and a
// step is at most about 20 pixels.
QPoint PenPoint(int i) {
    const double angle = i * 0.05;
    return QPoint(960 + static_cast<int>(400 * std::cos(angle)),
                  540 + static_cast<int>(300 * std::sin(angle)));
}

// Drags from (200, 150) towards the lower right; move 300 reaches (1700, 1050), still inside the
// window.
QPoint BandPoint(int i) {
    return QPoint(200 + i * 5, 150 + i * 3);
}

// Runs one drag and leaves in the view's moves the press plus one entry per move. Repaints asked
// for by EndTool join the last entry because recording is still on. Clearing first matters, as the
// library may call a benchmark several times to settle its iteration count.
void Record(Setup &s, int tool, int moves, QPoint (*point)(int)) {
    s.view->moves.clear();
    s.view->recording = true;
    s.doc->m_nTool = tool;
    s.view->BeginMove(); // the press's own repaint
    s.tools->OnToolButtonDown(MK_LBUTTON, point(0), *s.view);
    for (int i = 1; i <= moves; ++i) {
        s.view->BeginMove();
        s.tools->OnToolMouseMove(MK_LBUTTON, point(i), *s.view);
        // Paints at once; without it Qt would merge the updates of many moves into one paint.
        QApplication::processEvents();
    }
    s.tools->EndTool(s.view.get());
    QApplication::processEvents();
    s.view->recording = false;
}

void BM_PenDrag(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state) {
        s.doc->m_nTool = TOOL_PEN;
        s.tools->OnToolButtonDown(MK_LBUTTON, PenPoint(0), *s.view);
        for (int i = 1; i <= kPenMoves; ++i) {
            s.tools->OnToolMouseMove(MK_LBUTTON, PenPoint(i), *s.view);
            QApplication::processEvents();
        }
        s.tools->OnToolButtonUp(0, PenPoint(kPenMoves), *s.view);
    }
}

// The same dirty rectangles repainted with nothing edited.
void BM_PenRepaintOnly(benchmark::State &state) {
    Setup &s = Shared();
    Record(s, TOOL_PEN, kPenMoves, PenPoint);
    for (auto _ : state)
        for (const auto &move : s.view->moves) {
            // Goes straight to the viewport, past InvalidateClient and the tools; recording is off
            // as well, so the list does not change while it is walked.
            for (const QRect &rect : move)
                s.view->viewport()->update(rect);
            QApplication::processEvents();
        }
}

void BM_BandDrag(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state) {
        s.doc->m_nTool = TOOL_RECTANGLE;
        s.tools->OnToolButtonDown(MK_LBUTTON, BandPoint(0), *s.view);
        for (int i = 1; i <= kBandMoves; ++i) {
            s.tools->OnToolMouseMove(MK_LBUTTON, BandPoint(i), *s.view);
            QApplication::processEvents();
        }
        // Ending the band and its last repaint are left out of the timing. Pausing has a cost of
        // its own, but it comes once per 300 moves.
        state.PauseTiming();
        s.tools->EndTool(s.view.get());
        QApplication::processEvents();
        state.ResumeTiming();
    }
}

// The same regions blitted from a cached picture of the view.
void BM_BandBlitCached(benchmark::State &state) {
    Setup &s = Shared();
    Record(s, TOOL_RECTANGLE, kBandMoves, BandPoint);
    // The picture is taken after Record has ended the tool. Showing the window and processing
    // events gets its first full paint over before the timing.
    CachedPictureWidget reference(s.view->viewport()->grab().toImage());
    reference.show();
    QApplication::processEvents();
    for (auto _ : state)
        for (const auto &move : s.view->moves) {
            for (const QRect &rect : move)
                reference.update(rect);
            QApplication::processEvents();
        }
}

BENCHMARK(BM_PenDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PenRepaintOnly)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandDrag)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BandBlitCached)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // A ratio is printed only if both runs of the pair took place, so a filter that drops the
    // reference drops the line.
    reporter.PrintRatio("BM_PenDrag/real_time", "BM_PenRepaintOnly/real_time", 1.5);
    reporter.PrintRatio("BM_BandDrag/real_time", "BM_BandBlitCached/real_time", 1.5);
    benchmark::Shutdown();
    return 0;
}
