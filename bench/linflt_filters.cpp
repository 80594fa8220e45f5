// The window filters' runs on the photograph (4000 x 3000 unless FILTERS_PICTURE says) in the 24-bit
// Composite mode, each filter at the sizes bench/filters.sh compares with ImageMagick.
#include "colorful_cups_wa.h"
#include "filter_bench_size.h"

#include <linflt/filter_run.h>

#include <benchmark/benchmark.h>

namespace {

// Runs one filter over the whole photograph, with its code and window size taken from the
// benchmark's arguments. WorkAreaRows hands the filter the picture's rows on request, and
// BM_Filter starts a new run for each iteration, prepares the rows from 0 upwards and asks for one
// point in each. The points are summed so that the work cannot be optimised away.
class WorkAreaRows final : public linflt::RowSource {
public:
    explicit WorkAreaRows(KvWA2000::WA &wa) : access_(wa.GetReadAccess()) {}
    bool ReadRow(int y, int x, int count, void *pixels) override {
        // Three bytes to a pixel, so x = 10 starts at byte 30. Nothing is clamped here: x + count
        // must stay within the row.
        std::memcpy(pixels, access_->GetReadRow(y) + 3 * x, static_cast<size_t>(count) * 3);
        return true;
    }

private:
    KvWA2000::CPtr<KvWA2000::ReadWA::Access> access_;
};

KvWA2000::WA &Photo() {
    static KvWA2000::Ptr<KvWA2000::WA> photo =
        ColorfulCupsWA(FilterBenchPicture().width, FilterBenchPicture().height);
    return *photo;
}

void BM_Filter(benchmark::State &state) {
    KvWA2000::WA &photo = Photo();
    linflt::FilterSettings settings;
    settings.code = static_cast<int32_t>(state.range(0));
    settings.width = settings.height = static_cast<int32_t>(state.range(1));
    settings.background = 0x808080;
    WorkAreaRows rows(photo);
    uint64_t sum = 0;
    for (auto _ : state) {
        std::unique_ptr<linflt::FilterRun> run;
        // A nonzero answer means failure. The call sits in the timed loop, so its setup is
        // measured too.
        if (linflt::FilterRun::Start(settings, 16, photo.GetW(), photo.GetH(),
                                     {0, 0, photo.GetW(), photo.GetH()}, rows, &run)) {
            state.SkipWithError("the run did not start");
            return;
        }
        for (int y = 0; y < photo.GetH(); ++y) {
            run->PreprocessRow(y);
            // The column moves along with the row, and the remainder keeps it inside a picture
            // that is taller than wide.
            sum += run->Point(y % photo.GetW());
        }
    }
    benchmark::DoNotOptimize(sum);
}

using namespace linflt;
BENCHMARK(BM_Filter)
    ->ArgNames({"code", "size"})
    ->Args({kMinimum, 3})
    ->Args({kMinimum, 7})
    ->Args({kMaximum, 3})
    ->Args({kMaximum, 7})
    ->Args({kAveraging, 3})
    ->Args({kAveraging, 7})
    ->Args({kMedian, 3})
    ->Args({kMedian, 7})
    ->Args({kScatter, 3})
    ->Args({kEmboss, 3})
    ->Args({kSharpening, 3})
    ->Args({kHeavySharpening, 3})
    ->Args({kGraham, 3})
    ->Args({kMosaic, 3})
    ->Args({kFacetted, 3})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace

BENCHMARK_MAIN();
