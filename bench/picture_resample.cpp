// ResampleWA method 1 on a 4000 × 3000 24-bit picture, reduced to chart size (200 × 150) and to
// half size, against QImage::scaled(SmoothTransformation) on the same pixels with one thread.
// `--write-ppm=FILE` also writes the picture for the ImageMagick comparison of bench/resample.sh.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <QImage>
#include <QThreadPool>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "lacewyn/picture/resample.h"
#include "lacewyn/picture/wa_create.h"

namespace {

using lacewyn::NewWorkArea;
using lacewyn::OwnedWorkArea;
using lacewyn::RESAMPLE_BILINEAR;
using lacewyn::ResampleWA;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth gradients with a little deterministic noise, like a photograph's texture.
uint8_t SampleAt(int x, int y, int c, uint32_t &seed) {
    // The generator wraps modulo 2^32, and its top four bits give 0 to 15, so the noise runs from
    // -8 to 7. For c = 0 and x = 2000 the base is 127 and the result lies between 119 and 134. The
    // clamp matters at the dark and bright ends, where the sum can leave 0 to 255.
    seed = seed * 1664525u + 1013904223u;
    const int base = c == 0   ? x * 255 / kWidth
                     : c == 1 ? y * 255 / kHeight
                              : (x + y) * 255 / (kWidth + kHeight);
    return static_cast<uint8_t>(std::clamp(base + static_cast<int>(seed >> 28) - 8, 0, 255));
}

// One picture in two forms, so that both scalers read equal pixels.
struct Pictures {
    OwnedWorkArea wa;
    QImage image;
};

// Built on the first call and shared afterwards. Both benchmarks call this before their loops, so
// the fill is not timed.
const Pictures &Source() {
    static const Pictures pictures = [] {
        Pictures p{OwnedWorkArea(NewWorkArea(WA_RGB, kWidth, kHeight, nullptr)),
                   QImage(kWidth, kHeight, QImage::Format_RGB32)};
        const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = p.wa->GetAccess();
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            auto *line =
                reinterpret_cast<QRgb *>(p.image.scanLine(kHeight - 1 - y)); // work areas are bottom-up
            for (int x = 0; x < kWidth; ++x) {
                // The seed advances with each call, so the order blue, green, red is part of what
                // makes the pixels repeatable. Here c = 0, the left-to-right gradient, lands in
                // blue.
                const uint8_t b = SampleAt(x, y, 0, seed), g = SampleAt(x, y, 1, seed),
                              r = SampleAt(x, y, 2, seed);
                row[3 * x] = b;
                row[3 * x + 1] = g;
                row[3 * x + 2] = r;
                line[x] = qRgb(r, g, b);
            }
        }
        return p;
    }();
    return pictures;
}

// The result is created and freed inside the loop, so allocation counts towards the time, as it
// does in BM_QImageSmooth.
void BM_ResampleWA(benchmark::State &state) {
    const Pictures &source = Source();
    for (auto _ : state) {
        const OwnedWorkArea out =
            ResampleWA(source.wa.get(), static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                       RESAMPLE_BILINEAR, false, {}, nullptr, nullptr);
        benchmark::DoNotOptimize(out.get());
    }
}

void BM_QImageSmooth(benchmark::State &state) {
    const Pictures &source = Source();
    for (auto _ : state) {
        // The aspect ratio is ignored so that the output has exactly the requested size, as in the
        // ResampleWA call.
        QImage out = source.image.scaled(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)),
                                         Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        benchmark::DoNotOptimize(out.constBits());
    }
}

// Process CPU time counts the work of all threads, so a scaler gains nothing here by spreading its
// work over cores. The option also adds "/process_time" to the benchmark's name, which the lookup
// in main() relies on.
BENCHMARK(BM_ResampleWA)
    ->Args({200, 150})
    ->Args({2000, 1500})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();
BENCHMARK(BM_QImageSmooth)
    ->Args({200, 150})
    ->Args({2000, 1500})
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime();

// Keeps every run's time so the ratios can be printed after the table.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // With repetitions each run overwrites the one before under the same name, so the last one
        // is kept; aggregates and failed runs are passed over. Both benchmarks use milliseconds,
        // so the units cancel in the ratio.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedCPUTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

// Writes the QImage copy, whose scan lines already run from the top as P6 wants, so no row flip is
// needed. A file that cannot be opened is skipped silently, and the benchmarks still run.
void WritePpm(const char *path) {
    const QImage &image = Source().image;
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
    std::vector<uint8_t> line(3 * kWidth);
    for (int y = 0; y < kHeight; ++y) {
        // A QRgb is a packed integer, so its channels are taken out one by one into the red,
        // green, blue bytes of P6.
        const auto *in = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < kWidth; ++x) {
            line[3 * x] = static_cast<uint8_t>(qRed(in[x]));
            line[3 * x + 1] = static_cast<uint8_t>(qGreen(in[x]));
            line[3 * x + 2] = static_cast<uint8_t>(qBlue(in[x]));
        }
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

} // namespace

int main(int argc, char **argv) {
    // Both sides allocate megabytes per call; fixed thresholds keep glibc from handing the memory
    // back to the kernel between iterations, so neither pays fresh page faults every time.
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    QThreadPool::globalInstance()->setMaxThreadCount(1); // Qt's smooth scaler would use every core
    // Collects what is left for Google Benchmark. The loop starts at 0 because Initialize()
    // expects the program name in the first slot.
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-ppm=", 12) == 0)
            WritePpm(argv[i] + 12);
        else
            args.push_back(argv[i]);
    }
    // Initialize() takes out the flags it recognises and lowers the count through this pointer, so
    // it needs a variable of its own.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // These strings must match the Args() pairs above: {200, 150} is registered as
    // "BM_ResampleWA/200/150/process_time". If a filter left out either side, the line is not
    // printed.
    for (const char *size : {"200/150", "2000/1500"}) {
        const auto ours = reporter.times.find(std::string("BM_ResampleWA/") + size + "/process_time");
        const auto qt = reporter.times.find(std::string("BM_QImageSmooth/") + size + "/process_time");
        // Below 1 means that ResampleWA used less CPU time than Qt.
        if (ours != reporter.times.end() && qt != reporter.times.end())
            std::printf("ResampleWA / QImage smooth, %s: %.2f (target <= 1.5)\n", size,
                        ours->second / qt->second);
    }
    benchmark::Shutdown();
    return 0;
}
