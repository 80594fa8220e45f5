// The tool preview on a 4000 x 3000 RGB layer with no selection (the whole layer): from a refresh
// to the result written into the layer, against the same instance run with VXToolExecute. Prints
// that ratio and the abort latency of a run stopped half-way. The benchmark runs at the worker's
// lower priority, so on a busy machine both sides compete for the processor alike.
#include "colorful_cups_wa.h"
#include "kvfrg_bench_ratio.h"
#include "run_host.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <kvapi_exec.h>
#include <kvapi_preview.h>
#include <kvfrg/kvfrg.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sys/resource.h>
#include <thread>
#include <unistd.h>

namespace fs = std::filesystem;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;
constexpr int kWriteLimitMs = 120000;
constexpr int kWorkerNice = 5;
// Medians of five: a busy machine scatters single runs widely.
constexpr int kRepetitions = 5;

struct Setup {
    fs::path ini = fs::temp_directory_path() / ("bench_kvapi_preview_" + std::to_string(getpid()) + ".INI");
    Ptr<WA> picture = ColorfulCupsWA(kWidth, kHeight, Qt::FastTransformation);
    std::unique_ptr<kvapi::testing::TestHost> host;
    std::unique_ptr<kvapi::testing::RunHost> run;
    QWidget window;
    QTimer heartbeat;
    KV_TOOL *tool = nullptr;

    Setup() {
        std::ofstream(ini) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR
                           << "/kvapi_test_run_tools.so\n";
        host = std::make_unique<kvapi::testing::TestHost>(ini, "");
        if (host->Init() != 1 || !(tool = VXCreateTool(host->Site(), "kvtest_preview")))
            std::abort();
        run = std::make_unique<kvapi::testing::RunHost>(host->Site());
        run->imageWidget = &window;
        run->document.image = picture;
        kvapi::testing::FakeLayer layer;
        layer.image = picture;
        layer.rect = {0, 0, kWidth, kHeight};
        run->document.layers.push_back(layer);
        if (VXPreview_Init(host->Site()) != 1)
            std::abort();
        heartbeat.start(1000);
        // Shown from the start: the first refresh of a benchmark stops the run this begins.
        VXPreview_SetActiveTool(nullptr, &window, tool, 1);
    }
    ~Setup() {
        VXPreview_Destroy();
        VXDeleteTool(host->Site(), tool);
        run.reset();
        host.reset();
        fs::remove(ini);
    }
    void AwaitWrites(size_t writes) {
        QElapsedTimer waited;
        waited.start();
        while (run->document.invalidated.size() < writes) {
            // Asleep until the worker's result arrives: a polling main thread would take the
            // processor from the worker. The heartbeat wakes it for the time limit.
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            if (waited.elapsed() > kWriteLimitMs) {
                std::fprintf(stderr, "the preview wrote nothing within %d s\n", kWriteLimitMs / 1000);
                std::exit(1);
            }
        }
    }
};

// Made in main and gone before the application: its window must not outlive it.
std::unique_ptr<Setup> gSetup;

Setup &Shared() {
    if (!gSetup)
        gSetup = std::make_unique<Setup>();
    return *gSetup;
}

void BM_PreviewRefreshToWritten(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state) {
        const size_t writes = s.run->document.invalidated.size();
        VXPreview_Refresh(s.host->Site(), s.tool);
        s.AwaitWrites(writes + 1);
    }
}
// The CPU column counts every thread, the worker's too: on a busy machine it compares the work
// where the wall clock mostly measures waiting for a processor.
BENCHMARK(BM_PreviewRefreshToWritten)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

// A copy of the tool run in place on a copy of the picture, on the calling thread.
class InPlaceRun {
public:
    explicit InPlaceRun(Setup &s)
        : site_(s.host->Site()), instance_(VXCreateToolIndirect(site_, s.tool)),
          copy_(new WA(*s.picture, false)) {
        WA *input = copy_.get();
        const int32_t inPlace = 1, noProgress = 1;
        VXSetParameter(site_, instance_, -4, 0, &input);
        VXSetParameter(site_, instance_, -7, 0, &inPlace);
        VXSetParameter(site_, instance_, -9, 0, &noProgress);
        // The whole picture, as the preview's run without a selection.
        FRAGMENT everything = CreateEmptyFrg(1);
        VXSetParameter(site_, instance_, -6, 0, &everything);
        DeleteFragment(everything);
    }
    ~InPlaceRun() { VXDeleteTool(site_, instance_); }
    InPlaceRun(const InPlaceRun &) = delete;
    InPlaceRun &operator=(const InPlaceRun &) = delete;

    void Run() {
        if (VXToolExecute(site_, instance_, 0, 2, nullptr, nullptr) != 0)
            std::abort();
    }

private:
    KV_SITE *site_;
    KV_TOOL *instance_;
    Ptr<WA> copy_;
};

void BM_ToolExecute(benchmark::State &state) {
    InPlaceRun run(Shared());
    for (auto _ : state)
        run.Run();
}
BENCHMARK(BM_ToolExecute)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Repetitions(kRepetitions);

// A run stopped half-way: the time from the stop to the worker gone.
void PrintAbortLatency() {
    Setup &s = Shared();
    const auto started = std::chrono::steady_clock::now();
    VXPreview_Refresh(s.host->Site(), s.tool);
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    const auto stop = std::chrono::steady_clock::now();
    VXPreview_Show(s.host->Site(), 0); // aborts and joins the worker
    const auto gone = std::chrono::steady_clock::now();
    // A row of tool time, for the aim of stopping within two rows.
    InPlaceRun run(s);
    const auto runStart = std::chrono::steady_clock::now();
    run.Run();
    const double rowMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - runStart).count() /
        kHeight;
    std::printf("abort latency: %.3f ms = %.1f rows of tool time (run started %.1f ms before)\n",
                std::chrono::duration<double, std::milli>(gone - stop).count(),
                std::chrono::duration<double, std::milli>(gone - stop).count() / rowMs,
                std::chrono::duration<double, std::milli>(stop - started).count());
    VXPreview_Show(s.host->Site(), 1);
}

} // namespace

int main(int argc, char **argv) {
    setpriority(PRIO_PROCESS, 0, kWorkerNice);
    QApplication app(argc, argv);
    const int answer = RunWithRatios(argc, argv,
                                     {{"BM_PreviewRefreshToWritten/repeats:5/process_time/real_time",
                                       "BM_ToolExecute/repeats:5/process_time/real_time"}});
    PrintAbortLatency();
    gSetup.reset();
    return answer;
}
