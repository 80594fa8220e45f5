// The magic wand on a photograph scaled to 4000 x 3000, single thread: the contiguous wand against
// a plain breadth-first search over the same predicate, the scan-line fill alone against that
// search on the same ready mask, and the similarity pass against a plain vector loop.
#include "colorful_cups_wa.h"
#include "kvfrg_bench_ratio.h"

#include "selection/magic_wand.h"
#include "selection/wa_holders.h"
#include "selection/wand_fill.h"

#include <kvwa/work_area.h>
#include <wahelpers/wa_helpers.h>

#include <cstring>
#include <deque>
#include <vector>

namespace {

using kvapi::selection::WandSimilarity;
using kvapi::selection::WandStyle;
using KvWA2000::Ptr;
using KvWA2000::WA;

// Measures a region fill from a seed and the colour test below it, each next to a simple
// counterpart. The benchmarks share one WandBench, built on first use, which holds the picture
// both as a work area and as packed bytes and picks a tolerance that makes the region large.
// MarkSimilar turns the bytes into a mask, and Bfs walks either that mask or the colour test
// directly, so it serves as the reference for two pairs.
constexpr int kWandBenchWidth = 4000, kWandBenchHeight = 3000;

struct WandBench {
    Ptr<WA> picture;
    std::vector<uint8_t> pixels; // the picture's rows, packed
    POINT seed{kWandBenchWidth / 2, kWandBenchHeight / 2};
    WandStyle style{1, 8, 0, 7};
    std::vector<uint8_t> similar; // the similarity mask of the style

    WandBench() {
        picture = ColorfulCupsWA(kWandBenchWidth, kWandBenchHeight);
        pixels.resize(size_t(kWandBenchWidth) * 3 * kWandBenchHeight);
        auto read = picture->GetReadAccess();
        for (int y = 0; y < kWandBenchHeight; ++y)
            std::memcpy(pixels.data() + size_t(y) * kWandBenchWidth * 3, read->GetReadRow(y),
                        size_t(kWandBenchWidth) * 3);
        // Raise the tolerance until the seed's region covers a third of the picture.
        while (Region() * 3 < int64_t(kWandBenchWidth) * kWandBenchHeight && style.tolerance < 256)
            style.tolerance += 8;
        // The goal is 4,000,000 of 12,000,000 pixels, and the limit of 256 ends the loop if that
        // is not reached. Region runs before the limit is checked, so similar matches the final
        // tolerance.
        std::printf("tolerance %d\n", style.tolerance);
    }

    // The packed bytes run in the opposite order to the returned triple: p[2] becomes element 0.
    // BM_PlainBfs and the plain vector loop must keep to the same order.
    std::array<int, 3> SeedColour() const {
        const uint8_t *p = pixels.data() + (size_t(seed.y) * kWandBenchWidth + size_t(seed.x)) * 3;
        return {p[2], p[1], p[0]};
    }

    // Uses the style as it stands at the call, so the mask goes stale when the tolerance changes
    // and has to be made again.
    void MarkSimilar() {
        similar.resize(size_t(kWandBenchWidth) * kWandBenchHeight);
        const WandSimilarity test(WA_RGB, style, SeedColour());
        for (int y = 0; y < kWandBenchHeight; ++y)
            test.Row(pixels.data() + size_t(y) * kWandBenchWidth * 3,
                     similar.data() + size_t(y) * kWandBenchWidth, kWandBenchWidth);
    }

    // Breadth first from the seed over a mask of similar pixels; answers the pixels reached.
    int64_t Bfs(const std::function<bool(int, int)> &isSimilar) const {
        // One byte for each pixel, allocated and zeroed in every call, so this cost is part of the
        // searches' measured time.
        std::vector<uint8_t> visited(size_t(kWandBenchWidth) * kWandBenchHeight);
        std::deque<POINT> queue{seed};
        visited[size_t(seed.y) * kWandBenchWidth + size_t(seed.x)] = 1;
        int64_t reached = 0;
        while (!queue.empty()) {
            const POINT p = queue.front();
            queue.pop_front();
            ++reached;
            for (const POINT d : {POINT{1, 0}, POINT{-1, 0}, POINT{0, 1}, POINT{0, -1}}) {
                const int x = p.x + d.x, y = p.y + d.y;
                // Must come before the index below: x = -1 would otherwise name the last pixel of
                // the previous row.
                if (x < 0 || y < 0 || x >= kWandBenchWidth || y >= kWandBenchHeight)
                    continue;
                uint8_t &seen = visited[size_t(y) * kWandBenchWidth + size_t(x)];
                if (seen || !isSimilar(x, y))
                    continue;
                // Marking on entry to the queue, not on removal, keeps a pixel with several
                // reached neighbours from being queued and counted twice.
                seen = 1;
                queue.push_back(POINT{x, y});
            }
        }
        return reached;
    }

