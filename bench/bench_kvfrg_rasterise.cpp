// A 1000-vertex polygon and an ellipse drawn into a 4000x4000 mask, against QPainter's aliased
// drawing of the same shapes into a Format_Grayscale8 image.
#include "kvfrg_bench_ratio.h"

#include <kvfrg/kvfrg.h>
#include <kvwa/work_area.h>

#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPolygon>

#include <cmath>
#include <random>
#include <vector>

namespace {

constexpr int kSize = 4000;

// The angles rise in equal steps around (2000, 2000) with a radius of 1000 to 1899, so coordinates
// stay within 101 to 3899, inside the mask. The fixed seed gives both sides the same jagged
// outline.
const std::vector<POINT> &Star() {
    static const std::vector<POINT> points = [] {
        std::vector<POINT> p;
        std::mt19937 random(2);
        for (int i = 0; i < 1000; ++i) {
            const double angle = 2 * M_PI * i / 1000, radius = 1000 + double(random() % 900);
            p.push_back({LONG(2000 + radius * std::cos(angle)), LONG(2000 + radius * std::sin(angle))});
        }
        return p;
    }();
    return points;
}

// Zero picks the polygon and anything else the ellipse, matching the choice in BM_QPainter. The
// caller deletes the fragment.
FRAGMENT Shape(int which) {
    const VXRect box{100, 300, 3800, 3400};
    return which == 0 ? CreatePolygonFrg(Star().data(), int(Star().size()), 1, 0)
                      : CreateEllipticFrg(&box, 0);
}

void BM_Kvfrg(benchmark::State &state) {
    const VXRect area{0, 0, kSize, kSize};
    FRAGMENT mask = CreateEmptyMask(&area), shape = Shape(int(state.range(0)));
    // The mask is not cleared between passes: from the second one on, the union meets pixels that
    // the first has already set.
    for (auto _ : state)
        benchmark::DoNotOptimize(PutFragmentToMask(mask, shape, kBitOpUnion));
    DeleteFragment(shape);
    DeleteFragment(mask);
}

void BM_QPainter(benchmark::State &state) {
    QImage image(kSize, kSize, QImage::Format_Grayscale8);
    image.fill(0);
    QPolygon polygon;
    // Converted before the loop, so only drawing is timed.
    for (const POINT &p : Star())
        polygon << QPoint(p.x, p.y);
    for (auto _ : state) {
        QPainter painter(&image);
        // Without a pen only the interior is filled, with no outline stroke added to the
        // reference's work.
        painter.setPen(Qt::NoPen);
        painter.setBrush(Qt::white);
        if (state.range(0) == 0)
            painter.drawPolygon(polygon, Qt::OddEvenFill);
        else
            painter.drawEllipse(QRect(100, 300, 3800, 3400));
        // Ending the painter inside the loop completes the drawing before the pixels are handed
        // over.
        painter.end();
        benchmark::DoNotOptimize(image.constBits());
    }
}

BENCHMARK(BM_Kvfrg)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QPainter)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    QGuiApplication app(argc, argv);
    // The suffix is the shape argument, so each shape is compared with its own counterpart.
    return RunWithRatios(argc, argv, {{"BM_Kvfrg/0", "BM_QPainter/0"}, {"BM_Kvfrg/1", "BM_QPainter/1"}});
}
