// One-bit row copy at unaligned pixel offsets against a plain memcpy of the same rows. The
// ratio of the two is printed at the end; the shifted word copy should stay within 3x of memcpy.
#include "rows/row_ops.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr int64_t kRows = 8000;
constexpr int64_t kPixels = 8000;
constexpr int64_t kRowBytes = kPixels / 8;
// Room for the run to start a few pixels into the row, kept a multiple of four bytes.
constexpr int64_t kStride = kRowBytes + 4;

struct Rows {
    Rows() : src(kRows * kStride), dst(kRows * kStride) {
        std::mt19937 rng(8000);
        for (auto &b : src)
            b = static_cast<uint8_t>(rng());
        for (auto &b : dst)
            b = static_cast<uint8_t>(rng());
    }
    std::vector<uint8_t> src, dst;
};

Rows &SharedRows() {
    static Rows rows;
    return rows;
}

void BM_MemcpyRows(benchmark::State &state) {
    Rows &rows = SharedRows();
    for (auto _ : state) {
        for (int64_t r = 0; r < kRows; ++r)
            std::memcpy(rows.dst.data() + r * kStride, rows.src.data() + r * kStride, kRowBytes);
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kRows * kRowBytes);
}
BENCHMARK(BM_MemcpyRows)->Unit(benchmark::kMillisecond);

void BM_CombineBitsUnalignedCopy(benchmark::State &state) {
    Rows &rows = SharedRows();
    for (auto _ : state) {
        for (int64_t r = 0; r < kRows; ++r)
            KvWA2000::rows::CombineBits(rows.dst.data() + r * kStride, 6, rows.src.data() + r * kStride, 3,
                                        kPixels, kBitOpCopy);
        benchmark::DoNotOptimize(rows.dst.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(state.iterations() * kRows * kRowBytes);
}
BENCHMARK(BM_CombineBitsUnalignedCopy)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratio can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && !run.error_occurred)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto copy = reporter.times.find("BM_CombineBitsUnalignedCopy");
    const auto reference = reporter.times.find("BM_MemcpyRows");
    if (copy != reporter.times.end() && reference != reporter.times.end() && reference->second > 0)
        std::printf("Unaligned one-bit copy / memcpy: %.2fx (target within 3x)\n",
                    copy->second / reference->second);
    benchmark::Shutdown();
    return 0;
}
