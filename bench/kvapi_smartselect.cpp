// Smart select's work for one move: the grey window around the cursor smoothed, its edges found and
// the nearest searched, at r = 50 against a +-3 sigma FIR Gaussian with Sobel and hypot on the same
// window; and the time per move at r = 200.
#include "colorful_cups_wa.h"
#include "kvfrg_bench_ratio.h"

#include "selection/smart_edges.h"

#include <QImage>

#include <cmath>
#include <vector>

namespace {

using kvapi::selection::EdgeWindow;

// Cuts a square of grey values from the middle of the photograph and times two routes to its
// edges. Snap runs the library's smoothing, edge detection and nearest-edge search on a new copy
// in each iteration, while the FIR benchmark leaves its window untouched and writes to buffers of
// its own. Both take the same smoothing constant, which works out to 6.0, so main can divide their
// times.
constexpr double kSmartBenchSmoothing = (101 - 1) * 6 / 100.0; // smoothness 1

// The side is odd so that the centre pixel sits exactly at (radius, radius): 101 for radius 50.
// Reads are not clamped, so the photograph must measure at least the side in both directions.
EdgeWindow GreyWindow(int radius) {
    static const QImage photo = ColorfulCupsImage().convertToFormat(QImage::Format_Grayscale8);
    EdgeWindow window;
    window.side = 2 * radius + 1;
    window.values.resize(size_t(window.side) * size_t(window.side));
    const int left = photo.width() / 2 - radius, top = photo.height() / 2 - radius;
    for (int row = 0; row < window.side; ++row)
        for (int column = 0; column < window.side; ++column)
            window.At(row, column) = photo.constScanLine(top + row)[left + column];
    return window;
}

void Snap(benchmark::State &state, int radius) {
    const EdgeWindow grey = GreyWindow(radius);
    for (auto _ : state) {
        // Smoothing and edge detection work on the window in place, so each iteration needs
        // unprocessed values; the copy is part of the measured time.
        EdgeWindow window = grey;
        kvapi::selection::SmoothWindow(window, kSmartBenchSmoothing);
        kvapi::selection::DetectEdges(window, 800.0, 1000.0);
        benchmark::DoNotOptimize(kvapi::selection::NearestEdge(window, radius));
    }
}

void BM_SnapRadius50(benchmark::State &state) {
    Snap(state, 50);
}
BENCHMARK(BM_SnapRadius50)->Unit(benchmark::kMicrosecond);

void BM_SnapRadius200(benchmark::State &state) {
    Snap(state, 200);
}
BENCHMARK(BM_SnapRadius200)->Unit(benchmark::kMicrosecond);

// A separable FIR Gaussian over +-3 sigma, then Sobel and hypot: the usual way to the same gradients.
void BM_FirGaussianSobel50(benchmark::State &state) {
    const EdgeWindow grey = GreyWindow(50);
    const int n = grey.side;
    // With smoothing 6.0 this gives 6.0 * 6.5 / 20 + 0.5 = 2.45, so reach is ceil(7.35) = 8 and
    // there are 17 taps.
    const double sigma = std::clamp(kSmartBenchSmoothing, 0.0, 20.0) * 6.5 / 20 + 0.5;
    const int reach = int(std::ceil(3 * sigma));
    std::vector<double> taps(size_t(2 * reach + 1));
    double sum = 0;
    for (int k = -reach; k <= reach; ++k)
        sum += taps[size_t(k + reach)] = std::exp(-k * k / (2 * sigma * sigma));
    // Cutting the tails leaves a sum other than 1; dividing by it keeps a flat area at its own
    // grey value.
    for (double &tap : taps)
        tap /= sum;
    std::vector<double> rows(size_t(n) * n), smooth(size_t(n) * n), magnitude(size_t(n) * n);
    const auto at = [n](int r, int c) { return size_t(r) * size_t(n) + size_t(c); };
    for (auto _ : state) {
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                double v = 0;
                // Past the border the edge pixel is repeated, so the weights still add up to 1
                // there.
                for (int k = -reach; k <= reach; ++k)
                    v += taps[size_t(k + reach)] * grey.At(r, std::clamp(c + k, 0, n - 1));
                rows[at(r, c)] = v;
            }
        for (int r = 0; r < n; ++r)
            for (int c = 0; c < n; ++c) {
                double v = 0;
                for (int k = -reach; k <= reach; ++k)
                    v += taps[size_t(k + reach)] * rows[at(std::clamp(r + k, 0, n - 1), c)];
                smooth[at(r, c)] = v;
            }
        // Sobel needs all eight neighbours, so the outermost ring is skipped and its magnitudes
        // stay 0.
        for (int r = 1; r < n - 1; ++r)
            for (int c = 1; c < n - 1; ++c) {
                const auto p = [&](int dr, int dc) { return smooth[at(r + dr, c + dc)]; };
                const double gx = p(-1, 1) + 2 * p(0, 1) + p(1, 1) - p(-1, -1) - 2 * p(0, -1) - p(1, -1);
                const double gy = p(1, -1) + 2 * p(1, 0) + p(1, 1) - p(-1, -1) - 2 * p(-1, 0) - p(-1, 1);
                magnitude[at(r, c)] = std::hypot(gx, gy);
            }
        benchmark::DoNotOptimize(magnitude.data());
    }
}
BENCHMARK(BM_FirGaussianSobel50)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv) {
    return RunWithRatios(argc, argv, {{"BM_SnapRadius50", "BM_FirGaussianSobel50"}});
}
