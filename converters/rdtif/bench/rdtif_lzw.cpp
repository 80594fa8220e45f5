// Decoding a 4000 x 3000 picture through rdtif's entry points against libtiff, in one run: RGB
// with LZW and the horizontal predictor (libtiff's TIFFReadEncodedStrip), uncompressed RGB strips
// and uncompressed 8-bit palette strips (libtiff's TIFFReadScanline loop), and RGB in PackBits
// 16 x 16 tiles (libtiff's TIFFReadEncodedTile). Prints rdtif's time as a multiple of libtiff's.
#include <imgxio/convert.h>

#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <dlfcn.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace {

constexpr uint32_t kWidth = 4000;
constexpr uint32_t kHeight = 3000;

// imgxio's stream contract over a file descriptor.
class FileStream : public IOStream {
public:
    // A failed open leaves fd_ at -1; reads then deliver 0 bytes and the benchmark stops at the
    // header.
    explicit FileStream(const std::string &path) : fd_(open(path.c_str(), O_RDONLY)) {}
    ~FileStream() override { close(fd_); }
    uint32_t Read(void *buffer, uint32_t count) override {
        const ssize_t n = ::read(fd_, buffer, count);
        // End of file and a read error both come out as 0 bytes.
        return n > 0 ? uint32_t(n) : 0;
    }
    // The byte, word and write calls are stubs that touch no file, so this stream serves only a
    // reader that works through Read, Seek and Tell.
    uint8_t ReadByte() override { return 0; }
    uint16_t ReadWord() override { return 0; }
    uint32_t Write(const void *, uint32_t) override { return 0; }
    void WriteByte(const uint8_t *) override {}
    void WriteWord(const uint16_t *) override {}
    // Origin 0 counts from the start, 1 from the current place, any other value from the end.
    // position may be null; otherwise it receives the new offset.
    bool Seek(int32_t distance, int origin, uint32_t *position) override {
        const off_t at = lseek(fd_, distance, origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : SEEK_END);
        if (position)
            *position = uint32_t(at);
        return at >= 0;
    }
    uint32_t Tell() override { return uint32_t(lseek(fd_, 0, SEEK_CUR)); }
    void Flush() override {}

private:
    int fd_;
};

struct Plugin {
    void *handle = nullptr;
    RDReadHeaderFn readHeader = nullptr;
    RDSetupReadingFn setupReading = nullptr;
    RDReadBandFn readBand = nullptr;
    RDCleanUpFn cleanUp = nullptr;
};

// Loads rdtif.so once, on the first call, and keeps it until the process ends. The path is taken
// from the running executable, so the module must lie beside it and the working directory does not
// matter. Without the module there is nothing to measure, and the program exits.
Plugin &plugin() {
    static Plugin p = [] {
        Plugin loaded;
        const auto here = std::filesystem::read_symlink("/proc/self/exe").parent_path();
        loaded.handle = dlopen((here / "rdtif.so").c_str(), RTLD_NOW);
        if (!loaded.handle) {
            std::fprintf(stderr, "%s\n", dlerror());
            std::exit(1);
        }
        loaded.readHeader = reinterpret_cast<RDReadHeaderFn>(dlsym(loaded.handle, "RDReadHeader"));
        loaded.setupReading = reinterpret_cast<RDSetupReadingFn>(dlsym(loaded.handle, "RDSetupReading"));
        loaded.readBand = reinterpret_cast<RDReadBandFn>(dlsym(loaded.handle, "RDReadBand"));
        loaded.cleanUp = reinterpret_cast<RDCleanUpFn>(dlsym(loaded.handle, "RDCleanUp"));
        return loaded;
    }();
    return p;
}

