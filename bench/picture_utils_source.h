/*
 * Photo() fills the shared picture on its first call, and later callers, WritePpm() among them,
 * read the same pixels. The seed is fixed, so a file written in one run matches the picture
 * measured in another. Main() writes the file as soon as it meets the option, before any benchmark
 * runs, and passes the other arguments on to Google Benchmark.
 */
#pragma once
// The picture the picture-utility benchmarks share: 2000 x 1500 24-bit, smooth gradients with a
// little deterministic noise, and a P6 copy of it for ImageMagick (`--write-ppm=FILE`).
#include <lacewyn/picture/wa_create.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace picture_utils_bench {

constexpr int kWidth = 2000;
constexpr int kHeight = 1500;

inline const KvWA2000::WA &Photo() {
    static const lacewyn::OwnedWorkArea wa = [] {
        lacewyn::OwnedWorkArea p = lacewyn::NewWorkArea(WA_RGB, kWidth, kHeight, nullptr);
        const KvWA2000::Ptr<KvWA2000::ReadWA::Access> access = p->GetAccess();
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c) {
                    seed = seed * 1664525u + 1013904223u;
                    // The base rises from 0 to 254 along x, y or the diagonal, where 3500 is width
                    // plus height. At x = 1000 and c = 0 it is 127, and noise of -8 to 7 makes
                    // that 119 to 134.
                    const int base = c == 0   ? x * 255 / kWidth
                                     : c == 1 ? y * 255 / kHeight
                                              : (x + y) * 255 / 3500;
                    row[3 * x + c] = static_cast<uint8_t>(std::clamp(base + int(seed >> 28) - 8, 0, 255));
                }
        }
        return p;
    }();
    return *wa;
}

// Rows top first, as P6 holds them; work areas are bottom-up.
inline void WritePpm(const char *path) {
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return;
    std::fprintf(f, "P6\n%d %d\n255\n", kWidth, kHeight);
    const auto access = Photo().GetReadAccess();
    std::vector<uint8_t> line(3 * kWidth);
    // Starts at row 1499, the top of the picture.
    for (int y = kHeight - 1; y >= 0; --y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < kWidth; ++x) {
            // Swaps blue, green, red into the order P6 needs.
            line[3 * x] = row[3 * x + 2];
            line[3 * x + 1] = row[3 * x + 1];
            line[3 * x + 2] = row[3 * x];
        }
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

// Handles `--write-ppm=FILE`, then runs the registered benchmarks.
inline int Main(int argc, char **argv) {
    std::vector<char *> args;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-ppm=", 12) == 0)
            WritePpm(argv[i] + 12);
        else
            args.push_back(argv[i]);
    }
    // Initialize() lowers this count as it removes the flags it knows.
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace picture_utils_bench
