// Cell operations over a 2000 x 2000 grid against a raw row-pointer loop over the same cells.
#include "ratio_reporter.h"

#include "lacewyn_test_paths.h"

#include <lacewyn/document/model/layer.h>
#include <lacewyn/document/model/stitch_cell.h>
#include <lacewyn/document/model/stitch_params.h>

#include <testing/test_appcontext.h>

#include <QFile>

#include <algorithm>
#include <cstring>

namespace {

constexpr int kSide = 2000;

// A layer whose cells hold quarter stitches of kind 10 in flosses 0-7.
lacewyn::CLayer QuarterLayer() {
    lacewyn::CLayer layer(kSide, kSide);
    auto access = layer.first->GetAccess();
    for (int y = 0; y < kSide; ++y) {
        uint8_t *row = access->GetWriteRow(y);
        for (int x = 0; x < kSide; ++x) {
            // Diagonal stripes of flosses 0 to 7, so horizontal neighbours always differ and the
            // indexes stay within the eight flosses of the remap benchmark.
            row[3 * x] = static_cast<uint8_t>((x + y) & 7);
            // The kind sits above bit 0, so kind 10 is stored as 20 with bit 0 clear.
            row[3 * x + 1] = 10 << 1;
            row[3 * x + 2] = 0;
        }
    }
    return layer;
}

void BM_RawRowLoop(benchmark::State &state) {
    lacewyn::CLayer layer = QuarterLayer();
    for (auto _ : state) {
        // Accessors are taken anew in each pass, as in the merge benchmark, so both sides of that
        // ratio carry this cost.
        auto first = layer.first->GetAccess();
        auto second = layer.second->GetAccess();
        for (int y = 0; y < kSide; ++y) {
            uint8_t *a = first->GetWriteRow(y);
            uint8_t *b = second->GetWriteRow(y);
            for (int x = 0; x < kSide; ++x) {
                // The cast wraps 255 to 0 and the next line only toggles bit 1, so the loop can
                // run for any number of passes.
                a[3 * x] = static_cast<uint8_t>(a[3 * x] + 1);
                a[3 * x + 1] ^= 2;
                b[3 * x] = a[3 * x + 2];
            }
        }
        // Makes the compiler treat the written cells as observed, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
}

void BM_MergeQuarterStitches(benchmark::State &state) {
    lacewyn::CLayer layer = QuarterLayer();
    for (auto _ : state) {
        auto first = layer.first->GetAccess();
        auto second = layer.second->GetAccess();
        for (int y = 0; y < kSide; ++y) {
            uint8_t *a = first->GetWriteRow(y);
            uint8_t *b = second->GetWriteRow(y);
            for (int x = 0; x < kSide; ++x) {
                a[3 * x + 1] = 10 << 1; // back to kind 10, so every pass merges the same pair
                lacewyn::MergeStitchIntoCell(a + 3 * x, b + 3 * x, 7, 3);
            }
        }
        benchmark::ClobberMemory();
    }
}

void BM_FillSelection(benchmark::State &state) {
    lacewyn::CLayer layer = QuarterLayer();
    const QRect rect(0, 0, kSide, kSide);
    lacewyn::WAPtr mask(new KvWA2000::WA(WA_GRAY, kSide, kSide, nullptr, false));
    auto access = mask->GetAccess();
    // Sets every mask byte to 1, padding included, so the whole 2000 x 2000 rectangle is selected.
    for (int y = 0; y < kSide; ++y)
        std::memset(access->GetWriteRow(y), 1, static_cast<size_t>(mask->GetBPLine()));
    // Lets go of the write accessor before timing starts, so the mask is not held for writing
    // while the fills use it.
    access = nullptr;
    for (auto _ : state)
        layer.FillSelection({rect, mask.get(), false}, 2, 0);
}

void BM_RemapToFlosses(benchmark::State &state) {
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped(app);
    QFile::copy(QStringLiteral(LACEWYN_BIN_DIR "/DMC.dat"), app.Folders().brand + "DMC.dat");
    // Eight distinct flosses, and the same eight in reverse order: every cell changes each pass.
    lacewyn::CStitchParams old;
    old.flosses.resize(8);
    // Each channel stays within a byte up to i = 7, which gives 210, 45 and 70, and no two flosses
    // share a colour.
    for (int i = 0; i < 8; ++i) {
        lacewyn::CFlossColor &floss = old.flosses[static_cast<size_t>(i)];
        floss.red = static_cast<uint8_t>(30 * i);
        floss.green = static_cast<uint8_t>(255 - 30 * i);
        floss.blue = static_cast<uint8_t>(10 * i);
    }
    lacewyn::CStitchParams now = old;
    // Reversing moves floss i to 7 - i: floss 2, with colour 60, 195, 20, ends up at index 5. The
    // even count matters, since with an odd one the middle floss would keep its place and its
    // cells would not change.
    std::reverse(now.flosses.begin(), now.flosses.end());
    lacewyn::CLayer layer = QuarterLayer();
    for (auto _ : state)
        layer.RemapToFlosses(old, now);
}

// UseRealTime selects wall-clock time and appends /real_time to the reported name.
BENCHMARK(BM_RawRowLoop)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MergeQuarterStitches)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FillSelection)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RemapToFlosses)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // The suffix has to match the registrations above; removing UseRealTime there means changing
    // the names here too.
    const std::string raw = "BM_RawRowLoop/real_time";
    reporter.PrintRatio("BM_MergeQuarterStitches/real_time", raw, 4.0);
    reporter.PrintRatio("BM_FillSelection/real_time", raw, 2.0);
    reporter.PrintRatio("BM_RemapToFlosses/real_time", raw, 2.0);
    benchmark::Shutdown();
    return 0;
}
