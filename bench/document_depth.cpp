// Colour-depth conversion of a 2560 x 1600 photograph, one thread: 24 to 8 bits with an octree
// palette undithered and dithered, and 24 to 4 bits dithered, against ImageMagick's own colour
// reduction of the same picture (minus its cost of reading and writing alone). Prints every time
// ratio and the error ratios: RMSE against the photo undithered, RMSE of 4 x 4 area averages
// dithered.
#include "ratio_reporter.h"

#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/depth/depth_rows.h>

#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using KvWA2000::Ptr;
using KvWA2000::WA;

// Runs three depth reductions through ConvertWADepth and through the ImageMagick command line and
// compares time and error. The setup, built on first use, holds the photo as plain RGB, as a WA
// for the conversion and as a file for ImageMagick. The benchmarks fill the reporter's times, then
// main repeats each case once to measure its error. The index into kDepthCases ties together the
// benchmark arguments, the names looked up and the target arrays.
constexpr char kDepthBenchPhoto[] = "/usr/share/wallpapers/ColorfulCups/contents/images/2560x1600.jpg";

// Pixels as red, green, blue bytes, row after row.
struct RgbPixels {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;
};

// dir comes first so that it exists when the constructor writes into it, and its destructor
// removes the files. When the photo can't be read, picture stays null, and main tests that before
// going on.
struct DepthBenchSetup {
    QTemporaryDir dir;
    RgbPixels photo;
    Ptr<WA> picture;

    DepthBenchSetup() {
        const QImage image = QImage(kDepthBenchPhoto).convertToFormat(QImage::Format_RGB888);
        if (image.isNull())
            return;
        photo = {image.width(), image.height(), {}};
        picture = new WA(WA_RGB, image.width(), image.height(), nullptr, false);
        const auto writer = picture->GetAccess();
        // Image line y goes into row y without a flip. ColoursOf reads row y back as line y, so
        // converted pixels line up with photo.rgb.
        for (int y = 0; y < image.height(); ++y) {
            const uint8_t *line = image.constScanLine(y);
            photo.rgb.insert(photo.rgb.end(), line, line + 3 * image.width());
            uint8_t *row = writer->GetWriteRow(y);
            for (int x = 0; x < image.width(); ++x) {
                row[3 * x] = line[3 * x + 2];
                row[3 * x + 1] = line[3 * x + 1];
                row[3 * x + 2] = line[3 * x];
            }
        }
        // MPC is ImageMagick's own pixel cache on disk, so the timed runs needn't decode the JPEG
        // again. The process is started directly here because MagickRun calls Setup(), which is
        // still being constructed.
        QProcess::execute("convert-im6.q16", {kDepthBenchPhoto, Path("p.mpc")});
    }
    QString Path(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }
};

DepthBenchSetup &Setup() {
    static DepthBenchSetup setup;
    return setup;
}

struct DepthCase {
    const char *name;
    int bits;
    bool dither;
    QStringList magick; // ImageMagick's options for the same reduction
};

// The order matters: the benchmark ranges and both target arrays in main use these positions.
const DepthCase kDepthCases[] = {
    {"8bit_plain", 8, false, {"+dither", "-colors", "256"}},
    {"8bit_dithered", 8, true, {"-dither", "FloydSteinberg", "-colors", "256"}},
    {"4bit_dithered", 4, true, {"-colors", "16"}},
};

// Limits ImageMagick to one thread. The "ppm:" prefix fixes an uncompressed output format, which
// keeps the writing cost small and even. Returns what QProcess::execute reports.
int MagickRun(const QStringList &options, const QString &output) {
    QStringList arguments = {"-limit", "thread", "1", Setup().Path("p.mpc")};
    arguments << options << "ppm:" + output;
    return QProcess::execute("convert-im6.q16", arguments);
}

void BM_ConvertWADepth(benchmark::State &state) {
    const DepthCase &c = kDepthCases[state.range(0)];
    for (auto _ : state) {
        WA *result = lacewyn::ConvertWADepth(Setup().picture.get(), c.bits, c.dither, true, nullptr, nullptr);
        benchmark::DoNotOptimize(result);
        // Each pass gives up its own result, so the time includes freeing the converted picture.
        result->Release();
    }
    state.SetLabel(c.name);
}

void BM_ImageMagick(benchmark::State &state) {
    const QString output = Setup().Path("timed.ppm");
    // An argument of -1 runs with no reduction options, which measures starting, reading and
    // writing alone. main subtracts that time from the other cases.
    for (auto _ : state)
        benchmark::DoNotOptimize(state.range(0) < 0 ? MagickRun({}, output)
                                                    : MagickRun(kDepthCases[state.range(0)].magick, output));
    state.SetLabel(state.range(0) < 0 ? "read and write only" : kDepthCases[state.range(0)].name);
}

