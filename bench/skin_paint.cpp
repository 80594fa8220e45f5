// Paints a full-HD skinned dialog background and, in the same run, the reference: one 16 x 16
// tile spread over the same area with drawTiledPixmap. Prints the ratio of the two.
#include <lacewyn/dialogkit/skin_background.h>
#include <testing/test_appcontext.h>

#include <benchmark/benchmark.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <cstdio>

namespace {

const QSize kArea(1920, 1080);
// Real time per iteration in the benchmark's time unit, which cancels out in the ratio. A zero
// reference means no time was reported for that benchmark, and main then prints no ratio.
double g_skinSeconds = 0, g_referenceSeconds = 0;

void BM_SkinBackground(benchmark::State &state) {
    QImage target(kArea, QImage::Format_RGB32);
    const QSize tile = lacewyn::SkinTileSize();
    for (auto _ : state) {
        // Made and ended inside the loop in both benchmarks, so its set-up weighs on each side
        // alike.
        QPainter painter(&target);
        lacewyn::PaintSkinBackground(painter, kArea, tile, QRegion(QRect(QPoint(0, 0), kArea)));
    }
    benchmark::DoNotOptimize(target.bits());
}

void BM_TiledReference(benchmark::State &state) {
    QImage target(kArea, QImage::Format_RGB32);
    const QPixmap tile = lacewyn::App().LoadSkinBitmap(lacewyn::kSkinCentre);
    for (auto _ : state) {
        QPainter painter(&target);
        painter.drawTiledPixmap(QRect(QPoint(0, 0), kArea), tile);
    }
    benchmark::DoNotOptimize(target.bits());
}

// Local to this file: ratio_reporter.h has a class of the same name at global scope, and including
// it here would make the name ambiguous in main.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // With repetitions only the median stands for a benchmark.
            if (run.run_type == Run::RT_Aggregate && run.aggregate_name != "median")
                continue;
            const double seconds = run.GetAdjustedRealTime();
            // Matched by part of the name, so suffixes that the library adds do no harm; a later
            // report replaces an earlier one.
            if (run.benchmark_name().find("SkinBackground") != std::string::npos)
                g_skinSeconds = seconds;
            else if (run.benchmark_name().find("TiledReference") != std::string::npos)
                g_referenceSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace

BENCHMARK(BM_SkinBackground);
BENCHMARK(BM_TiledReference);

int main(int argc, char **argv) {
    // Must precede the application object, which picks its platform plugin when built; the skin
    // pixmaps in turn need that object.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    lacewyn::TestAppContext context(lacewyn::kSkinnedLook);
    lacewyn::ScopedApp scoped(context);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    if (g_referenceSeconds > 0)
        std::printf("skin background / one-tile drawTiledPixmap: %.2fx (target within 1.5x)\n",
                    g_skinSeconds / g_referenceSeconds);
    benchmark::Shutdown();
    return 0;
}
