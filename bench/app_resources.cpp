// Skin bitmap and string lookups of the application services against the plain containers
// they stand in for: a QHash of decoded pixmaps and std::lower_bound over a sorted table.
#include <lacewyn/services/program_strings.h>
#include <lacewyn/services/resource_modules.h>

#include <QGuiApplication>
#include <QHash>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// QPixmap needs a live QGuiApplication, so the pixmap benchmarks call this first. The static
// pointer makes one on the first call and is never deleted. argc and argv are static because Qt
// keeps referring to them for the application's whole life.
QGuiApplication &GuiApp() {
    static int argc = 1;
    static char name[] = "bench_app_resources";
    static char *argv[] = {name, nullptr};
    static QGuiApplication *app = new QGuiApplication(argc, argv);
    return *app;
}

constexpr int kIds[] = {9901, 9902, 9903, 9904};

void BM_LoadSkinBitmap(benchmark::State &state) {
    GuiApp();
    QTemporaryDir folder;
    lacewyn::ResourceModules modules(folder.path() + "/", "lacewyn", 1);
    size_t i = 0;
    for (auto _ : state) {
        // Both selections sit inside the timed loop, so the measured cost is that of switching
        // over, loading and switching back.
        modules.SelectInterfaceResources();
        benchmark::DoNotOptimize(modules.LoadBitmap(kIds[i++ % std::size(kIds)]));
        modules.SelectLocalResources();
    }
}
BENCHMARK(BM_LoadSkinBitmap);

void BM_QHashPixmap(benchmark::State &state) {
    GuiApp();
    QHash<int, QPixmap> cache;
    // Filled before timing starts, so each timed lookup is a hit.
    for (const int id : kIds)
        cache.insert(id, QPixmap(4, 4));
    size_t i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(cache.value(kIds[i++ % std::size(kIds)]));
}
BENCHMARK(BM_QHashPixmap);

void BM_LoadString(benchmark::State &state) {
    QTemporaryDir folder;
    lacewyn::ResourceModules modules(folder.path() + "/", "lacewyn", 0);
    int id = 0;
    // The low bit of the counter alternates the ids: 57344 first, then 129, and so on.
    for (auto _ : state)
        benchmark::DoNotOptimize(modules.LoadString((id++ & 1) ? 129 : 57344));
}
BENCHMARK(BM_LoadString);

void BM_LowerBoundString(benchmark::State &state) {
    const auto table = lacewyn::ProgramStrings();
    int id = 0;
    for (auto _ : state) {
        const int wanted = (id++ & 1) ? 129 : 57344;
        // Needs the table in ascending id order and both ids present, since the result is
        // dereferenced without a comparison to the end.
        const auto found = std::ranges::lower_bound(table, wanted, {}, &platform::KvModuleString::id);
        benchmark::DoNotOptimize(QString::fromUtf8(found->text));
    }
}
BENCHMARK(BM_LowerBoundString);

} // namespace

// Prints each lookup's time against its reference, measured in this run.
int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Prints the usual console table and also keeps each time by benchmark name; a name reported
    // twice keeps its last time.
    struct Ratios : benchmark::ConsoleReporter {
        std::map<std::string, double> times;
        void ReportRuns(const std::vector<Run> &runs) override {
            ConsoleReporter::ReportRuns(runs);
            for (const Run &run : runs)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        }
    } reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto ratio = [&](const char *ours, const char *reference) {
        // A command-line filter can leave out either side; then no ratio is printed, and
        // operator[] never adds a zero entry. Both sides use the same time unit, so it cancels
        // out.
        if (reporter.times.contains(ours) && reporter.times.contains(reference))
            std::printf("%s / %s = %.2f\n", ours, reference,
                        reporter.times[ours] / reporter.times[reference]);
    };
    ratio("BM_LoadSkinBitmap", "BM_QHashPixmap");
    ratio("BM_LoadString", "BM_LowerBoundString");
    benchmark::Shutdown();
    return 0;
}
