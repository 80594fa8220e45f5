// Paints a 3000x2000 24-bit picture into a 1920x1080 RGB32 image through a draw context made
// per paint (direct path), at 4:1, 1:1 and 1:3, against QPainter::drawImage of the same rows
// wrapped as Format_BGR888 with the same scaling, and at 4:1 also against a pre-converted RGB32
// copy. Prints the time ratios after the run.
#include <kvblit/drawcontext.h>
#include <kvblit/kvdc.h>

#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

// Times one picture drawn by two routes into window-sized images. Picture holds the same random
// bytes in three forms, and the benchmarks take their scale as the two arguments num and den. The
// reporter collects times while the benchmarks run and divides them at the end, looking them up by
// names that contain those arguments.
constexpr int kWidth = 3000, kHeight = 2000;
const QSize kWindow(1920, 1080);

struct Picture {
    Picture() : wa(new KvWA2000::WA(WA_RGB, kWidth, kHeight)), bgr(kWidth, kHeight, QImage::Format_BGR888) {
        std::mt19937 engine(3);
        auto access = wa->GetAccess();
        for (int y = 0; y < kHeight; ++y) {
            unsigned char *row = access->GetWriteRow(y);
            for (int x = 0; x < kWidth * 3; ++x)
                row[x] = static_cast<unsigned char>(engine() >> 24);
            // The same rows, top row first.
            std::memcpy(bgr.scanLine(kHeight - 1 - y), row, size_t(kWidth) * 3);
        }
        // Converted only after all rows are filled, and outside the timed loops, so that
        // BM_DrawImageRGB32 does not pay for it.
        rgb32 = bgr.convertToFormat(QImage::Format_RGB32);
    }
    KvWA2000::WA *wa;
    QImage bgr;
    QImage rgb32;
};

Picture &picture() {
    static Picture p;
    return p;
}

// Window pixels per picture pixel as num / den.
void BM_Kvblit(benchmark::State &state) {
    const int num = int(state.range(0)), den = int(state.range(1));
    QImage target(kWindow, QImage::Format_RGB32);
    QPainter painter(&target);
    KvDC dc(&painter);
    const QRegion update(QRect(QPoint(0, 0), kWindow));
    for (auto _ : state) {
        KV_DRAWCONTEXT *c = WACreateDrawContext(picture().wa, nullptr);
        // Multiplying before dividing keeps the fraction: 3000 * 1 / 4 = 750, where 1 / 4 alone
        // would be 0. The source rectangle runs from kHeight to 0 because the work area's first
        // row is the picture's bottom one.
        c->SetXF(RECT{0, 0, kWidth * num / den, kHeight * num / den}, RECT{0, kHeight, kWidth, 0}, 0);
        c->Paint(&dc, &update, nullptr, 1, 1, nullptr);
        delete c;
        benchmark::DoNotOptimize(target.constBits());
    }
}

void DrawScaled(benchmark::State &state, const QImage &source) {
    const int num = int(state.range(0)), den = int(state.range(1));
    QImage target(kWindow, QImage::Format_RGB32);
    QPainter painter(&target);
    // The part of the picture the window shows.
    const QRect shown(0, 0, std::min(kWidth, kWindow.width() * den / num),
                      std::min(kHeight, kWindow.height() * den / num));
    for (auto _ : state) {
        if (num == den) {
            painter.drawImage(QPoint(0, 0), source, shown);
        } else {
            // Cropping first avoids scaling pixels that fall outside the window: at 3/1 shown is
            // 640 x 360 and becomes 1920 x 1080, while at 1/4 the whole 3000 x 2000 becomes 750 x
            // 500. Crop and scaling are both timed.
            const QImage scaled = source.copy(shown).scaled(shown.size() * num / den, Qt::IgnoreAspectRatio,
                                                            Qt::SmoothTransformation);
            painter.drawImage(QPoint(0, 0), scaled);
        }
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_DrawImageBGR888(benchmark::State &state) {
    DrawScaled(state, picture().bgr);
}
void BM_DrawImageRGB32(benchmark::State &state) {
    DrawScaled(state, picture().rgb32);
}

// The arguments become part of the name, as in BM_Kvblit/1/4, and PrintRatios looks the times up
// under exactly these names.
BENCHMARK(BM_Kvblit)->Args({1, 4})->Args({1, 1})->Args({3, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageBGR888)->Args({1, 4})->Args({1, 1})->Args({3, 1})->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawImageRGB32)->Args({1, 4})->Unit(benchmark::kMillisecond);

class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        // A repeated run's median is stored under the same key as its single runs and replaces
        // them when it is reported after them.
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        const std::pair<const char *, const char *> pairs[] = {{"BM_Kvblit/1/4", "BM_DrawImageBGR888/1/4"},
                                                               {"BM_Kvblit/1/1", "BM_DrawImageBGR888/1/1"},
                                                               {"BM_Kvblit/3/1", "BM_DrawImageBGR888/3/1"},
                                                               {"BM_Kvblit/1/4", "BM_DrawImageRGB32/1/4"}};
        for (const auto &[ours, theirs] : pairs) {
            const auto a = seconds_.find(ours), b = seconds_.find(theirs);
            if (a != seconds_.end() && b != seconds_.end())
                std::printf("ratio %s / %s: %.2f\n", ours, theirs, a->second / b->second);
        }
    }

private:
    // Times per iteration in the benchmark's own unit, milliseconds here; the two of a pair must
    // share a unit for their ratio to mean anything.
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // Builds the picture now, so that the first benchmark's timing does not include it.
    picture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
