// The chart renderers on a 500 x 500 chart in a 1920 x 1080 window at five zooms, against a
// fillRect of the same visible cells in their floss colours. Both sides paint once before the
// timing (the renderers' cell images made, the window image's pages touched), so what is timed
// is the repaint a user waits for while scrolling; wall-clock and processor time both printed.
#include "bench_flosses.h"
#include "ratio_reporter.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/render/chart_paint.h>

#include <testing/test_appcontext.h>

#include <QFontDatabase>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <utility>

namespace {

using namespace lacewyn;

constexpr int kSide = 500;
constexpr QSize kWindow(1920, 1080);
constexpr int kZooms[] = {31, 125, 500, 1000, 4000};
constexpr int kModes[] = {DISPLAY_SYMBOLS, DISPLAY_STITCHES, DISPLAY_BLOCKS, DISPLAY_BLOCKS_SYMBOLS};

struct Setup {
    Setup() {
        static int argc = 1;
        static char name[] = "bench_render_chart_paint";
        static char *argv[] = {name, nullptr};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        QFontDatabase::addApplicationFont(QStringLiteral(LACEWYN_BIN_DIR "/VXStitch.ttf"));
        QFont::insertSubstitution(QStringLiteral("Arial"), QStringLiteral("Liberation Sans"));
        doc = std::make_unique<CLacewyn40Doc>();
        UseBenchFlosses(*doc);
        auto layer = std::make_unique<CLayer>(kSide, kSide);
        layer->current = 1;
        auto access = layer->first->GetAccess();
        // Mostly full stitches in blobs of colour, some partial stitches, some empty cells.
        for (int y = 0; y < kSide; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < kSide; ++x) {
                const int pick = (x / 7 + y / 5) % 24;
                const bool partial = (x * 7 + y * 3) % 11 == 0;
                const bool empty = (x + y) % 13 == 0;
                row[3 * x] = static_cast<uint8_t>(pick);
                row[3 * x + 1] = static_cast<uint8_t>((partial ? 11 : 0) << 1 | (empty ? 1 : 0));
                row[3 * x + 2] = 0;
            }
        }
        doc->m_layers.push_back(std::move(layer));
        doc->m_pStitchImage = doc->m_layers[0]->first;
        doc->m_pSecondPlane = doc->m_layers[0]->second;
    }
    TestAppContext app;
    ScopedApp scoped{app};
    std::unique_ptr<CLacewyn40Doc> doc;
};

Setup &Shared() {
    static Setup *setup = new Setup;
    return *setup;
}

// The view of a mode and zoom; the document's display mode decides its geometry.
ViewGeometry ViewAt(int mode, int numerator) {
    Shared().doc->m_nDisplayMode = mode;
    ViewGeometry view;
    view.cellSize = Shared().doc->GetCellSize();
    view.documentSize = Shared().doc->GetDocumentSize();
    view.numerator = numerator;
    // Somewhere in the middle of the chart when it is larger than the window.
    const QSize total = view.ScrollTotal();
    view.scroll = {std::max(0, (total.width() - kWindow.width()) / 2),
                   std::max(0, (total.height() - kWindow.height()) / 2)};
    return view;
}

void BM_Paint(benchmark::State &state) {
    Setup &s = Shared();
    const int mode = static_cast<int>(state.range(0));
    const int numerator = static_cast<int>(state.range(1));
    const ViewGeometry view = ViewAt(mode, numerator);
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&image);
        painter.setClipRect(image.rect());
        painter.translate(-view.scroll);
        Draw(ChartPaint{*s.doc, view, painter, image.rect()});
    };
    paint();
    for (auto _ : state)
        paint();
}

// The reference: the same visible cells as filled rectangles of their floss colour.
void BM_FillRect(benchmark::State &state) {
    Setup &s = Shared();
    const ViewGeometry view = ViewAt(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
    const int cw = view.CellWidth(), ch = view.CellHeight();
    const EdgeRect cells = view.ClientRectToCells({0, 0, kWindow.width(), kWindow.height()}).Normalized();
    const int x0 = std::max(0, cells.left - 1), x1 = std::min(kSide, cells.right + 1);
    const int y0 = std::max(0, cells.top - 1), y1 = std::min(kSide, cells.bottom + 1);
    auto access = s.doc->m_pStitchImage->GetReadAccess();
    QImage image(kWindow, QImage::Format_ARGB32_Premultiplied);
    const auto paint = [&] {
        QPainter painter(&image);
        painter.translate(-view.scroll);
        for (int row = y1 - 1; row >= y0; --row) {
            const uint8_t *cellsRow = access->GetReadRow(row);
            for (int c = x0; c < x1; ++c) {
                const CFlossColor &f = s.doc->m_params.flosses[cellsRow[3 * c]];
                painter.fillRect(c * cw, (kSide - 1 - row) * ch, cw, ch, QColor(f.red, f.green, f.blue));
            }
        }
    };
    paint();
    for (auto _ : state)
        paint();
}

// Each paint right beside its reference, so both meet the same load on a shared machine.
void RegisterPairs() {
    using Function = void (*)(benchmark::State &);
    const std::pair<const char *, Function> pair[] = {{"BM_Paint", BM_Paint}, {"BM_FillRect", BM_FillRect}};
    for (const int mode : kModes)
        for (const int zoom : kZooms)
            for (const auto &[name, function] : pair)
                benchmark::RegisterBenchmark(name, function)
                    ->Args({mode, zoom})
                    ->Unit(benchmark::kMillisecond)
                    ->UseRealTime();
}

constexpr double kTarget = 1.5;
constexpr double kFramesPerSecond = 240;

} // namespace

int main(int argc, char **argv) {
    RegisterPairs();
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    for (const int mode : kModes)
        for (const int zoom : kZooms) {
            char ours[64], reference[64];
            std::snprintf(ours, sizeof ours, "BM_Paint/%d/%d/real_time", mode, zoom);
            std::snprintf(reference, sizeof reference, "BM_FillRect/%d/%d/real_time", mode, zoom);
            reporter.PrintRatios(ours, reference, kTarget);
            const auto frame = reporter.times.find(ours);
            if (zoom == 1000 && frame != reporter.times.end())
                std::printf("%s: %.0f frames/s, frame time over 1/%.0f s: %.2f (target <= 1.0)\n", ours,
                            1e3 / frame->second, kFramesPerSecond, frame->second * kFramesPerSecond / 1e3);
        }
    benchmark::Shutdown();
    return 0;
}
