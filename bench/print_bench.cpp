// One A4 page at 200 pixels per inch (1654 x 2338) of a 300 x 300-stitch chart of 200 flosses,
// drawn as a symbol chart, a stitch pattern and colour blocks with symbols, each against the time
// the program's JPEG encoder takes to encode that page (the publishing step that follows it).
#include "../lacewyn/render/print/tests/support/page_render.h"
#include "../lacewyn/render/print/tests/support/print_fixtures.h"
#include "process_time.h"

#include <lacewyn/render/print/document_pages.h>

#include <pelcodo/coder.h>
#include <pelcodo/ostream.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

using namespace lacewyn;
using namespace lacewyn::print::testing_support;

namespace {

constexpr int kWidth = 1654, kHeight = 2338;
constexpr RECT kPage{0, 0, kWidth, kHeight};

class MemorySink final : public Pelcodo::OStream {
public:
    void Write(const void *data, unsigned length) override {
        bytes.insert(bytes.end(), static_cast<const uint8_t *>(data),
                     static_cast<const uint8_t *>(data) + length);
    }
    void Finish() override {}
    std::vector<uint8_t> bytes;
};

struct Fixture {
    Fixture() {
        EnsureGuiApplication();
        doc = NewChartDoc(300, 300, SaturatedFlosses(200));
        // Whole and partial stitches of every floss, split cells among them.
        for (int y = 0; y < 300; ++y)
            for (int x = 0; x < 300; ++x) {
                const int floss = (x / 3 + y * 7) % 200;
                const int kind = (x + y) % 17 == 0 ? 11 : (x * y) % 23 == 0 ? 25 : 0;
                SetCell(*doc, x, y, floss, kind, {uint8_t((floss + 1) % 200), 0, 0});
            }
    }
    PrintTestApp app;
    std::unique_ptr<CLacewyn40Doc> doc;
};

Fixture &Chart() {
    static Fixture fixture;
    return fixture;
}

enum class PageKind { Symbols, Stitches, BlocksWithSymbols };

QImage DrawPage(PageKind kind) {
    CLacewyn40Doc &doc = *Chart().doc;
    return RenderPage(kWidth, kHeight, [&](QPainter &dc) {
        switch (kind) {
        case PageKind::Symbols:
            print::DrawChartPage(doc, dc, doc.m_pStitchImage.get(), 1, 1, kPage);
            break;
        case PageKind::Stitches:
            print::DrawChartPage(doc, dc, doc.m_pStitchImage.get(), 1, 2, kPage);
            break;
        case PageKind::BlocksWithSymbols:
            print::DrawColorBlocksPage(doc, dc, doc.m_pStitchImage.get(), 1, true, kPage);
            break;
        }
    });
}

// rgb: the page already in the coder's red-green-blue rows, so only the encode is timed.
size_t EncodePage(const QImage &rgb) {
    MemorySink sink;
    std::unique_ptr<Pelcodo::Coder, void (*)(Pelcodo::Coder *)> coder(
        Pelcodo::CreateCoder(&sink, kWidth, kHeight, true, 75, true, true, 2, 200, 200),
        Pelcodo::DeleteCoder);
    for (int y = 0; y < kHeight; ++y)
        coder->WriteRow(rgb.constScanLine(y));
    return sink.bytes.size();
}

void BM_DrawPage(benchmark::State &state) {
    Chart();
    for (auto _ : state)
        benchmark::DoNotOptimize(DrawPage(static_cast<PageKind>(state.range(0))));
}
void BM_EncodePage(benchmark::State &state) {
    const QImage page =
        DrawPage(static_cast<PageKind>(state.range(0))).convertToFormat(QImage::Format_RGB888);
    for (auto _ : state)
        benchmark::DoNotOptimize(EncodePage(page));
}
BENCHMARK(BM_DrawPage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EncodePage)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    // The process's first draw of each page makes its fonts, cell pictures and cell looks; later
    // pages of the same cells copy them.
    Chart();
    double first[3];
    for (int kind = 0; kind < 3; ++kind)
        first[kind] = BestOf(1, [&] { return DrawPage(static_cast<PageKind>(kind)); });
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const char *names[] = {"symbol chart", "stitch pattern", "colour blocks with symbols"};
    for (int kind = 0; kind < 3; ++kind) {
        const PageKind page = static_cast<PageKind>(kind);
        const QImage image = DrawPage(page).convertToFormat(QImage::Format_RGB888);
        const double draw = BestOf(5, [&] { return DrawPage(page); });
        const double encode = BestOf(5, [&] { return EncodePage(image); });
        std::printf("%-28s draw %8.1f ms, pelcodo encode %8.1f ms, ratio %.2f (target <= 1.2); first draw in "
                    "the process %.1f ms, "
                    "ratio %.2f\n",
                    names[kind], draw, encode, draw / encode, first[kind], first[kind] / encode);
    }
    return 0;
}
