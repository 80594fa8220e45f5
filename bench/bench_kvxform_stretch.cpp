// Nearest-neighbour stretch of a 4000x3000 RGB plane against QImage::scaled with
// Qt::FastTransformation on the same pixels, reduced to 1920x1080 and enlarged to 8000x6000.
// Prints the time ratio (kvxform / Qt) for each size after the run.
#include <kvxform/kvxfstr.h>
#include <kvxform_testing/byte_site.h>
#include <kvxform_testing/inspectors.h>

#include <QImage>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>

namespace {

using kvxform_testing::ByteSite;

constexpr int kSourceWidth = 4000;
constexpr int kSourceHeight = 3000;

struct Source {
    Source()
        : site(kSourceWidth, kSourceHeight, {{3, 1, 3}}),
          image(kSourceWidth, kSourceHeight, QImage::Format_RGB888) {
        std::mt19937 engine(1);
        for (unsigned char &byte : site.plane(0).bytes)
            byte = static_cast<unsigned char>(engine());
        for (int y = 0; y < kSourceHeight; ++y)
            std::memcpy(image.scanLine(y), site.plane(0).pixel(0, y), size_t(kSourceWidth) * 3);
    }
    ByteSite site;
    QImage image;
};

Source &source() {
    static Source s;
    return s;
}

void BM_KvxformStretch(benchmark::State &state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    ByteSite destination(width, height, {{3, 1, 3}});
    const RECT target{0, 0, width, height};
    KVXFSTR stretcher(KVXFORM(target, RECT{0, 0, kSourceWidth, kSourceHeight}), source().site, 0);
    for (auto _ : state) {
        stretcher.Stretch(destination, target, nullptr);
        benchmark::DoNotOptimize(destination.plane(0).bytes.data());
    }
    // A repeated stretch into the same rectangle reuses its tables.
    state.counters["table_fills"] =
        KvxfstrInspector::columnFills(stretcher) + KvxfstrInspector::rowFills(stretcher);
}

void BM_QtScaledFast(benchmark::State &state) {
    const int width = int(state.range(0)), height = int(state.range(1));
    for (auto _ : state) {
        QImage scaled = source().image.scaled(width, height, Qt::IgnoreAspectRatio, Qt::FastTransformation);
        benchmark::DoNotOptimize(scaled.constBits());
    }
}

BENCHMARK(BM_KvxformStretch)->Args({1920, 1080})->Args({8000, 6000})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QtScaledFast)->Args({1920, 1080})->Args({8000, 6000})->Unit(benchmark::kMillisecond);

// Keeps each run's time per iteration so the ratios can be printed once all have run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // With --benchmark_repetitions the median stands for the run; otherwise the single run.
        for (const Run &run : runs) {
            std::string name = run.run_name.str();
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median")
                medians_[name] = run.GetAdjustedRealTime();
            else if (run.run_type == Run::RT_Iteration)
                seconds_[name] = run.GetAdjustedRealTime();
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void printRatios() {
        for (const auto &[name, time] : medians_)
            seconds_[name] = time;
        for (const char *size : {"1920/1080", "8000/6000"}) {
            auto ours = seconds_.find(std::string("BM_KvxformStretch/") + size);
            auto qt = seconds_.find(std::string("BM_QtScaledFast/") + size);
            if (ours != seconds_.end() && qt != seconds_.end())
                std::printf("ratio kvxform/Qt %s: %.2f\n", size, ours->second / qt->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
    std::map<std::string, double> medians_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    source();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.printRatios();
    benchmark::Shutdown();
    return 0;
}
