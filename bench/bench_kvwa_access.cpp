// Work-area access against plain memory: reading rows, in-page bands, sharing copies, the first
// write after a copy and the unaligned one-bit rectangle copy. Prints each ratio to its reference.
#include <kvwa/kvwa.h>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

using namespace KvWA2000;

namespace {

// Sides shared by the picture benchmarks and their references, so both sides of a ratio move the
// same number of bytes.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;
constexpr int kBitSide = 8000;

WA &Picture() {
    // Built on the first call and never deleted. The benchmarks reach it before their timed loops,
    // so neither the allocation nor the fill below is timed.
    static WA *picture = [] {
        auto *wa = new WA(WA_RGB, kWidth, kHeight);
        auto writer = wa->GetAccess();
        for (int y = 0; y < kHeight; ++y) {
            // Writes the whole stride, any row padding included. The cast keeps the low byte: in
            // row 0, byte 40 gives 280, stored as 24.
            unsigned char *row = writer->GetWriteRow(y);
            for (int i = 0; i < wa->GetBPLine(); ++i)
                row[i] = static_cast<unsigned char>(i * 7 + y);
        }
        return wa;
    }();
    return *picture;
}

// Stride times rows rather than width times rows, so the vector reference copies exactly as much
// as the row and band loops do.
size_t PictureBytes() {
    return static_cast<size_t>(Picture().GetBPLine()) * kHeight;
}

std::vector<unsigned char> &Target() {
    // Filled with ones, which touches its pages before timing. No user resizes it, so the pointers
    // taken from it stay valid.
    static std::vector<unsigned char> target(PictureBytes(), 1);
    return target;
}

void BM_VectorCopy(benchmark::State &state) {
    const std::vector<unsigned char> source(PictureBytes(), 3);
    std::vector<unsigned char> &target = Target();
    for (auto _ : state) {
        // Both vectors have the same size, so the assignment reuses the existing storage. With a
        // larger source an allocation would enter the reference time.
        target = source;
        benchmark::DoNotOptimize(target.data());
    }
}

void BM_ReadRowCopy(benchmark::State &state) {
    WA &picture = Picture();
    const size_t stride = static_cast<size_t>(picture.GetBPLine());
    unsigned char *target = Target().data();
    for (auto _ : state) {
        // Taken inside the timed loop on purpose: the cost of getting the accessor counts, spread
        // over 3000 rows.
        auto reader = picture.GetReadAccess();
        for (int y = 0; y < kHeight; ++y)
            std::memcpy(target + y * stride, reader->GetReadRow(y), stride);
        benchmark::DoNotOptimize(target);
    }
}

void BM_InBandCopy(benchmark::State &state) {
    WA &picture = Picture();
    const size_t stride = static_cast<size_t>(picture.GetBPLine());
    unsigned char *target = Target().data();
    for (auto _ : state) {
        for (int first = 0; first < kHeight; first += 256) {
            // 3000 is not a multiple of 256: the twelfth band starts at row 2816 and has only 184
            // rows. Without the limit, the copy would run past the end of the target.
            const int rows = std::min(256, kHeight - first);
            auto band = picture.GetBand(first, rows, 0);
            // One copy for the whole band, which relies on its rows lying one after another at the
            // picture's stride.
            std::memcpy(target + first * stride, band->GetAddress(), rows * stride);
        }
        benchmark::DoNotOptimize(target);
    }
}

void BM_WACopy(benchmark::State &state) {
    WA &picture = Picture();
    for (auto _ : state) {
        // Construction and destruction both fall inside the iteration. The goal of 0.001 of a full
        // copy leaves no room for duplicating the pixels here.
        WA copy(picture);
        benchmark::DoNotOptimize(&copy);
    }
}

void BM_BandMemcpy(benchmark::State &state) {
    // 256 rows of the picture, the amount of data against which the first write after a copy is
    // judged.
    const size_t bytes = static_cast<size_t>(Picture().GetBPLine()) * 256;
    std::vector<unsigned char> source(bytes, 5), target(bytes, 6);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
    }
}

