// CopyWAConvert from 24-bit colour to 8-bit grey over the whole picture. bench/picture_utils.sh
// compares it with ImageMagick's -colorspace Gray.
#include <benchmark/benchmark.h>

#include <lacewyn/picture/wa_convert.h>

#include "picture_utils_source.h"

namespace {

void BM_ConvertToGrey(benchmark::State &state) {
    const KvWA2000::WA &photo = picture_utils_bench::Photo();
    lacewyn::OwnedWorkArea grey = lacewyn::NewWorkArea(WA_GRAY, photo.GetW(), photo.GetH(), nullptr);
    for (auto _ : state)
        benchmark::DoNotOptimize(lacewyn::CopyWAConvert(grey.get(), POINT{0, 0}, &photo, POINT{0, 0},
                                                        photo.GetW(), photo.GetH(), false));
}
BENCHMARK(BM_ConvertToGrey)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    return picture_utils_bench::Main(argc, argv);
}
