// The focus tool at strength 9 on the photograph (4000 x 3000 unless FILTERS_PICTURE says), run in place
// through the host.
#include "colorful_cups_wa.h"
#include "filter_bench_size.h"
#include "lacewyn_test_paths.h"
#include "test_host.h"

#include <kvapi_exec.h>
#include <kvfrg/kvfrg.h>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// Times one in-place run of the kv_focus tool per pass. A temporary INI file names the tool
// library and the strength, and the host starts from it once. Each pass then builds a photo, a
// tool and a selection with the clock stopped, runs VXToolExecute with it going, and stops it
// again to delete the tool.
void BM_Focus(benchmark::State &state) {
    const std::filesystem::path ini =
        std::filesystem::temp_directory_path() / ("bench_focus_" + std::to_string(getpid()) + ".INI");
    // The stream is a temporary, so the file is closed and complete at the semicolon, before the
    // host starts.
    std::ofstream(ini) << "[TOOLS]\nTOOLNUMBER=1\nTOOL0=" << LACEWYN_BIN_DIR
                       << "/fcstool.so\n[Focus]\nTolR=9\n";
    kvapi::testing::TestHost host(ini, "");
    if (host.Init() != 1) {
        state.SkipWithError("the host did not start");
        return;
    }
    KV_SITE *site = host.Site();
    for (auto _ : state) {
        state.PauseTiming();
        const FilterBenchSize size = FilterBenchPicture();
        // Made anew on each pass because the run overwrites its input, and a second pass would
        // otherwise focus an already focused picture.
        KvWA2000::Ptr<KvWA2000::WA> photo = ColorfulCupsWA(size.width, size.height);
        KV_TOOL *tool = VXCreateTool(site, "kv_focus");
        KvWA2000::WA *input = photo.get();
        const int32_t inPlace = 1, noProgress = 1;
        VXRect rect{0, 0, size.width, size.height};
        FRAGMENT selection = CreateRectFrg(&rect, 0);
        VXSetParameterByRef(site, tool, -4, 0, &input);
        VXSetParameter(site, tool, -7, 0, &inPlace);
        VXSetParameter(site, tool, -9, 0, &noProgress);
        VXSetParameterByRef(site, tool, -6, 0, &selection);
        DeleteFragment(selection);
        state.ResumeTiming();
        if (VXToolExecute(site, tool, 0, 2, nullptr, nullptr) != 0)
            state.SkipWithError("the run failed");
        state.PauseTiming();
        VXDeleteTool(site, tool);
        state.ResumeTiming();
    }
    std::filesystem::remove(ini);
}
BENCHMARK(BM_Focus)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(2);

} // namespace

BENCHMARK_MAIN();