// A smooth picture with some grain, so that LZW meets photograph-like data.
std::vector<uint8_t> makeRow(uint32_t y) {
    std::vector<uint8_t> row(kWidth * 3);
    // The seed depends on y alone, so the same row has the same bytes whenever it is made and the
    // pictures are alike from run to run.
    uint32_t seed = y * 2654435761u;
    for (uint32_t x = 0; x < kWidth; ++x) {
        seed = seed * 1103515245u + 12345u;
        // The top four bits give 0 to 15, so grain runs from -8 to 7.
        const int grain = int(seed >> 28) - 8;
        const double fx = x / double(kWidth), fy = y / double(kHeight);
        // The waves stay within 28 to 228, and within 20 to 235 with grain. The clamp matters for
        // the third channel, which starts at 0: at the top left corner a grain of -8 would
        // otherwise wrap to 248.
        row[3 * x] = uint8_t(std::clamp(int(128 + 100 * std::sin(6 * fx + 3 * fy)) + grain, 0, 255));
        row[3 * x + 1] = uint8_t(std::clamp(int(128 + 100 * std::cos(5 * fy - 2 * fx)) + grain, 0, 255));
        row[3 * x + 2] = uint8_t(std::clamp(int(255 * fx * fy) + grain, 0, 255));
    }
    return row;
}

// The values index names in writePicture, so both must keep the same order.
enum class Kind { Lzw, Raw, Palette, PackBitsTiles };

// Writes one test picture with libtiff and returns its path. The process id in the name keeps two
// runs at the same time from sharing a file.
std::string writePicture(Kind kind) {
    static const char *const names[] = {"lzw", "raw", "palette", "packbits_tiles"};
    const std::string path =
        (std::filesystem::temp_directory_path() /
         (std::string("bench_rdtif_") + names[int(kind)] + "_" + std::to_string(getpid()) + ".tif"))
            .string();
    const bool palette = kind == Kind::Palette;
    TIFF *tif = TIFFOpen(path.c_str(), "w");
    TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, kWidth);
    TIFFSetField(tif, TIFFTAG_IMAGELENGTH, kHeight);
    TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8);
    TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, palette ? 1 : 3);
    TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, palette ? PHOTOMETRIC_PALETTE : PHOTOMETRIC_RGB);
    TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
    TIFFSetField(tif, TIFFTAG_COMPRESSION,
                 kind == Kind::Lzw             ? COMPRESSION_LZW
                 : kind == Kind::PackBitsTiles ? COMPRESSION_PACKBITS
                                               : COMPRESSION_NONE);
    // Set after the compression, because libtiff knows the predictor tag only once a codec that
    // uses it has been chosen.
    if (kind == Kind::Lzw)
        TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL);
    if (palette) {
        // TIFF colour maps hold 16-bit values; times 257 stretches 0..255 to 0..65535. Red rises,
        // green falls and blue jumps: entry 100 has blue 700 % 256 = 188, stored as 48316.
        std::vector<uint16_t> map(3 * 256);
        for (int i = 0; i < 256; ++i) {
            map[i] = uint16_t(i * 257);
            map[256 + i] = uint16_t((255 - i) * 257);
            map[512 + i] = uint16_t((i * 7 % 256) * 257);
        }
        TIFFSetField(tif, TIFFTAG_COLORMAP, map.data(), map.data() + 256, map.data() + 512);
    }
    if (kind == Kind::PackBitsTiles) {
        constexpr uint32_t kTile = 16;
        TIFFSetField(tif, TIFFTAG_TILEWIDTH, kTile);
        TIFFSetField(tif, TIFFTAG_TILELENGTH, kTile);
        std::vector<uint8_t> tile(kTile * kTile * 3);
        // One row of tiles at a time: its 16 picture rows are made once and then cut into 250
        // tiles. 3000 is no multiple of 16, so the last tile row starts at 2992 and repeats row
        // 2999 for the 8 rows below the picture.
        for (uint32_t ty = 0; ty < kHeight; ty += kTile) {
            std::vector<std::vector<uint8_t>> rows;
            for (uint32_t y = ty; y < ty + kTile; ++y)
                rows.push_back(makeRow(std::min(y, kHeight - 1)));
            for (uint32_t tx = 0; tx < kWidth; tx += kTile) {
                // Bytes right of the picture would be 0; with a width of 4000, which is 250 whole
                // tiles, none are needed.
                for (uint32_t y = 0; y < kTile; ++y)
                    for (uint32_t x = 0; x < kTile * 3; ++x)
                        tile[y * kTile * 3 + x] = tx * 3 + x < kWidth * 3 ? rows[y][tx * 3 + x] : 0;
                TIFFWriteTile(tif, tile.data(), tx, ty, 0, 0);
            }
        }
    } else {
        // 3000 rows make 188 strips, the last with only 8 rows.
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, 16);
        for (uint32_t y = 0; y < kHeight; ++y) {
            std::vector<uint8_t> row = makeRow(y);
            // Turns RGB into one index per pixel within the same buffer. This works because pixel
            // x is written at x and read from 3 * x on, so no byte is overwritten before it is
            // used. The scanline then takes just the first 4000 bytes.
            if (palette)
                for (uint32_t x = 0; x < kWidth; ++x)
                    row[x] = uint8_t(row[3 * x] / 2 + row[3 * x + 1] / 2);
            TIFFWriteScanline(tif, row.data(), y, 0);
        }
    }
    TIFFClose(tif);
    return path;
}

