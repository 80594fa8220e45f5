// One keystroke in the "Add text" dialog rebuilds the text layer and recomposes the chart; it
// should cost little more than the recomposition alone. 48-pixel text on a 600 x 600 chart of
// four layers (the base, two stitched layers and the text).
#include "ratio_reporter.h"

#include <lacewyn/dialogs/add_text_dlg.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>

#include <testing/test_appcontext.h>

#include <QApplication>
#include <QPlainTextEdit>

#include <benchmark/benchmark.h>

namespace {

using namespace lacewyn;

constexpr int kSide = 600;
constexpr int kFlosses = 24;

std::unique_ptr<CLayer> StitchedLayer(int width, int height, QPoint position, int seed) {
    auto layer = std::make_unique<CLayer>(width, height);
    layer->position = position;
    auto access = layer->first->GetAccess();
    for (int y = 0; y < height; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < width; ++x) {
            // Blocks of 7 x 5 cells share a floss, and the remainder keeps the index below the 24
            // flosses built in Setup. Cell (20, 12) with seed 3 gives 2 + 2 + 3 = 7.
            row[3 * x] = static_cast<uint8_t>((x / 7 + y / 5 + seed) % kFlosses);
            row[3 * x + 1] = static_cast<uint8_t>((x + y + seed) % 13 == 0 ? 1 : 0);
            row[3 * x + 2] = 0;
        }
    }
    return layer;
}

struct Setup {
    Setup() {
        doc = std::make_unique<CLacewyn40Doc>();
        doc->m_params.flosses.clear();
        for (int i = 0; i < kFlosses; ++i) {
            // Grey steps of ten; the last, 23 * 10 = 230, still fits in a byte, which limits
            // kFlosses to 26.
            const auto level = static_cast<uint8_t>(i * 10);
            doc->m_params.flosses.push_back(CFlossColor{"Bench", {}, "F", i, i, level, level, level});
        }
        doc->m_params.flossesChosen = 1;
        doc->m_params.BuildStitchBitmaps();
        doc->m_layers.push_back(StitchedLayer(kSide, kSide, {0, 0}, 0));
        doc->m_layers.front()->current = 1;
        // Both smaller layers lie inside the 600 x 600 base: this one ends at (340, 260), the next
        // at (570, 550).
        doc->m_layers.push_back(StitchedLayer(300, 200, {40, 60}, 3));
        doc->m_layers.push_back(StitchedLayer(250, 250, {320, 300}, 5));
        doc->RebuildStitchImage();

        dlg = std::make_unique<CAddTextDlg>();
        dlg->doc = doc.get();
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(48);
        dlg->font = font;
        // The text options' defaults: stitches with three-quarter edges, no back stitches.
        dlg->useStitch = 1;
        dlg->useThreeQuarter = 1;
        dlg->startCell = QPoint(100, 250);
        // Does nothing, so a keystroke is measured without any repaint through this callback.
        dlg->SetRepaint([](const QRect &) {});
        dlg->show();
        dlg->TextEdit().setPlainText(QStringLiteral("Lacewyn"));
    }

    TestAppContext app;
    ScopedApp scoped{app};
    std::unique_ptr<CLacewyn40Doc> doc;
    std::unique_ptr<CAddTextDlg> dlg;
};

// Never deleted: a static object would be destroyed after main has returned and its QApplication
// is gone, too late for the dialog's widgets. The first call must come after main has made the
// application.
Setup &Shared() {
    static Setup *setup = new Setup;
    return *setup;
}

void BM_Keystroke(benchmark::State &state) {
    Setup &s = Shared();
    bool longer = false;
    for (auto _ : state) {
        // Starting from the dialog's "Lacewyn", the first pass appends the exclamation mark and
        // the second removes it, so the text keeps changing.
        longer = !longer;
        s.dlg->TextEdit().setPlainText(longer ? QStringLiteral("Lacewyn!") : QStringLiteral("Lacewyn"));
    }
    state.counters["layers"] = s.doc->GetLayerCount();
}
BENCHMARK(BM_Keystroke)->Unit(benchmark::kMillisecond)->UseRealTime();

// Works on the same Setup, whose constructor has already opened the dialog with its text, so both
// benchmarks compose the same document.
void BM_RebuildStitchImage(benchmark::State &state) {
    Setup &s = Shared();
    for (auto _ : state)
        s.doc->RebuildStitchImage();
    state.counters["layers"] = s.doc->GetLayerCount();
}
// UseRealTime adds /real_time to the reported name, which main's lookup must include.
BENCHMARK(BM_RebuildStitchImage)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatio("BM_Keystroke/real_time", "BM_RebuildStitchImage/real_time", 1.5);
    benchmark::Shutdown();
    return 0;
}
