// Paints a 6000x4000 24-bit picture into a 1920x1080 RGB32 image with DrawInitialPicture (a draw
// context made and deleted per paint) at 1:4, 1:2, 1:1 and 2:1, against QPainter::drawImage with
// fast transformation of the same region from a prepared RGB32 image. Prints the time ratios.
#include <lacewyn/render/picture/picture_display.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>

namespace {

// At 1:1 and 2:1 the picture overflows the 1920 x 1080 window on both axes; at 1:4 it fits with
// room to spare.
constexpr int kWidth = 6000, kHeight = 4000;
const QSize kWindow(1920, 1080);

// Fixes the zoom at num/den, scrolled to the origin and with no window, so each paint of a
// benchmark shows the same region.
class ZoomView : public lacewyn::PictureView {
public:
    ZoomView(int num, int den) : num_(num), den_(den) {}
    void GetZoom(int *numerator, int *denominator) const override { *numerator = num_, *denominator = den_; }
    QPoint GetScrollPosition() const override { return {}; }
    QWidget *Window() const override { return nullptr; }

private:
    int num_, den_;
};

// Puts the same random pixels into a document's picture and into a QImage, so both benchmarks draw
// equal content. The app and its scope are declared before doc, so they exist when the document is
// constructed and outlive it on destruction.
struct Fixture {
    Fixture() : rgb32(kWidth, kHeight, QImage::Format_RGB32) {
        doc = std::make_unique<lacewyn::CLacewyn40Doc>();
        doc->m_pPicture = lacewyn::WAPtr(new KvWA2000::WA(WA_RGB, kWidth, kHeight, nullptr, false));
        std::mt19937 engine(7);
        auto access = doc->m_pPicture->GetAccess();
        for (int y = 0; y < kHeight; ++y) {
            unsigned char *row = access->GetWriteRow(y);
            auto *line = reinterpret_cast<QRgb *>(rgb32.scanLine(kHeight - 1 - y));
            for (int x = 0; x < kWidth; ++x) {
                const unsigned v = engine();
                // One engine value gives three channels: 0x112233 is stored as 0x33, 0x22, 0x11 in
                // blue, green, red order.
                row[3 * x] = uint8_t(v), row[3 * x + 1] = uint8_t(v >> 8), row[3 * x + 2] = uint8_t(v >> 16);
                line[x] = qRgb(row[3 * x + 2], row[3 * x + 1], row[3 * x]);
            }
        }
    }
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped{app};
    std::unique_ptr<lacewyn::CLacewyn40Doc> doc;
    QImage rgb32;
};

Fixture &fixture() {
    static Fixture f;
    return f;
}

void BM_DrawInitialPicture(benchmark::State &state) {
    const ZoomView view(int(state.range(0)), int(state.range(1)));
    QImage target(kWindow, QImage::Format_RGB32);
    QPainter painter(&target);
    for (auto _ : state) {
        lacewyn::DrawInitialPicture(*fixture().doc, view, painter);
        benchmark::DoNotOptimize(target.constBits());
    }
}

void BM_DrawImageRGB32(benchmark::State &state) {
    const int num = int(state.range(0)), den = int(state.range(1));
    QImage target(kWindow, QImage::Format_RGB32);
    QPainter painter(&target);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    // The scaled picture, cut to the window: 1500 x 1000 at 1:4, but 1920 x 1080 at 1:2, where the
    // whole would be 3000 x 2000.
    const QRect shown(0, 0, std::min(kWindow.width(), kWidth * num / den),
                      std::min(kWindow.height(), kHeight * num / den));
    // Maps the shown rectangle back to picture pixels: 1920 x 1080 comes from 3840 x 2160 at 1:2
    // and from 960 x 540 at 2:1.
    const QRectF source(0, 0, double(shown.width()) * den / num, double(shown.height()) * den / num);
    for (auto _ : state) {
        painter.drawImage(QRectF(shown), fixture().rgb32, source);
        benchmark::DoNotOptimize(target.constBits());
    }
}

// Each pair is numerator, denominator. Google Benchmark appends it to the name as "/1/4", the form
// PrintRatios() looks up.
#define ZOOMS Args({1, 4})->Args({1, 2})->Args({1, 1})->Args({2, 1})->Unit(benchmark::kMillisecond)
BENCHMARK(BM_DrawInitialPicture)->ZOOMS;
BENCHMARK(BM_DrawImageRGB32)->ZOOMS;

class RatioReporter : public benchmark::ConsoleReporter {
public:
    // The key carries no aggregate suffix, so with repetitions the median, reported after the
    // single runs, replaces their times.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration ||
                (run.run_type == Run::RT_Aggregate && run.aggregate_name == "median"))
                seconds_[run.run_name.str()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    void PrintRatios() const {
        for (const char *zoom : {"1/4", "1/2", "1/1", "2/1"}) {
            const auto a = seconds_.find(std::string("BM_DrawInitialPicture/") + zoom);
            const auto b = seconds_.find(std::string("BM_DrawImageRGB32/") + zoom);
            // A filter on the command line can leave out one side of a pair; that zoom then gets
            // no ratio.
            if (a != seconds_.end() && b != seconds_.end())
                std::printf("ratio DrawInitialPicture / drawImage at %s: %.2f\n", zoom,
                            a->second / b->second);
        }
    }

private:
    std::map<std::string, double> seconds_;
};

} // namespace

int main(int argc, char **argv) {
    // Qt picks its platform plugin when the application object is constructed, so this has to come
    // first. A value already in the environment is kept.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Fills both pictures now, because the first call would otherwise fall inside a timed loop.
    fixture();
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios();
    benchmark::Shutdown();
    return 0;
}
