// Colour reduction of the 4000 × 3000 picture to 64 and 256 colours with the dialog bypassed;
// bench/picture_adjust.sh compares it with ImageMagick's +dither -colors and writes the results
// for the RMSE comparison.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "lacewyn/picture/colour_reduction.h"
#include "picture_adjust_picture.h"

namespace {

using lacewyn::ApplyColourReduction;
using lacewyn::OwnedWorkArea;

void BM_Reduce(benchmark::State &state) {
    const KvWA2000::WA &picture = picture_adjust_bench::Picture();
    for (auto _ : state) {
        OwnedWorkArea result(ApplyColourReduction(&picture, nullptr, static_cast<int>(state.range(0))));
        benchmark::DoNotOptimize(result.get());
    }
}
BENCHMARK(BM_Reduce)->Arg(64)->Arg(256)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

// --write-reduced=N,FILE writes the picture reduced to N colours.
void WriteReduced(const char *countAndFile) {
    const char *comma = std::strchr(countAndFile, ',');
    if (!comma)
        return;
    OwnedWorkArea result(
        ApplyColourReduction(&picture_adjust_bench::Picture(), nullptr, std::atoi(countAndFile)));
    if (result)
        picture_adjust_bench::WritePpm(*result, comma + 1);
}

int main(int argc, char **argv) {
    return picture_adjust_bench::Main(argc, argv, "--write-reduced=", WriteReduced);
}
