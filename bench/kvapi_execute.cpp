// Running a tool over a photograph with a feathered elliptical selection, against a plain copy of
// the same rows. Prints the ratios run / memcpy and writer alone / memcpy.
#include "colorful_cups_wa.h"
#include "kvfrg_bench_ratio.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;
using KvWA2000::Ptr;
using KvWA2000::WA;

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

struct Setup {
    // The process id keeps two simultaneous runs from writing the same file.
    fs::path ini = fs::temp_directory_path() / ("bench_kvapi_execute_" + std::to_string(getpid()) + ".INI");
    Ptr<WA> picture = ColorfulCupsWA(kWidth, kHeight);
    // An ellipse over about 60% of the picture, feathered by 20 pixels.
    VXRect ellipse{252, 189, 3496, 2622};
    // Members are initialized in declaration order, so this has to stay below ellipse. The area is
    // pi / 4 x 3496 x 2622, about 7.2 of the picture's 12 million pixels.
    FRAGMENT selection = CreateEllipticFrg(&ellipse, 0);
    std::unique_ptr<kvapi::testing::TestHost> host;
    KV_TOOL *tool = nullptr;

    Setup() {
        SetSmoothEdge(selection, 200, 0, nullptr);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // when the host reads it.
        std::ofstream(ini) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR
                           << "/kvapi_test_run_tools.so\n";
        host = std::make_unique<kvapi::testing::TestHost>(ini, "");
        // The tool is created only after Init has answered 1. Without a host or a tool there is
        // nothing to measure, so the program aborts.
        if (host->Init() != 1 || !(tool = VXCreateTool(host->Site(), "kvtest_identity")))
            std::abort();
        KV_SITE *site = host->Site();
        WA *input = picture.get();
        const int32_t inPlace = 1, noProgress = 1, margin = 20;
        VXSetParameterByRef(site, tool, -4, 0, &input);
        VXSetParameter(site, tool, -7, 0, &inPlace);
        VXSetParameter(site, tool, -9, 0, &noProgress);
        VXSetParameter(site, tool, -13, 0, &margin);
        // Passed by reference because BM_FirstRunWithBlur later resets this same fragment and
        // counts on the tool's next run working with it.
        VXSetParameterByRef(site, tool, -6, 0, &selection);
    }
    // The order matters: deleting the tool needs the host's site, and the selection goes after the
    // tool that was given it.
    ~Setup() {
        VXDeleteTool(host->Site(), tool);
        host.reset();
        DeleteFragment(selection);
        fs::remove(ini);
    }
    int Run() { return VXToolExecute(host->Site(), tool, 0, 2, nullptr, nullptr); }
};

// One setup serves all the benchmarks, so the tool, the selection's feathering and the picture
// written in place carry over from one to the next.
Setup &Shared() {
    static Setup setup;
    return setup;
}

void BM_RowMemcpy(benchmark::State &state) {
    Setup &s = Shared();
    std::vector<uint8_t> copy(static_cast<size_t>(kWidth) * 3 * kHeight);
    auto read = s.picture->GetReadAccess();
    for (auto _ : state) {
        // 3000 rows of 12,000 bytes, 36 MB per iteration, fetched row by row as the tool's run has
        // to do.
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(copy.data() + static_cast<size_t>(y) * kWidth * 3, read->GetReadRow(y), kWidth * 3);
        benchmark::DoNotOptimize(copy.data());
    }
}
BENCHMARK(BM_RowMemcpy)->Unit(benchmark::kMillisecond);

// The first run feathers the selection.
void BM_FirstRunWithBlur(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state) {
        // Dropping the finished feathering is not timed; the run that follows has to compute it
        // again.
        state.PauseTiming();
        TerminateEdgeSmoothing(s.selection);
        state.ResumeTiming();
        if (s.Run() != 0)
            std::abort();
    }
}
// The fixed count adds "/iterations:2" to the reported name, which main has to spell out.
BENCHMARK(BM_FirstRunWithBlur)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_IdentityRun(benchmark::State &state) {
    Setup &s = Shared();
    if (s.Run() != 0) // feathers once, before timing
        std::abort();
    for (auto _ : state)
        if (s.Run() != 0)
            std::abort();
}
BENCHMARK(BM_IdentityRun)->Unit(benchmark::kMillisecond);

// The writer alone over rows prepared beforehand: the picture's own values, as identity gives.
void BM_WriterAlone(benchmark::State &state) {
    Setup &s = Shared();
    KV_SITE *site = s.host->Site();
    int width = 0;
    // Opens the writer and reports the row width, which must equal the width of the output
    // rectangle because the buffer below is laid out by it.
    KV_ROWWRITER *writer = VXInitInsertProcessedRow(site, s.tool, &width, 0);
    RECT rect{};
    if (!writer || VXGetOutRectE(site, s.tool, &rect) != 0 || rect.right - rect.left != width)
        std::abort();
    // Has a row for the full picture height, so absolute y can index it, while x counts from
    // rect.left.
    std::vector<uint32_t> rows(static_cast<size_t>(width) * kHeight);
    auto read = s.picture->GetReadAccess();
    for (int y = rect.top; y < rect.bottom; ++y) {
        // The picture is blue first and the writer's pixel has red in the lowest byte. Blue 10,
        // green 20, red 30 becomes 30 + (20 << 8) + (10 << 16) = 660510.
        const uint8_t *row = read->GetReadRow(y);
        for (int x = rect.left; x < rect.right; ++x)
            rows[static_cast<size_t>(y) * width + x - rect.left] =
                row[3 * x + 2] | row[3 * x + 1] << 8 | row[3 * x] << 16;
    }
    for (auto _ : state)
        for (int y = rect.top; y < rect.bottom; ++y)
            if (VXInsertProcessedRow(site, s.tool, y, rows.data() + static_cast<size_t>(y) * width, writer) !=
                0)
                std::abort();
    // Closes the writer opened above, after the last timed pass.
    VXEndInsertProcessedRow(site, s.tool, writer);
}
BENCHMARK(BM_WriterAlone)->Unit(benchmark::kMillisecond);

// The tool's SetPoint alone, once per pixel of the run's rectangle as the row loop asks it: the
// part of the identity run that no host change can remove.
void BM_SetPointCallsAlone(benchmark::State &state) {
    Setup &s = Shared();
    RECT rect{};
    if (VXGetOutRectE(s.host->Site(), s.tool, &rect) != 0)
        std::abort();
    // The table entry is cast to its real function type before the loop, so the timing holds just
    // the indirect calls and the stores.
    const auto setPoint = reinterpret_cast<KV_SETPOINTENTRY>(s.tool->entries[kKvEntrySetPoint]);
    std::vector<uint32_t> row(static_cast<size_t>(rect.right - rect.left));
    for (auto _ : state)
        for (int y = rect.top; y < rect.bottom; ++y) {
            for (int x = rect.left; x < rect.right; ++x)
                row[x - rect.left] = static_cast<uint32_t>(setPoint(x));
            // Makes the compiler treat the row as read, so the stores are kept although the next
            // row overwrites them.
            benchmark::DoNotOptimize(row.data());
        }
}
BENCHMARK(BM_SetPointCallsAlone)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Each pair is a benchmark and its baseline, by reported name, so suffixes have to match
    // exactly.
    return RunWithRatios(argc, argv,
                         {{"BM_IdentityRun", "BM_RowMemcpy"},
                          {"BM_WriterAlone", "BM_RowMemcpy"},
                          {"BM_SetPointCallsAlone", "BM_RowMemcpy"},
                          {"BM_FirstRunWithBlur/iterations:2", "BM_RowMemcpy"}});
}
