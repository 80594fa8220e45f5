// Copy then Paste of a 500 x 500 selection of a four-layer chart, against writing the same
// selection blob into a QBuffer and reading it back, in the same run. The commands add the
// clipboard hand-over and the insertion of the piece as a layer. The ratio compares the best of
// several runs in processor time, as the machine may be shared.
#include "bench_flosses.h"
#include "process_time.h"

#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/clipboard/selection_blob.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/render/tools/chart_tools.h>

#include <testing/test_appcontext.h>

#include <QBuffer>
#include <QGuiApplication>

namespace {

using namespace lacewyn;

constexpr int kChartSide = 600;
constexpr int kLayers = 4;
constexpr int kSelectionSide = 500;

WAPtr ChartGrid(int seed) {
    WAPtr grid(new KvWA2000::WA(WA_RGB, kChartSide, kChartSide, nullptr, false));
    auto access = grid->GetAccess();
    for (int y = 0; y < kChartSide; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < kChartSide; ++x) {
            const bool empty = (x / 9 + y / 7 + seed) % 5 == 0;
            row[3 * x] = static_cast<uint8_t>((x / 13 + y / 11 + seed) % 24);
            row[3 * x + 1] = static_cast<uint8_t>(empty ? 1 : 0);
            row[3 * x + 2] = 0;
        }
    }
    return grid;
}

struct Fixture {
    Fixture() {
        static int argc = 1;
        static char name[] = "bench";
        static char *argv[] = {name};
        if (!QGuiApplication::instance())
            new QGuiApplication(argc, argv);
        UseBenchFlosses(doc);
        for (int i = 0; i < kLayers; ++i) {
            auto layer = std::make_unique<CLayer>();
            layer->first = ChartGrid(i);
            layer->second = ChartGrid(i + 3);
            layer->current = i == 0;
            layer->SetFlossArray(&doc.m_params.flosses);
            doc.m_layers.push_back(std::move(layer));
        }
        doc.RebuildStitchImage();
        VXRect rect{50, 50, kSelectionSide, kSelectionSide};
        FRAGMENT selection = CreateRectFrg(&rect, 0);
        doc.SetSelection(selection);
        DeleteFragment(selection);
    }

    // Takes back the layer and snapshot a paste added.
    void TakeBackPaste() {
        doc.m_layers.resize(kLayers);
        doc.SetCurrentLayer(0);
        doc.ClearChartUndo();
    }

    TestAppContext app;
    ScopedApp scoped{app};
    CLacewyn40Doc doc;
    ChartTools tools{doc};
    DocumentCommands documentCommands{doc, tools};
    ServiceRegistry services;
    ClipboardCommands commands{doc, tools, documentCommands, services};
};

Fixture &Data() {
    static Fixture fixture;
    return fixture;
}

int CopyThenPaste(Fixture &f) {
    f.commands.Copy();
    f.commands.Paste();
    return f.doc.GetLayerCount();
}

std::unique_ptr<CLacewyn40Doc> BlobWriteAndRead(Fixture &f) {
    QByteArray bytes;
    QBuffer out(&bytes);
    out.open(QIODevice::WriteOnly);
    f.doc.WriteSelectionAsProject(out);
    out.close();
    QBuffer in(&bytes);
    in.open(QIODevice::ReadOnly);
    return LoadDetachedProject(in, QStringLiteral("bench"));
}

void BM_CopyThenPaste(benchmark::State &state) {
    Fixture &f = Data();
    for (auto _ : state) {
        if (CopyThenPaste(f) != kLayers + 1)
            state.SkipWithError("the paste added no layer");
        state.PauseTiming();
        f.TakeBackPaste();
        state.ResumeTiming();
    }
}

void BM_BlobWriteAndRead(benchmark::State &state) {
    Fixture &f = Data();
    for (auto _ : state)
        benchmark::DoNotOptimize(BlobWriteAndRead(f));
}

BENCHMARK(BM_CopyThenPaste)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_BlobWriteAndRead)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Fixture &f = Data();
    // Interleaved, so a busy spell of the machine weighs on both alike.
    constexpr int kRuns = 25;
    double commands = 1e300, blob = 1e300;
    for (int i = 0; i < kRuns; ++i) {
        commands = std::min(commands, BestOf(1, [&] { return CopyThenPaste(f); }));
        f.TakeBackPaste();
        blob = std::min(blob, BestOf(1, [&] { return BlobWriteAndRead(f); }));
    }
    std::printf("Copy then Paste %.1f ms, blob write and read %.1f ms, ratio %.2f (target <= 1.15)\n",
                commands, blob, commands / blob);
    return 0;
}
