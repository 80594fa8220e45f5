// Tracing and painting the outline of a noisy 2000x2000 mask, against building a QRegion from
// the same mask as a bitmap.
#include "kvfrg_bench_ratio.h"

#include <kvfrg/frg_bound.h>
#include <kvwa/work_area.h>

#include <QBitmap>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegion>

#include <random>

namespace {

constexpr int kSize = 2000;

// Noise of blobs: runs of selected pixels of random length.
std::vector<uint8_t> &Noise() {
    // Filled once, on the first call, from a fixed seed, so both benchmarks get the same mask in
    // every run.
    static std::vector<uint8_t> pixels = [] {
        std::vector<uint8_t> p(std::size_t(kSize) * kSize);
        std::mt19937 random(3);
        // Each pixel is drawn on its own and about two in three become 255, so a selected run
        // averages three pixels along a row.
        for (std::size_t i = 0; i < p.size(); ++i)
            p[i] = (random() % 3 != 0) ? 255 : 0;
        return p;
    }();
    return pixels;
}

void BM_KvfrgContour(benchmark::State &state) {
    const VXRect area{0, 0, kSize, kSize};
    FRAGMENT mask = CreateEmptyMask(&area);
    KvWA2000::WA *wa = GetMaskWA(mask);
    {
        // The inner scope ends the access before the work area is released and the mask is told
        // that its data changed.
        auto access = wa->GetAccess();
        for (int y = 0; y < kSize; ++y)
            std::copy_n(Noise().data() + std::size_t(y) * kSize, kSize, access->GetWriteRow(y));
    }
    wa->Release();
    FrgInternalDataChanged(mask);
    QImage image(kSize, kSize, QImage::Format_RGB32);
    image.fill(Qt::black);
    for (auto _ : state) {
        // Each pass starts from a zeroed bound and frees its private data at the end, so no pass
        // can reuse an outline traced by an earlier one.
        FRGBOUND bound{};
        bound.picture = {0, 0, kSize, kSize};
        bound.fragment = mask;
        QPainter painter(&image);
        benchmark::DoNotOptimize(PaintFrgBound(&bound, &painter, nullptr, nullptr));
        painter.end();
        FreeFrgBoundPrivateData(&bound);
    }
    DeleteFragment(mask);
}

void BM_QRegionFromBitmap(benchmark::State &state) {
    QImage mask(kSize, kSize, QImage::Format_Grayscale8);
    for (int y = 0; y < kSize; ++y)
        std::copy_n(Noise().data() + std::size_t(y) * kSize, kSize, mask.scanLine(y));
    for (auto _ : state) {
        // The conversion to a one-bit bitmap is inside the loop and counts towards the reference
        // time.
        QRegion region(QBitmap::fromImage(mask));
        benchmark::DoNotOptimize(region.rectCount());
    }
}

BENCHMARK(BM_KvfrgContour)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QRegionFromBitmap)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    // Must exist before the benchmarks run, as QBitmap is a pixmap.
    QGuiApplication app(argc, argv);
    return RunWithRatios(argc, argv, {{"BM_KvfrgContour", "BM_QRegionFromBitmap"}});
}
