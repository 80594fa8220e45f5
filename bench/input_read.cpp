// ReadImageFile on a 4000 x 3000 JPEG photograph against a bare QImageReader::read() of the same
// file in the same run; the ratio (ReadImageFile / QImageReader) is printed after the run.
// The photograph is a wallpaper of plasma-workspace-wallpapers cropped to size.
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include <benchmark/benchmark.h>

#include <QDir>
#include <QDirIterator>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>
#include <map>
#include <string>

namespace {

constexpr int kWidth = 4000, kHeight = 3000;

// The largest wallpaper JPEG, scaled and cropped to 4000 x 3000 and saved at quality 90.
const QString &Photograph() {
    static QTemporaryDir folder;
    static const QString path = [] {
        QString best;
        qint64 bestSize = 0;
        QDirIterator it("/usr/share/wallpapers", {"*.jpg", "*.jpeg"}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QFileInfo info(it.next());
            if (info.size() > bestSize) {
                best = info.filePath();
                bestSize = info.size();
            }
        }
        if (best.isEmpty())
            return QString();
        const QImage source(best);
        const QImage filled =
            source.scaled(kWidth, kHeight, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        const QImage cropped =
            filled.copy((filled.width() - kWidth) / 2, (filled.height() - kHeight) / 2, kWidth, kHeight);
        const QString out = folder.filePath("photo.jpg");
        return cropped.save(out, "JPEG", 90) ? out : QString();
    }();
    return path;
}

std::map<std::string, double> &MeanSeconds() {
    static std::map<std::string, double> means;
    return means;
}

template <typename Read> void Measure(benchmark::State &state, const char *name, Read read) {
    if (Photograph().isEmpty()) {
        state.SkipWithError("no wallpaper JPEG under /usr/share/wallpapers");
        return;
    }
    double total = 0;
    int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(read());
        total += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    MeanSeconds()[name] = total / static_cast<double>(runs);
}

void BM_QImageReader(benchmark::State &state) {
    Measure(state, "qt", [] {
        QImageReader reader(Photograph());
        return reader.read().width();
    });
}

void BM_ReadImageFile(benchmark::State &state) {
    Measure(state, "lacewyn", [] {
        CReadFileWA sink;
        const int ok = ReadImageFile(&sink, nullptr, Photograph(), WA_RGB, nullptr, nullptr, 0);
        return ok && sink.TakePicture() ? 1 : 0;
    });
}

BENCHMARK(BM_QImageReader)->Unit(benchmark::kMillisecond)->MinTime(2.0);
BENCHMARK(BM_ReadImageFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

int main(int argc, char **argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    const auto &means = MeanSeconds();
    if (means.count("qt") && means.count("lacewyn"))
        std::printf("ReadImageFile / QImageReader::read(): %.2fx (%.1f ms / %.1f ms)\n",
                    means.at("lacewyn") / means.at("qt"), means.at("lacewyn") * 1000, means.at("qt") * 1000);
    return 0;
}
