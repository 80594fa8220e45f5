// Heap bytes that ten small edits leave behind in the undo history, for each kind of tool, on a
// 1000 x 1000 chart with five layers and a 2560 x 1600 picture. The reference is the document's
// own heap bytes; the ratio is what the heap holds after the edits over what it held before.
#include "bench_flosses.h"

#include "fake_tool_view.h"

#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/render/tools/chart_tools.h>
#include <lacewyn/render/tools/mouse_flags.h>

#include <testing/test_appcontext.h>

#include <QGuiApplication>

#include <malloc.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

namespace {

using namespace lacewyn;
using lacewyn::testing_support::FakeToolView;

constexpr int kSide = 1000;
constexpr int kEdits = 10;
constexpr double kTarget = 1.2;
constexpr int kFirstPatchFloss = 12;
constexpr int kMotifSide = 60;

size_t HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

// Every cell of a grid written, so every band holds its memory as a real chart's does.
void FillLayer(CLayer &layer, int seed, bool sparse) {
    const auto access = layer.first->GetAccess();
    const auto second = layer.second->GetAccess();
    for (int y = 0; y < layer.GridHeight(); ++y) {
        uint8_t *row = access->GetWriteRow(y);
        std::fill_n(second->GetWriteRow(y), layer.second->GetBPLine(), 0);
        for (int x = 0; x < layer.GridWidth(); ++x) {
            const bool empty = sparse && (x / 9 + y / 7 + seed) % 3 != 0;
            row[3 * x] = static_cast<uint8_t>((x / 11 + y / 13 + seed) % 10);
            row[3 * x + 1] = empty ? kEmptyBit : 0;
            row[3 * x + 2] = 0;
        }
    }
}

// The cell of edit i: spread over the chart, each in other rows.
QPoint EditCell(int i) {
    return {60 + 90 * i, 45 + 95 * i};
}

std::unique_ptr<CLacewyn40Doc> NewDocument() {
    auto doc = std::make_unique<CLacewyn40Doc>();
    UseBenchFlosses(*doc);
    doc->m_pPicture = WAPtr(new KvWA2000::WA(WA_RGB, 2560, 1600, nullptr, false));
    {
        const auto access = doc->m_pPicture->GetAccess();
        for (int y = 0; y < 1600; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < 3 * 2560; ++x)
                row[x] = static_cast<uint8_t>(x * 7 + y);
        }
    }
    for (int i = 0; i < 4; ++i) {
        auto layer = std::make_unique<CLayer>(kSide, kSide);
        FillLayer(*layer, i, i > 0);
        doc->m_layers.push_back(std::move(layer));
    }
    // Small patches of their own floss on the ground, one per thread edit.
    {
        const auto access = doc->m_layers[0]->first->GetAccess();
        for (int i = 0; i < kEdits; ++i)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 5; ++x)
                    access->GetWriteRow(EditCell(i).y() + y)[3 * (EditCell(i).x() + x)] =
                        static_cast<uint8_t>(kFirstPatchFloss + i);
    }
    // The fifth layer is a small motif the move tool drags around.
    auto motif = std::make_unique<CLayer>(kMotifSide, kMotifSide);
    FillLayer(*motif, 5, false);
    motif->position = QPoint(470, 470);
    doc->m_layers.push_back(std::move(motif));
    CLayer &edited = *doc->m_layers[2];
    edited.current = 1;
    for (int i = 0; i < kEdits; ++i) {
        const QPoint at = EditCell(i);
        edited.backStitches.AddUnique(std::make_unique<CBackStitch>(at.x(), at.y(), at.x() + 3, at.y() + 2, 1,
                                                                    1, &doc->m_params.flosses));
        edited.knots.AddKnot(
            std::make_unique<CFrenchKnot>(2 * at.x(), 2 * at.y(), 1, 1, &doc->m_params.flosses));
    }
    doc->SetCurrentLayer(2);
    doc->RebuildStitchImage();
    doc->m_nDisplayMode = DISPLAY_STITCHES;
    doc->m_params.penWidth = 5;
    doc->m_params.penShape = 0;
    doc->m_params.currentFloss = 3;
    return doc;
}

