// A host's start of the tool registry: read from the registration cache against a rebuild that
// loads three plug-ins. Prints the ratio cached / rebuild.
#include "kvfrg_bench_ratio.h"
#include "test_host.h"

#include "lacewyn_test_paths.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

struct Setup {
    fs::path dir = fs::temp_directory_path() / ("bench_kvapi_start_" + std::to_string(getpid()));
    fs::path ini = dir / "h.INI";
    std::string cache = (dir / "c.DDT").string();
    // Plug-ins load only from the program's folder or the user's plug-in folder: the copies go
    // into a user data folder of the benchmark's own.
    fs::path plugins = dir / "data" / "lacewyn" / "plugins";

    Setup() {
        fs::create_directories(plugins);
        setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        std::ofstream out(ini);
        out << "[TOOLS]\nTOOLNUMBER=3\n";
        for (int i = 0; i < 3; ++i) {
            const fs::path copy = plugins / ("tools" + std::to_string(i) + ".so");
            fs::copy_file(fs::path(LACEWYN_BIN_DIR) / "kvapi_test_tools.so", copy,
                          fs::copy_options::overwrite_existing);
            out << "TOOL" << i << "=" << copy.string() << "\n";
        }
    }
    ~Setup() { fs::remove_all(dir); }
};

Setup &Files() {
    static Setup setup;
    return setup;
}

void StartAndEnd() {
    kvapi::testing::TestHost host(Files().ini, Files().cache);
    if (host.Init() != 1 || VXGetRegToolNumber(host.Site()) != 3)
        std::abort();
}

void BM_StartRebuild(benchmark::State &state) {
    for (auto _ : state) {
        fs::remove(Files().cache);
        StartAndEnd();
    }
}
BENCHMARK(BM_StartRebuild)->Unit(benchmark::kMicrosecond);

void BM_StartCached(benchmark::State &state) {
    StartAndEnd();
    for (auto _ : state)
        StartAndEnd();
}
BENCHMARK(BM_StartCached)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return RunWithRatios(argc, argv, {{"BM_StartCached", "BM_StartRebuild"}});
}