BENCHMARK(BM_ConvertWADepth)->DenseRange(0, 2)->Unit(benchmark::kMillisecond)->UseRealTime();
// DenseRange includes both ends, so this gives -1, 0, 1 and 2. The fixed count adds
// "/iterations:3" to the names that main looks up.
BENCHMARK(BM_ImageMagick)->DenseRange(-1, 2)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Expands a WA of whatever depth to RGB: palette entries are fetched first if there are any, then
// each row is unpacked into one reused BGR buffer and appended with red and blue swapped.
RgbPixels ColoursOf(WA &wa) {
    RgbPixels out{wa.GetW(), wa.GetH(), {}};
    std::vector<PALETTEENTRY> palette(static_cast<size_t>(wa.GetPaletteSize()));
    if (!palette.empty())
        wa.GetPaletteEntries(0, static_cast<unsigned short>(palette.size()), palette.data());
    std::vector<uint8_t> bgr(static_cast<size_t>(wa.GetW()) * 3);
    const auto reader = wa.GetReadAccess();
    for (int y = 0; y < wa.GetH(); ++y) {
        lacewyn::UnpackRowToBgr(wa.GetType(), reader->GetReadRow(y), wa.GetW(), palette, bgr.data());
        for (size_t i = 0; i < bgr.size(); i += 3)
            out.rgb.insert(out.rgb.end(), {bgr[i + 2], bgr[i + 1], bgr[i]});
    }
    return out;
}

// An unreadable file gives a picture of size 0 x 0, which Rmse answers with -1.
RgbPixels ColoursOf(const QString &path) {
    const QImage image = QImage(path).convertToFormat(QImage::Format_RGB888);
    RgbPixels out{image.width(), image.height(), {}};
    for (int y = 0; y < image.height(); ++y)
        out.rgb.insert(out.rgb.end(), image.constScanLine(y), image.constScanLine(y) + 3 * image.width());
    return out;
}

// RMSE over every channel, of the pixels themselves (block 1) or of block x block averages.
double Rmse(const RgbPixels &a, const RgbPixels &b, int block) {
    if (a.width != b.width || a.height != b.height)
        return -1;
    double sum = 0;
    long count = 0;
    // Only whole blocks count, so up to block - 1 pixels at the right and bottom edges are left
    // out. 2560 x 1600 divides evenly into 640 x 400 blocks of 4.
    for (int by = 0; by + block <= a.height; by += block)
        for (int bx = 0; bx + block <= a.width; bx += block)
            for (int ch = 0; ch < 3; ++ch) {
                double sa = 0, sb = 0;
                for (int y = by; y < by + block; ++y)
                    for (int x = bx; x < bx + block; ++x) {
                        const size_t i = (static_cast<size_t>(y) * a.width + x) * 3 + ch;
                        sa += a.rgb[i];
                        sb += b.rgb[i];
                    }
                // Sums are compared before squaring, so errors of opposite sign within a block
                // cancel. A pixel 16 too bright beside one 16 too dark adds nothing at block 4,
                // but 256 each at block 1. That is what makes dithered results comparable.
                const double d = (sa - sb) / (block * block);
                sum += d * d;
                ++count;
            }
    return std::sqrt(sum / count);
}

} // namespace

int main(int argc, char **argv) {
    const QCoreApplication application(argc, argv);
    if (!Setup().picture) {
        std::printf("%s is missing (package plasma-workspace-wallpapers)\n", kDepthBenchPhoto);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    // Indexed like kDepthCases. The targets are only printed beside the results, and missing one
    // doesn't change the exit code.
    const double timeTargets[] = {0.25, 0.35, 0.35};
    const double errorTargets[] = {1.4, 1.2, 1.1};
    const double baseline = reporter.times["BM_ImageMagick/-1/iterations:3/real_time"];
    for (int i = 0; i < 3; ++i) {
        const DepthCase &c = kDepthCases[i];
        const std::string index = std::to_string(i);
        // Removing the baseline leaves the reduction itself: 900 ms with a baseline of 100 ms
        // counts as 800 ms, and 200 ms on our side then gives a ratio of 0.25.
        const double ours = reporter.times["BM_ConvertWADepth/" + index + "/real_time"];
        const double magick =
            reporter.times["BM_ImageMagick/" + index + "/iterations:3/real_time"] - baseline;
        // The timed results were released, so the case is converted once more for its pixels.
        // ColoursOf copies them out before the release.
        WA *converted =
            lacewyn::ConvertWADepth(Setup().picture.get(), c.bits, c.dither, true, nullptr, nullptr);
        const RgbPixels oursColours = ColoursOf(*converted);
        converted->Release();
        const QString magickFile = Setup().Path("quality.ppm");
        MagickRun(c.magick, magickFile);
        // Dithering trades exact pixels for correct local averages, so dithered cases are judged
        // on 4 x 4 blocks and the plain one pixel by pixel.
        const int block = c.dither ? 4 : 1;
        const double oursError = Rmse(oursColours, Setup().photo, block);
        const double magickError = Rmse(ColoursOf(magickFile), Setup().photo, block);
        std::printf(
            "%s: time %.0f ms vs ImageMagick %.0f ms: %.2f (target <= %.2f); RMSE%s %.2f vs %.2f: %.2f "
            "(target <= %.1f)\n",
            c.name, ours, magick, ours / magick, timeTargets[i], block > 1 ? " of 4 x 4 averages" : "",
            oursError, magickError, oursError / magickError, errorTargets[i]);
    }
    return 0;
}
