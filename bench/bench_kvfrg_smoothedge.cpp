// The mask edge ramp of a 2000x2000 ellipse mask made with widths 5 and 101: the erosion and
// the average cost the same per pixel whatever the width.
#include "kvfrg_bench_ratio.h"

#include <kvfrg/kvfrg.h>

namespace {

void BM_SmoothEdge(benchmark::State &state) {
    const VXRect r{0, 0, 2000, 2000};
    FRAGMENT ellipse = CreateEllipticFrg(&r, 0);
    FRAGMENT mask = CreateMaskIndirect(ellipse, nullptr);
    for (auto _ : state) {
        EdgeAccessor *a = InitSmoothEdge(mask, int(state.range(0)));
        benchmark::DoNotOptimize(a);
        EndSmoothEdge(a);
    }
    DeleteFragment(mask);
    DeleteFragment(ellipse);
}

BENCHMARK(BM_SmoothEdge)->Arg(5)->Arg(101)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) { return RunWithRatios(argc, argv, {{"BM_SmoothEdge/101", "BM_SmoothEdge/5"}}); }