void BM_FirstWriteAfterCopy(benchmark::State &state) {
    WA &picture = Picture();
    for (auto _ : state) {
        // Only the SetPixel call runs with the clock on. The clock stops again before the inner
        // scope closes, so destroying the writer and the copy is not timed, and it must be running
        // again when the iteration ends.
        state.PauseTiming();
        {
            WA copy(picture);
            auto writer = copy.GetAccess();
            state.ResumeTiming();
            writer->SetPixel(10, 1000, 1, 2, 3);
            state.PauseTiming();
        }
        state.ResumeTiming();
    }
}

WA &OneBitImage(int seed) {
    static std::map<int, WA *> images;
    // A new key gets a null pointer, which marks an image not made yet. The reference lets the
    // assignment below store into the map, so each seed is built once.
    WA *&image = images[seed];
    if (!image) {
        image = new WA(WA_1BIT, kBitSide, kBitSide);
        auto writer = image->GetAccess();
        // memset keeps the low byte of the value, so the pattern repeats every 256 rows: with seed
        // 1, row 255 is filled with 0.
        for (int y = 0; y < kBitSide; ++y)
            std::memset(writer->GetWriteRow(y), seed + y, static_cast<size_t>(image->GetBPLine()));
    }
    return *image;
}

void BM_OneBitRowsMemcpy(benchmark::State &state) {
    const size_t bytes = static_cast<size_t>(OneBitImage(1).GetBPLine()) * kBitSide;
    std::vector<unsigned char> source(bytes, 5), target(bytes, 6);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
    }
}

void BM_OneBitUnalignedCopy(benchmark::State &state) {
    WA &source = OneBitImage(1);
    WA &target = OneBitImage(2);
    // Starts 3 and 5 differ by two bits, so source bytes never line up with target bytes and have
    // to be shifted. The width of 7995 ends exactly at source pixel 8000 and at 7998 in the
    // target.
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadWriteWA::Copy(&target, POINT{3, 0}, &source, POINT{5, 0}, kBitSide - 5,
                                                   kBitSide, kBitOpCopy));
}

BENCHMARK(BM_VectorCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadRowCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InBandCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WACopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BandMemcpy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstWriteAfterCopy)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OneBitRowsMemcpy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneBitUnalignedCopy)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's real time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // Aggregates and runs without iterations are skipped, the latter also avoiding a division
        // by zero. The stored value is in seconds whatever unit a benchmark displays, so
        // millisecond and microsecond entries can be divided: 0.5 s over 100 iterations gives
        // 0.005. With repetitions, the last run stays.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration && run.iterations > 0)
                seconds[run.benchmark_name()] =
                    run.real_accumulated_time / static_cast<double>(run.iterations);
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Prints nothing if either benchmark did not run, as under a filter, or if the reference time is
// zero. The goal is only text: it is not compared with the ratio and does not affect the exit
// code.
void PrintRatio(const RatioReporter &reporter, const char *name, const char *reference, const char *goal) {
    const auto a = reporter.seconds.find(name);
    const auto b = reporter.seconds.find(reference);
    if (a == reporter.seconds.end() || b == reporter.seconds.end() || b->second <= 0)
        return;
    std::printf("%-24s / %-20s = %10.4f  (%s)\n", name, reference, a->second / b->second, goal);
}

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The names must equal the registered function names; a misspelt one silently drops its line.
    PrintRatio(reporter, "BM_ReadRowCopy", "BM_VectorCopy", "goal <= 1.15");
    PrintRatio(reporter, "BM_InBandCopy", "BM_VectorCopy", "goal <= 1.15");
    PrintRatio(reporter, "BM_WACopy", "BM_VectorCopy", "goal <= 0.001");
    PrintRatio(reporter, "BM_FirstWriteAfterCopy", "BM_BandMemcpy", "goal <= 1.5");
    PrintRatio(reporter, "BM_OneBitUnalignedCopy", "BM_OneBitRowsMemcpy", "goal <= 3");
    benchmark::Shutdown();
    return 0;
}
