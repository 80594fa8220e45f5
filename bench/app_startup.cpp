// The program's start-up to the main frame's first paint, and start-up through shut-down,
// against an empty QMainWindow shown maximised to its first paint. Offscreen, with the profile a
// first start left in a temporary home; the tool cache is warm unless the benchmark says cold, and
// freed memory is reused except in the first pair (DefaultAllocator).
#include "ratio_reporter.h"
#include "startup_home.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/commands/command_table.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/frame/main_menu.h>
#include <lacewyn/hostsite/host_site.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QFileInfo>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollArea>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QToolBar>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>

namespace {

// Notes the first paint of a window (the main frame tells it); installed before it shows.
class FirstPaint : public QObject {
public:
    explicit FirstPaint(QWidget &widget) : QObject(&widget) {
        if (auto *frame = qobject_cast<lacewyn::CMainFrame *>(&widget))
            connect(frame, &lacewyn::CMainFrame::firstPainted, this, [this] { painted_ = true; });
        else
            widget.installEventFilter(this);
    }
    // Processes events until the widget painted; false after 10 s.
    bool Wait() {
        QElapsedTimer timer;
        timer.start();
        while (!painted_ && timer.elapsed() < 10000)
            QApplication::processEvents(QEventLoop::AllEvents, 5);
        return painted_;
    }

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() == QEvent::Paint)
            painted_ = true;
        return false;
    }

private:
    bool painted_ = false;
};

// Freed memory stays with the process for reuse. The empty window's buffers are recycled between
// its iterations by the allocator's own rules; without the same for the program, the ratio
// mostly measures the first touch of fresh pages (the DefaultAllocator pair shows that apart).
void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
}

QString ProgramPath() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/lacewyn");
}

// The profile every timed start finds: the one a first start left behind, as a user's second
// start finds it. The warm-up run makes it from the look and start-dialog choices alone.
QByteArray &PreparedProfile() {
    static QByteArray bytes = "[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n";
    return bytes;
}