// Writes each picture on its first request and afterwards returns the stored path. The references
// stay valid while more kinds are added, since a std::map does not move its elements.
const std::string &pictureFile(Kind kind) {
    static std::map<Kind, std::string> paths;
    auto found = paths.find(kind);
    if (found == paths.end())
        found = paths.emplace(kind, writePicture(kind)).first;
    return found->second;
}

const std::string &lzwFile() {
    return pictureFile(Kind::Lzw);
}

const std::string &rawFile() {
    return pictureFile(Kind::Raw);
}

// Plays imgxio's part for one whole read per iteration: header, setup, bands from top to bottom,
// clean-up. The module is loaded before the loop and so is not timed, while opening the file is,
// just as TIFFOpen is in the libtiff loops.
void readThroughRdtif(benchmark::State &state, const std::string &path) {
    Plugin &p = plugin();
    std::vector<uint8_t> band;
    for (auto _ : state) {
        FileStream stream(path);
        ConvImageParams params{};
        params.stream = &stream;
        // The caller supplies the palette storage; here it is the planes inside params itself.
        params.palette = params.palettePlanes;
        if (p.readHeader(&params, nullptr, 0) != 0) {
            state.SkipWithError("RDReadHeader failed");
            break;
        }
        // The host settles these two after the header is read, because they depend on what the
        // converter announced there.
        params.effectiveBandMode = params.bandMode;
        params.rowsPerBand = std::min(params.maxBandRows, 64);
        // band lives outside the loop, so its memory is reused from the second iteration on.
        band.resize(size_t(params.rowsPerBand) * size_t(params.bytesPerLine));
        int code = p.setupReading(&params);
        for (int row = 0; code == 0 && row < params.height; row += params.rowsPerBand) {
            params.bandFirstRow = row;
            // The last band is cut to what is left: with 64 rows a band, 46 full bands cover 2944
            // rows and the 47th holds 56.
            params.bandRows = std::min(params.rowsPerBand, params.height - row);
            code = p.readBand(&params, band.data());
        }
        // Runs after a failed band too, so the converter's state is released before the error ends
        // the loop.
        p.cleanUp(&params);
        if (code != 0) {
            state.SkipWithError("RDReadBand failed");
            break;
        }
        benchmark::DoNotOptimize(band.data());
    }
}

void BM_RdtifLzw(benchmark::State &state) {
    readThroughRdtif(state, lzwFile());
}

// Decodes strip by strip into one buffer, each strip replacing the one before. A size of -1 asks
// libtiff for the whole strip, which also suits the shorter last one.
void BM_LibtiffLzw(benchmark::State &state) {
    std::vector<uint8_t> strip;
    for (auto _ : state) {
        TIFF *tif = TIFFOpen(lzwFile().c_str(), "r");
        strip.resize(TIFFStripSize(tif));
        for (tstrip_t s = 0; s < TIFFNumberOfStrips(tif); ++s)
            TIFFReadEncodedStrip(tif, s, strip.data(), tsize_t(-1));
        TIFFClose(tif);
        benchmark::DoNotOptimize(strip.data());
    }
}

void BM_RdtifUncompressed(benchmark::State &state) {
    readThroughRdtif(state, rawFile());
}

