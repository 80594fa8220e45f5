// The median rank filter of radius 1 on the 8-bit grey picture. bench/picture_utils.sh compares
// it with ImageMagick's -statistic Median 3x3 on a grey MPC.
#include <benchmark/benchmark.h>

#include <lacewyn/picture/rank_filters.h>
#include <lacewyn/picture/wa_convert.h>

#include "picture_utils_source.h"

namespace {

void BM_RankMedian(benchmark::State &state) {
    const KvWA2000::WA &photo = picture_utils_bench::Photo();
    const lacewyn::OwnedWorkArea grey =
        lacewyn::ConvertWAType(8, const_cast<KvWA2000::WA *>(&photo), {}, nullptr, nullptr, nullptr, false);
    const lacewyn::ResampleProgress goOn = [](int, int) { return 1; };
    for (auto _ : state) {
        state.PauseTiming();
        lacewyn::OwnedWorkArea picture = lacewyn::NewWorkArea(*grey);
        state.ResumeTiming();
        benchmark::DoNotOptimize(
            lacewyn::RankFilterWA(picture.get(), 1, lacewyn::RankKernel::Median, goOn, nullptr, nullptr));
    }
}
BENCHMARK(BM_RankMedian)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    return picture_utils_bench::Main(argc, argv);
}