void PrepareProfile() {
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    QFile profile(ProfilePath());
    if (profile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        profile.write(PreparedProfile());
}

void KeepProfileAsPrepared() {
    QFile profile(ProfilePath());
    if (profile.open(QIODevice::ReadOnly))
        PreparedProfile() = profile.readAll();
}

// The program's environment, with the frame's first paint watched by *paint.
lacewyn::StartupEnvironment BenchEnvironment(FirstPaint **paint) {
    lacewyn::StartupEnvironment env = lacewyn::StartupEnvironment::Program();
    env.makeFrame = [paint, make = env.makeFrame](lacewyn::CLacewyn40App &app, lacewyn::CLacewyn40Doc &doc) {
        auto frame = make(app, doc);
        *paint = new FirstPaint(frame->Window());
        return frame;
    };
    env.startUpdateCheck = nullptr; // no network in a benchmark
    env.stopUpdateCheck = nullptr;
    env.restart = nullptr;
    env.watchSessionEnd = false;
    return env;
}

// One start; through shut-down when whole is set.
void StartOnce(benchmark::State &state, bool whole) {
    state.PauseTiming();
    PrepareProfile();
    state.ResumeTiming();
    lacewyn::ProgramContext context(ProgramPath());
    lacewyn::ScopedApp scope(context);
    FirstPaint *paint = nullptr;
    lacewyn::CLacewyn40App app(context, BenchEnvironment(&paint));
    if (!app.InitInstance({})) {
        state.SkipWithError("start-up failed");
        return;
    }
    if (!paint->Wait())
        state.SkipWithError("the frame never painted");
    if (whole)
        app.ExitInstance();
    else {
        state.PauseTiming();
        app.ExitInstance();
        state.ResumeTiming();
    }
}

// Shows the window maximised and processes events until its first paint is done; then lets what
// owns the window go, untimed.
template <typename Owner>
void ShowToFirstPaint(benchmark::State &state, std::unique_ptr<Owner> owner, QMainWindow &window) {
    auto *paint = new FirstPaint(window);
    window.showMaximized();
    if (!paint->Wait())
        state.SkipWithError("the window never painted");
    state.PauseTiming();
    owner.reset();
    state.ResumeTiming();
}

// The reference as the program's side is timed: made, shown maximised (the offscreen screen less
// the frame margins, 796 x 796), and events processed until its first paint, which fills and
// flushes the whole window, is done. Its destruction is left out of the time, as the program's
// shut-down is left out of its first-paint time.
void EmptyMainWindowFirstPaint(benchmark::State &state) {
    for (auto _ : state) {
        auto window = std::make_unique<QMainWindow>();
        QMainWindow &shown = *window;
        ShowToFirstPaint(state, std::move(window), shown);
    }
}

// Not a reference, a floor: Qt alone showing what the program's frame shows at a start in the
// standard look (the main menu, the main tool bar's 17 text buttons, a status bar, a scroll area
// in the middle), maximised to its first paint. No program code runs but the menu's data.
void BM_FrameWidgetsOnlyFirstPaint(benchmark::State &state) {
    static constexpr int kMainToolBarCommands[] = {lacewyn::kNewProject,
                                                   lacewyn::kOpenProject,
                                                   lacewyn::kSaveProject,
                                                   0,
                                                   lacewyn::kCut,
                                                   lacewyn::kCopy,
                                                   lacewyn::kPaste,
                                                   0,
                                                   lacewyn::kPrint,
                                                   0,
                                                   lacewyn::kUndo,
                                                   lacewyn::kRedo,
                                                   0,
                                                   lacewyn::kZoomIn,
                                                   lacewyn::kZoomOut,
                                                   0,
                                                   lacewyn::kAbout};
    struct FrameWidgets {
        QMainWindow window;
        lacewyn::CommandTable commands{&window};
    };
    lacewyn::ProgramContext context(ProgramPath()); // the menu reads its texts through it
    lacewyn::ScopedApp scope(context);
    for (auto _ : state) {
        auto widgets = std::make_unique<FrameWidgets>();
        QMainWindow &window = widgets->window;
        lacewyn::CreateMenuActions(widgets->commands);
        auto *menu = new QMenuBar(&window);
        lacewyn::BuildMainMenu(*menu, widgets->commands, lacewyn::kSelectorBarItem);
        window.setMenuBar(menu);
        auto *bar = window.addToolBar(QStringLiteral("Standard"));
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        for (int id : kMainToolBarCommands) {
            if (id)
                bar->addAction(widgets->commands.Action(id));
            else
                bar->addSeparator();
        }
        window.setStatusBar(new QStatusBar);
        window.setCentralWidget(new QScrollArea);
        ShowToFirstPaint(state, std::move(widgets), window);
    }
}

// First with the allocator as the process starts with it: the empty window's buffers are still
// recycled between its iterations, the program's mostly come from fresh pages.
void BM_EmptyMainWindowFirstPaintDefaultAllocator(benchmark::State &state) {
    EmptyMainWindowFirstPaint(state);
}
BENCHMARK(BM_EmptyMainWindowFirstPaintDefaultAllocator)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstPaintDefaultAllocator(benchmark::State &state) {
    for (auto _ : state)
        StartOnce(state, false);
}
BENCHMARK(BM_StartupToFirstPaintDefaultAllocator)->Unit(benchmark::kMillisecond);

// From here on both sides reuse freed memory, so the ratio measures the start-up's own work.
void BM_EmptyMainWindowFirstPaint(benchmark::State &state) {
    KeepFreedMemory();
    EmptyMainWindowFirstPaint(state);
}
BENCHMARK(BM_EmptyMainWindowFirstPaint)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstPaint(benchmark::State &state) {
    for (auto _ : state)
        StartOnce(state, false);
}
BENCHMARK(BM_StartupToFirstPaint)->Unit(benchmark::kMillisecond);

void BM_StartupThroughShutdown(benchmark::State &state) {
    for (auto _ : state)
        StartOnce(state, true);
}
BENCHMARK(BM_StartupThroughShutdown)->Unit(benchmark::kMillisecond);

void BM_StartupToFirstPaintColdToolCache(benchmark::State &state) {
    for (auto _ : state) {
        state.PauseTiming();
        QFile::remove(lacewyn::HostToolCachePath());
        state.ResumeTiming();
        StartOnce(state, false);
    }
}
BENCHMARK(BM_StartupToFirstPaintColdToolCache)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FrameWidgetsOnlyFirstPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QTemporaryDir home;
    UseTemporaryHome(home);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    benchmark::Initialize(&argc, argv);
    // Warms the tool cache and Qt's own first-use costs before anything is timed.
    {
        PrepareProfile();
        lacewyn::ProgramContext context(ProgramPath());
        lacewyn::ScopedApp scope(context);
        FirstPaint *paint = nullptr;
        lacewyn::CLacewyn40App warm(context, BenchEnvironment(&paint));
        if (warm.InitInstance({}))
            paint->Wait();
        warm.ExitInstance();
    }
    KeepProfileAsPrepared();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_StartupToFirstPaint", "BM_EmptyMainWindowFirstPaint", 5.0);
    reporter.PrintRatio("BM_StartupThroughShutdown", "BM_EmptyMainWindowFirstPaint", 5.0);
    reporter.PrintRatio("BM_StartupToFirstPaintColdToolCache", "BM_EmptyMainWindowFirstPaint", 5.0);
    reporter.PrintRatio("BM_FrameWidgetsOnlyFirstPaint", "BM_EmptyMainWindowFirstPaint", 5.0);
    reporter.PrintRatio("BM_StartupToFirstPaint", "BM_FrameWidgetsOnlyFirstPaint", 5.0);
    reporter.PrintRatio("BM_StartupToFirstPaintDefaultAllocator",
                        "BM_EmptyMainWindowFirstPaintDefaultAllocator", 5.0);
    benchmark::Shutdown();
    return 0;
}