// The libtiff side for both uncompressed pictures; a row is 12000 bytes for RGB and 4000 for
// palette.
void readScanlinesThroughLibtiff(benchmark::State &state, const std::string &path) {
    std::vector<uint8_t> row;
    for (auto _ : state) {
        TIFF *tif = TIFFOpen(path.c_str(), "r");
        row.resize(TIFFScanlineSize(tif));
        for (uint32_t y = 0; y < kHeight; ++y)
            TIFFReadScanline(tif, row.data(), y, 0);
        TIFFClose(tif);
        benchmark::DoNotOptimize(row.data());
    }
}

void BM_LibtiffUncompressed(benchmark::State &state) {
    readScanlinesThroughLibtiff(state, rawFile());
}

void BM_RdtifPalette(benchmark::State &state) {
    readThroughRdtif(state, pictureFile(Kind::Palette));
}

void BM_LibtiffPalette(benchmark::State &state) {
    readScanlinesThroughLibtiff(state, pictureFile(Kind::Palette));
}

void BM_RdtifPackBitsTiles(benchmark::State &state) {
    readThroughRdtif(state, pictureFile(Kind::PackBitsTiles));
}

// Decodes 250 x 188 = 47000 tiles of 768 bytes each. They are left as tiles, whereas the rdtif
// side has to deliver them as picture rows.
void BM_LibtiffPackBitsTiles(benchmark::State &state) {
    std::vector<uint8_t> tile;
    for (auto _ : state) {
        TIFF *tif = TIFFOpen(pictureFile(Kind::PackBitsTiles).c_str(), "r");
        tile.resize(TIFFTileSize(tif));
        for (ttile_t t = 0; t < TIFFNumberOfTiles(tif); ++t)
            TIFFReadEncodedTile(tif, t, tile.data(), tsize_t(-1));
        TIFFClose(tif);
        benchmark::DoNotOptimize(tile.data());
    }
}

// MinTime becomes part of the reported name, as in "/min_time:2.000". The names passed to ratio in
// main must match it, or the pair drops out of the summary without a message.
BENCHMARK(BM_RdtifLzw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_LibtiffLzw)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_RdtifUncompressed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LibtiffUncompressed)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RdtifPalette)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LibtiffPalette)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_RdtifPackBitsTiles)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_LibtiffPackBitsTiles)->Unit(benchmark::kMillisecond)->MinTime(1.0);

// Remembers each benchmark's time per iteration so the ratios can be printed at the end.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs) {
            // Keyed by the full name with its suffix; a later run of the same name replaces the
            // earlier one. All benchmarks here report milliseconds, so the unit cancels out in the
            // ratios.
            times[run.benchmark_name()] = run.GetAdjustedRealTime();
            cpuTimes[run.benchmark_name()] = run.GetAdjustedCPUTime();
        }
        // Hands on to the base class so that the usual table is still printed.
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> times;
    std::map<std::string, double> cpuTimes;
};

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    // Prints a pair only when both sides ran, so a filter on the command line just shortens the
    // summary. 30 ms against 25 ms prints 1.20. The limit is shown for the reader and does not
    // affect the exit code.
    auto ratio = [&](const char *ours, const char *theirs, double limit) {
        if (reporter.times.count(ours) && reporter.times.count(theirs))
            std::printf("%s / %s, real: %.2f (target <= %.1f), CPU %.2f\n", ours, theirs,
                        reporter.times[ours] / reporter.times[theirs], limit,
                        reporter.cpuTimes[ours] / reporter.cpuTimes[theirs]);
    };
    ratio("BM_RdtifLzw/min_time:2.000", "BM_LibtiffLzw/min_time:2.000", 1.0);
    ratio("BM_RdtifUncompressed/min_time:1.000", "BM_LibtiffUncompressed/min_time:1.000", 1.2);
    ratio("BM_RdtifPalette/min_time:1.000", "BM_LibtiffPalette/min_time:1.000", 1.2);
    ratio("BM_RdtifPackBitsTiles/min_time:1.000", "BM_LibtiffPackBitsTiles/min_time:1.000", 1.2);
    for (const Kind kind : {Kind::Lzw, Kind::Raw, Kind::Palette, Kind::PackBitsTiles})
        std::remove(pictureFile(kind).c_str());
    return 0;
}