    int64_t Region() {
        MarkSimilar();
        return Bfs([this](int x, int y) { return similar[size_t(y) * kWandBenchWidth + size_t(x)] != 0; });
    }
};

WandBench &Bench() {
    static WandBench bench;
    return bench;
}

void BM_WandContiguous(benchmark::State &state) {
    // Called ahead of the timed loop so that building the picture and choosing the tolerance are
    // not measured.
    WandBench &b = Bench();
    for (auto _ : state) {
        kvapi::selection::FragmentRef mask;
        if (kvapi::selection::MakeWandMask(nullptr, b.picture.get(), nullptr, b.seed, b.style, 0, mask) != 0)
            std::abort();
        benchmark::DoNotOptimize(mask.get());
    }
}
BENCHMARK(BM_WandContiguous)->Unit(benchmark::kMillisecond);

void BM_PlainBfs(benchmark::State &state) {
    WandBench &b = Bench();
    const WandSimilarity test(WA_RGB, b.style, b.SeedColour());
    for (auto _ : state) {
        // The colour is tested as the search meets a pixel. Only similar pixels are marked as
        // seen, so a dissimilar one can be tested up to four times, once from each neighbour.
        const int64_t reached = b.Bfs([&](int x, int y) {
            const uint8_t *p = b.pixels.data() + (size_t(y) * kWandBenchWidth + size_t(x)) * 3;
            return test.Similar({p[2], p[1], p[0]});
        });
        benchmark::DoNotOptimize(reached);
    }
}
BENCHMARK(BM_PlainBfs)->Unit(benchmark::kMillisecond);

void BM_FillAlone(benchmark::State &state) {
    WandBench &b = Bench();
    b.MarkSimilar();
    std::vector<uint8_t> copy;
    for (auto _ : state) {
        state.PauseTiming();
        // The fill gets writable rows, so every iteration starts from an unchanged mask; the
        // copying is kept off the clock.
        copy = b.similar;
        state.ResumeTiming();
        const int code =
            kvapi::selection::ScanFillClear([&](int y) { return copy.data() + size_t(y) * kWandBenchWidth; },
                                            kWandBenchWidth, kWandBenchHeight, b.seed.x, b.seed.y);
        benchmark::DoNotOptimize(code);
    }
}
BENCHMARK(BM_FillAlone)->Unit(benchmark::kMillisecond);

void BM_BfsOnReadyMask(benchmark::State &state) {
    WandBench &b = Bench();
    b.MarkSimilar();
    for (auto _ : state) {
        // The search only reads the mask, so unlike the fill it needs no fresh copy.
        const int64_t reached =
            b.Bfs([&](int x, int y) { return b.similar[size_t(y) * kWandBenchWidth + size_t(x)] != 0; });
        benchmark::DoNotOptimize(reached);
    }
}
BENCHMARK(BM_BfsOnReadyMask)->Unit(benchmark::kMillisecond);

void BM_SimilarityPass(benchmark::State &state) {
    WandBench &b = Bench();
    for (auto _ : state) {
        b.MarkSimilar();
        benchmark::DoNotOptimize(b.similar.data());
    }
}
BENCHMARK(BM_SimilarityPass)->Unit(benchmark::kMillisecond);

// The same predicate written out over a plain vector.
void BM_PlainVectorLoop(benchmark::State &state) {
    WandBench &b = Bench();
    const auto seed = b.SeedColour();
    const int t = b.style.tolerance;
    std::vector<uint8_t> out(size_t(kWandBenchWidth) * kWandBenchHeight);
    for (auto _ : state) {
        for (size_t i = 0; i < out.size(); ++i) {
            const uint8_t *p = b.pixels.data() + i * 3;
            // The comparison is strict: with t = 8 a channel difference of 7 passes and 8 does
            // not.
            out[i] =
                std::abs(p[2] - seed[0]) < t && std::abs(p[1] - seed[1]) < t && std::abs(p[0] - seed[2]) < t
                    ? 0xFF
                    : 0;
        }
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_PlainVectorLoop)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    return RunWithRatios(argc, argv,
                         {{"BM_WandContiguous", "BM_PlainBfs"},
                          {"BM_FillAlone", "BM_BfsOnReadyMask"},
                          {"BM_SimilarityPass", "BM_PlainVectorLoop"}});
}
