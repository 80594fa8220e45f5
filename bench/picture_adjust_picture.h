#pragma once
// The deterministic 4000 × 3000 picture of the adjustment benchmarks, and its PPM for
// ImageMagick (`--write-ppm=FILE` on either benchmark; see bench/picture_adjust.sh).
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "lacewyn/picture/wa_create.h"

namespace picture_adjust_bench {

using lacewyn::NewWorkArea;
using lacewyn::OwnedWorkArea;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Gradients with deterministic noise, like a photograph's texture.
inline uint8_t Sample(int x, int y, int c, uint32_t &seed) {
    seed = seed * 1664525u + 1013904223u;
    const int base = c == 0   ? x * 255 / kWidth
                     : c == 1 ? y * 255 / kHeight
                              : (x + y) * 255 / (kWidth + kHeight);
    return static_cast<uint8_t>(std::clamp(base + static_cast<int>(seed >> 27) - 16, 0, 255));
}

inline const KvWA2000::WA &Picture() {
    static const OwnedWorkArea picture = [] {
        OwnedWorkArea wa(NewWorkArea(int(WA_RGB), kWidth, kHeight, nullptr));
        auto access = wa->GetAccess();
        uint32_t seed = 12345;
        for (int y = 0; y < kHeight; ++y) {
            uint8_t *row = access->GetWriteRow(y);
            for (int x = 0; x < kWidth; ++x)
                for (int c = 0; c < 3; ++c)
                    row[3 * x + c] = Sample(x, y, c, seed);
        }
        return wa;
    }();
    return *picture;
}

// Top row first, red, green, blue.
inline void WritePpm(const KvWA2000::ReadWA &wa, const char *path) {
    FILE *f = std::fopen(path, "wb");
    if (!f)
        return;
    const int width = wa.GetW();
    std::fprintf(f, "P6\n%d %d\n255\n", width, wa.GetH());
    auto access = wa.GetReadAccess();
    std::vector<uint8_t> line(3 * width);
    for (int y = wa.GetH() - 1; y >= 0; --y) {
        const uint8_t *row = access->GetReadRow(y);
        for (int x = 0; x < width; ++x)
            for (int c = 0; c < 3; ++c)
                line[3 * x + c] = row[3 * x + 2 - c];
        std::fwrite(line.data(), 1, line.size(), f);
    }
    std::fclose(f);
}

// Handles --write-ppm=FILE and the benchmark's own option (`option`, called with the text after
// it), and hands the rest to Google Benchmark.
template <typename Option> int Main(int argc, char **argv, const char *option, Option handle) {
    std::vector<char *> args;
    const size_t optionLength = std::strlen(option);
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--write-ppm=", 12) == 0)
            WritePpm(Picture(), argv[i] + 12);
        else if (std::strncmp(argv[i], option, optionLength) == 0)
            handle(argv[i] + optionLength);
        else
            args.push_back(argv[i]);
    }
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}

} // namespace picture_adjust_bench
