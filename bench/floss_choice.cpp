// The picture floss choice on a 4000 x 3000 picture with the largest shipped brand, against its
// floor: the reduction to 320 x 240 plus one Lab conversion per reduced pixel.
#include "ratio_reporter.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/document/model/stitch_params.h>
#include <lacewyn/picture/lab_colour.h>
#include <lacewyn/picture/resample.h>

#include <testing/test_appcontext.h>

#include <QFile>

#include <random>

namespace {

using lacewyn::InitColorTables;
using lacewyn::LAB16;
using lacewyn::ResampleWA;
using lacewyn::RGB16;
using lacewyn::RgbToLab;

// Runs two benchmarks over one generated picture and then compares their times. Picture() builds
// that picture on its first call and keeps it for the life of the process, and each benchmark
// calls it before its loop so that the build is not timed. main hands the results to a reporter
// and asks for the ratio by benchmark name once both have run.
constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

KvWA2000::WA *Picture() {
    static KvWA2000::WA *picture = [] {
        auto *wa = new KvWA2000::WA(WA_RGB, kWidth, kHeight, nullptr, true);
        std::mt19937 random(7);
        auto access = wa->GetAccess();
        for (int y = 0; y < kHeight; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < kWidth; ++x) {
                // One noise value from 0 to 23 goes into all three channels of a pixel. The mask
                // wraps a sum above 255: at x = 3999 the ramp is 254, so noise 23 gives 277,
                // stored as 21.
                const int noise = static_cast<int>(random() % 24);
                row[3 * x] = static_cast<uint8_t>((x * 255 / kWidth + noise) & 0xFF);
                row[3 * x + 1] = static_cast<uint8_t>((y * 255 / kHeight + noise) & 0xFF);
                row[3 * x + 2] = static_cast<uint8_t>(((x + y) * 127 / kWidth + noise) & 0xFF);
            }
        }
        return wa;
    }();
    return picture;
}

void BM_ChooseColorsForPicture(benchmark::State &state) {
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped(app);
    const QString brand = app.Folders().brand + "DMC.dat";
    QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/DMC.dat"), brand);
    lacewyn::CStitchParams params;
    params.brandPath = brand;
    Picture(); // made before timing starts
    for (auto _ : state)
        params.ChooseColorsForPicture(32, Picture());
}

void BM_ResampleAndLabFloor(benchmark::State &state) {
    InitColorTables();
    Picture();
    for (auto _ : state) {
        const lacewyn::OwnedWorkArea small = ResampleWA(Picture(), 320, 240, 1, false, {}, nullptr, nullptr);
        auto access = small->GetReadAccess();
        uint32_t sum = 0;
        for (int y = 0; y < small->GetH(); ++y) {
            const uint8_t *row = access->GetReadRow(y);
            for (int x = 0; x < small->GetW(); ++x, row += 3) {
                // The bytes are taken in reverse order and widened by a shift, so 255 becomes
                // 65280 and not 65535.
                const RGB16 rgb{static_cast<uint16_t>(row[2] << 8), static_cast<uint16_t>(row[1] << 8),
                                static_cast<uint16_t>(row[0] << 8)};
                LAB16 lab{};
                RgbToLab(&rgb, &lab);
                // The sum may wrap, which does no harm: it only keeps the conversions from being
                // optimised away.
                sum += lab.L;
            }
        }
        benchmark::DoNotOptimize(sum);
        access = nullptr;
    }
}

// UseRealTime adds "/real_time" to the reported name, and main looks the result up with that
// suffix.
BENCHMARK(BM_ChooseColorsForPicture)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ResampleAndLabFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_ChooseColorsForPicture/real_time", "BM_ResampleAndLabFloor/real_time", 1.5);
    benchmark::Shutdown();
    return 0;
}
