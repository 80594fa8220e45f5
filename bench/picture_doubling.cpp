// The doubling resampler (method 3), 2000 x 1500 to 4000 x 3000 24-bit: one pass straight into
// the destination. bench/picture_utils.sh compares it with ImageMagick's -resize 200%.
#include <benchmark/benchmark.h>

#include <lacewyn/picture/resample.h>

#include "picture_utils_source.h"

namespace {

void BM_Doubling(benchmark::State &state) {
    const KvWA2000::WA &photo = picture_utils_bench::Photo();
    lacewyn::OwnedWorkArea out = lacewyn::NewWorkArea(WA_RGB, 4000, 3000, nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(lacewyn::ResampleWAInto(out.get(), &photo, lacewyn::RESAMPLE_DOUBLING, {},
                                                         nullptr, nullptr, nullptr));
}
BENCHMARK(BM_Doubling)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    return picture_utils_bench::Main(argc, argv);
}
