// The rotate command's transform (smooth edges, no fade, no fill) turning the 4000 × 3000 picture
// by 30 degrees; bench/picture_adjust.sh compares it with ImageMagick's -rotate 30.
#include <benchmark/benchmark.h>

#include "lacewyn/picture/transform.h"
#include "picture_adjust_picture.h"

namespace {

void BM_Rotate30(benchmark::State &state) {
    KvWA2000::WA &picture = const_cast<KvWA2000::WA &>(picture_adjust_bench::Picture());
    for (auto _ : state) {
        lacewyn::Transform transform;
        transform.SetSource(&picture, 0, 0, 0, 0, picture.GetW(), picture.GetH(), false, false);
        benchmark::DoNotOptimize(transform.Rotate(30, false));
    }
}
BENCHMARK(BM_Rotate30)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    return picture_adjust_bench::Main(argc, argv, "--no-option", [](const char *) {});
}
