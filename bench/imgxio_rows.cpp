// Row conversion and a whole read through imgxio, each beside the Qt call it stands against:
// stage 2 routine 4 (RGB to BGR) against QImage::rgbSwapped, and ImExp_ReadFile of a large PNG
// through cvpng against QImageReader::read alone. Prints the ratios at the end of the run.
#include "../imgxio/src/read_stages.h"
#include "../imgxio/src/registry.h"

#include <imgxio/imgxio.h>

#include <QImage>
#include <QImageReader>
#include <QImageWriter>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Times two pairs of benchmarks, a row conversion and a PNG read, where each pair works on the
// same input. The picture is generated once, and the PNG is written from it on the first call of
// PngFile, which also registers the converter that the imgxio read depends on. CopySink collects
// the rows of that read in memory. The reporter stores times while the benchmarks run, so main can
// ask it for ratios only afterwards.
constexpr int kWidth = 4000, kHeight = 3000;

QImage MakePicture() {
    QImage image(kWidth, kHeight, QImage::Format_RGB888);
    std::mt19937 random(7);
    for (int y = 0; y < kHeight; ++y) {
        uchar *line = image.scanLine(y);
        // Dividing x by 3 gives the pixel column, so the three channels share one ramp, with
        // separate noise of 0 to 7 on each byte. The cast wraps large values: in the last column
        // and row, 6998 / 16 = 437 is stored as 181 when the noise is 0.
        for (int x = 0; x < kWidth * 3; ++x)
            line[x] = static_cast<uchar>((x / 3 + y) / 16 + (random() & 7));
    }
    return image;
}

const QImage &Picture() {
    static QImage image = MakePicture();
    return image;
}

void StageRgbToBgr(benchmark::State &state) {
    const QImage &image = Picture();
    // The buffer is 32 bytes longer than the 12000-byte row; sinkRowLength below counts the row
    // alone.
    std::vector<uint8_t> output(static_cast<size_t>(kWidth) * 3 + 32);
    imgxio::RowContext context;
    context.width = kWidth;
    context.sinkRowLength = static_cast<size_t>(kWidth) * 3;
    context.output = output.data();
    const imgxio::RowRoutine routine = imgxio::Stage2Routine(4);
    for (auto _ : state) {
        for (int y = 0; y < kHeight; ++y) {
            // The context takes a writable pointer, hence the cast. The picture is shared by all
            // the benchmarks, so a routine that wrote through this pointer would change the input
            // of the later ones.
            context.intermediate = const_cast<uint8_t *>(image.constScanLine(y));
            routine(context);
            benchmark::DoNotOptimize(output.data());
        }
    }
}
BENCHMARK(StageRgbToBgr)->Unit(benchmark::kMillisecond);

void QtRgbSwapped(benchmark::State &state) {
    const QImage &image = Picture();
    for (auto _ : state) {
        // Called on a const reference, rgbSwapped returns a new image and leaves the shared one as
        // it was. Its time includes allocating that image, while the stage above reuses a single
        // output row.
        QImage swapped = image.rgbSwapped();
        benchmark::DoNotOptimize(swapped.constBits());
    }
}
BENCHMARK(QtRgbSwapped)->Unit(benchmark::kMillisecond);

std::string ExeFolder() {
    char path[4096];
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.find_last_of('/'));
}

// Call this before ImExp_ReadFile, even where the path is already known: the first call also loads
// the registry that names cvpng. Later calls only return the stored path.
const std::string &PngFile() {
    static std::string file = [] {
        char dir[] = "/tmp/imgxio_benchXXXXXX";
        std::string folder = ::mkdtemp(dir) ? dir : "/tmp";
        std::string png = folder + "/large.png", ini = folder + "/CONVERT.INI";
        QImageWriter(QString::fromStdString(png), "png").write(Picture());
        std::ofstream(ini) << "[Converters]\n0=cvpng.so\n";
        imgxio::LoadRegistryFrom(ini, ExeFolder(), ini);
        return png;
    }();
    return file;
}

// Keeps the picture as tightly packed 24-bit rows. SetSize has to come before the first PutRow,
// which copies without checking the row number or the buffer size.
class CopySink : public CAbstractReadWA {
public:
    int SetSize(int, int, int width, int height) override {
        // Widening the first factor makes the whole product size_t; the benchmark's picture needs
        // 4000 * 3000 * 3 = 36000000 bytes.
        pixels.resize(static_cast<size_t>(width) * height * 3);
        rowBytes = static_cast<size_t>(width) * 3;
        return 0;
    }
    int SetFormat(int, int, int) override { return 0; }
    int SetPalette(int, int, const uint8_t *, int) override { return 0; }
    int SetResolution(int, int, int, int) override { return 0; }
    int PutRow(int, int, int row, const uint8_t *data) override {
        // The row number sets the position, so rows may arrive in any order: with 12000-byte rows,
        // row 2 starts at byte 24000.
        std::memcpy(pixels.data() + static_cast<size_t>(row) * rowBytes, data, rowBytes);
        return 0;
    }
    int PutAlphaRow(int, int, int, const uint8_t *) override { return 0; }
    int SetAlpha(int, int, int) override { return 0; }
    std::vector<uint8_t> pixels;
    size_t rowBytes = 0;
};

void ImgxioReadPng(benchmark::State &state) {
    const std::string &file = PngFile();
    for (auto _ : state) {
        // A new sink for each iteration keeps the allocation of the pixels inside the timing, as
        // it is for the QImage in QtReadPng.
        CopySink sink;
        // SkipWithError does not leave the loop body; the current iteration finishes and the loop
        // then ends.
        if (!ImExp_ReadFile(&sink, nullptr, file.c_str(), kImExp24Bit, nullptr, nullptr, 0))
            state.SkipWithError("read failed");
        benchmark::DoNotOptimize(sink.pixels.data());
    }
}
BENCHMARK(ImgxioReadPng)->Unit(benchmark::kMillisecond);

void QtReadPng(benchmark::State &state) {
    const QString file = QString::fromStdString(PngFile());
    for (auto _ : state) {
        QImageReader reader(file, "png");
        QImage image = reader.read();
        benchmark::DoNotOptimize(image.constBits());
    }
}
BENCHMARK(QtReadPng)->Unit(benchmark::kMillisecond);

// Keeps each benchmark's time per iteration so the ratios can be printed after the run.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // Aggregate rows such as mean and median are passed over. When a benchmark is repeated under
    // one name, the last repetition replaces the earlier ones.
    void ReportRuns(const std::vector<Run> &runs) override {
        for (const Run &run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Prints nothing if either benchmark did not run or the reference took no time. Both times
    // must be in the same unit, as they are here in milliseconds: 6 against 4 prints 1.50x.
    void Ratio(const char *what, const char *ours, const char *reference) {
        if (times.count(ours) && times.count(reference) && times[reference] > 0)
            std::printf("%s: %.2fx of %s\n", what, times[ours] / times[reference], reference);
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char **argv) {
    ImExp_SetErrorReporter(
        [](QWidget *, int, const std::string &text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.Ratio("stage 2 routine 4", "StageRgbToBgr", "QtRgbSwapped");
    reporter.Ratio("ImExp_ReadFile through cvpng", "ImgxioReadPng", "QtReadPng");
    benchmark::Shutdown();
    return 0;
}
