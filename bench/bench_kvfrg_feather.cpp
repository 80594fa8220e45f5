// Feathering a 2000x2000 rectangle at edge widths 50 and 2000 (5 and 200 pixels), against a
// plain pass over the same buffer: bytes to doubles down the columns, then back along the rows.
#include "kvfrg_bench_ratio.h"

#include <kvfrg/kvfrg.h>

#include <vector>

namespace {

constexpr int kSize = 2000;

void BM_Feather(benchmark::State &state) {
    const VXRect r{0, 0, kSize, kSize};
    FRAGMENT rect = CreateRectFrg(&r, 0);
    const int width = int(state.range(0));
    for (auto _ : state) {
        // The edge is set before the mask is asked for, and both calls are timed along with the
        // mask's deletion.
        SetSmoothEdge(rect, width, 0, nullptr);
        FRAGMENT mask = GetSmoothMask(rect);
        benchmark::DoNotOptimize(mask);
        DeleteFragment(mask);
        state.PauseTiming();
        // Ends the smoothing off the clock, so the next pass sets the edge afresh.
        TerminateEdgeSmoothing(rect);
        state.ResumeTiming();
    }
    DeleteFragment(rect);
}

void BM_PlainPass(benchmark::State &state) {
    // The argument is in tenths of a pixel and the margin is added on both sides: 50 gives 2000 +
    // 2 * 5 = 2010, and 2000 gives 2400.
    const int side = kSize + 2 * int(state.range(0) / 10);
    std::vector<uint8_t> bytes(std::size_t(side) * side, 200);
    std::vector<double> line(static_cast<std::size_t>(side));
    for (auto _ : state) {
        // Stepping down a column moves a whole row's length per byte, so this half costs far more
        // in cache misses than the row half below. Halving and doubling are exact in a double (200
        // to 100.0 to 200), so every pass sees the same bytes.
        for (int x = 0; x < side; ++x) {
            for (int y = 0; y < side; ++y)
                line[std::size_t(y)] = bytes[std::size_t(y) * side + x] * 0.5;
            for (int y = 0; y < side; ++y)
                bytes[std::size_t(y) * side + x] = uint8_t(line[std::size_t(y)] * 2.0);
        }
        for (int y = 0; y < side; ++y) {
            uint8_t *row = bytes.data() + std::size_t(y) * side;
            for (int x = 0; x < side; ++x)
                line[std::size_t(x)] = row[x] * 0.5;
            for (int x = 0; x < side; ++x)
                row[x] = uint8_t(line[std::size_t(x)] * 2.0);
        }
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(BM_Feather)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainPass)->Arg(50)->Arg(2000)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // The first pair sets the wide edge against the narrow one, showing how the cost grows with
    // width; the others compare equal arguments.
    return RunWithRatios(argc, argv,
                         {{"BM_Feather/2000", "BM_Feather/50"},
                          {"BM_Feather/50", "BM_PlainPass/50"},
                          {"BM_Feather/2000", "BM_PlainPass/2000"}});
}