struct ToolKind {
    const char *name;
    std::function<void(CLacewyn40Doc &, ChartTools &, FakeToolView &, int)> edit;
};

const ToolKind kKinds[] = {
    {"pen",
     [](CLacewyn40Doc &doc, ChartTools &tools, FakeToolView &view, int i) {
         doc.PushUndo();
         const QPoint client = view.CellCentre(EditCell(i).x(), EditCell(i).y());
         tools.PenStrokeAt(client.x(), client.y(), view);
     }},
    {"back stitch",
     [](CLacewyn40Doc &doc, ChartTools &tools, FakeToolView &view, int) {
         doc.PushUndo();
         tools.DeleteBackStitch(*doc.m_layers[2], 0, view);
     }},
    {"thread", [](CLacewyn40Doc &, ChartTools &tools, FakeToolView &,
                  int i) { tools.ReplaceThread(kFirstPatchFloss + i); }},
    {"knot",
     [](CLacewyn40Doc &doc, ChartTools &tools, FakeToolView &view, int i) {
         doc.PushUndo();
         const QPoint client = view.CellCentre(EditCell(i).x(), EditCell(i).y());
         tools.DeleteKnot(*doc.m_layers[2], 0, client.x(), client.y(), view);
     }},
    {"move",
     [](CLacewyn40Doc &doc, ChartTools &tools, FakeToolView &view, int) {
         doc.m_nTool = 0;
         const QPoint from = doc.m_layers[4]->GetRect().center();
         const QPoint client = view.CellCentre(from.x(), kSide - 1 - from.y());
         tools.OnToolButtonDown(MK_LBUTTON, client, view);
         tools.OnToolMouseMove(MK_LBUTTON, client + QPoint(16, 0), view);
         tools.OnToolButtonUp(0, client + QPoint(16, 0), view);
     }},
};

// One tool kind in this process, so no other kind's freed memory is counted or reused.
void MeasureKind(const ToolKind &kind) {
    FakeToolView view(kSide, kSide);
    const size_t empty = HeapBytes();
    auto doc = NewDocument();
    ChartTools tools(*doc);
    const size_t document = HeapBytes() - empty;
    for (int i = 0; i < kEdits; ++i)
        kind.edit(*doc, tools, view, i);
    int depth = 0;
    for (const auto &snapshot : doc->m_undo)
        depth += snapshot != nullptr;
    const size_t after = HeapBytes() - empty;
    std::printf(
        "undo memory, %d %s edits (%d snapshots): %.1f MB over a %.1f MB document: %.2f (target <= %.1f)\n",
        kEdits, kind.name, depth, (static_cast<double>(after) - static_cast<double>(document)) / 1e6,
        document / 1e6, static_cast<double>(after) / static_cast<double>(document), kTarget);
}

} // namespace

int main(int argc, char **argv) {
    // Without an argument each kind runs in a process of its own: this program again, given the
    // kind's number.
    if (argc < 2) {
        int failed = 0;
        for (size_t i = 0; i < std::size(kKinds); ++i) {
            const std::string number = std::to_string(i);
            char *const childArguments[] = {argv[0], const_cast<char *>(number.c_str()), nullptr};
            pid_t child = 0;
            int status = 0;
            if (posix_spawn(&child, "/proc/self/exe", nullptr, nullptr, childArguments, environ) != 0 ||
                waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
                ++failed;
        }
        return failed == 0 ? 0 : 1;
    }
    const size_t kind = std::strtoul(argv[1], nullptr, 10);
    if (kind >= std::size(kKinds))
        return 2;
    QGuiApplication application(argc, argv);
    TestAppContext app;
    ScopedApp scoped{app};
    MeasureKind(kKinds[kind]);
    return 0;
}
