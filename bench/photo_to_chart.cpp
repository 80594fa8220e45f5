// A photo to a 200 x 125 chart of the DMC brand, as a user waits for it: the whole process (read
// the file, choose the flosses, convert) against ImageMagick's resize and remap to the brand's
// colours (dmc.png, made from the brand file). Runs alternate; the median of the ratios is printed,
// wall-clock (the verdict) and processor time beside it.
// Usage: bench_document_photo_to_chart [PHOTO] (default: a 2560 x 1600 baseline wallpaper JPEG and
// the largest one, each with its own verdict; else a generated plasma picture). With --convert PHOTO
// it is the converting process itself.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include "wallpaper.h"

#include <testing/test_appcontext.h>

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr int kChartWidth = 200, kChartHeight = 125;
constexpr int kChartRuns = 7;
constexpr double kChartTarget = 0.35;
const QString kBrandFile = QStringLiteral(LACEWYN_BIN_DIR "/DMC.dat");

int ConvertToChart(const QString &photo) {
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped{app};
    CReadFileWA sink;
    if (!ReadImageFile(&sink, nullptr, photo, WA_RGB, nullptr, nullptr, 0))
        return 1;
    lacewyn::CLacewyn40Doc doc;
    const KvWA2000::Ptr<KvWA2000::ReadWriteWA> picture = sink.TakePicture();
    doc.m_pPicture = lacewyn::WAPtr(dynamic_cast<KvWA2000::WA *>(picture.get()));
    if (!doc.m_pPicture)
        return 1;
    doc.m_params.brandPath = kBrandFile;
    doc.m_params.canvasWidth = kChartWidth + 2;
    doc.m_params.canvasHeight = kChartHeight + 2;
    doc.m_params.margins = {1, 1, 1, 1};
    doc.m_params.ChooseColorsForPicture(256, doc.m_pPicture.get());
    doc.ConvertPicture(1);
    return 0;
}

// The brand's colours, one pixel each, as ImageMagick's remap palette.
bool WriteBrandPalette(const QString &path) {
    const lacewyn::CFlossBrand brand(kBrandFile);
    QImage palette(brand.Count(), 1, QImage::Format_RGB888);
    for (int i = 0; i < brand.Count(); ++i) {
        const auto &floss = brand.Flosses()[static_cast<size_t>(i)];
        palette.setPixel(i, 0, qRgb(floss.red, floss.green, floss.blue));
    }
    return palette.save(path);
}

// Processor time, user and system, of the children waited for so far.
double ChildrenMilliseconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    const auto ms = [](const timeval &t) { return double(t.tv_sec) * 1e3 + double(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

struct Timing {
    double wall = -1, processor = -1;
};

Timing Run(const QString &program, const QStringList &arguments) {
    QElapsedTimer timer;
    timer.start();
    const double processorBefore = ChildrenMilliseconds();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return {};
    return {double(timer.nsecsElapsed()) / 1e6, ChildrenMilliseconds() - processorBefore};
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Alternated runs of the conversion and ImageMagick on one photo; true when the target is met.
bool Compare(const QString &photo, const QString &palette, const QString &out) {
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList magick = {
        photo,     "-resize", QStringLiteral("%1x%2").arg(kChartWidth).arg(kChartHeight),
        "-dither", "None",    "-remap",
        palette,   out};
    const QSize size = QImageReader(photo).size();
    std::printf("%s (%dx%d):\n", qPrintable(photo), size.width(), size.height());
    std::vector<double> ratios, processorRatios;
    for (int i = 0; i < kChartRuns; ++i) {
        const Timing ours = Run(self, {"--convert", photo});
        const Timing theirs = Run("convert", magick);
        if (ours.wall <= 0 || theirs.wall <= 0) {
            std::printf("a run failed\n");
            return false;
        }
        std::printf("    run %d: %.0f ms against %.0f ms (processor %.0f ms against %.0f ms)\n", i + 1,
                    ours.wall, theirs.wall, ours.processor, theirs.processor);
        ratios.push_back(ours.wall / theirs.wall);
        processorRatios.push_back(ours.processor / std::max(theirs.processor, 1.0));
    }
    const double median = Median(ratios);
    std::printf("    processor time / ImageMagick's: %.2f\n", Median(processorRatios));
    std::printf("photo %dx%d to %dx%d DMC chart, whole process / ImageMagick resize and remap: %.2f "
                "(target <= %.2f)\n",
                size.width(), size.height(), kChartWidth, kChartHeight, median, kChartTarget);
    return median <= kChartTarget;
}

} // namespace

int main(int argc, char **argv) {
    if (argc == 3 && std::strcmp(argv[1], "--convert") == 0) {
        // The conversion shows nothing: no windowing system or fonts to set up and tear down.
        QCoreApplication application(argc, argv);
        return ConvertToChart(QString::fromLocal8Bit(argv[2]));
    }
    QGuiApplication application(argc, argv);
    QTemporaryDir folder;
    QStringList photos;
    if (argc > 1)
        photos << QString::fromLocal8Bit(argv[1]);
    for (const QString &wallpaper : {BaselineWallpaper(), LargestWallpaper()})
        if (argc == 1 && !wallpaper.isEmpty() && !photos.contains(wallpaper))
            photos << wallpaper;
    if (photos.isEmpty()) {
        photos << folder.filePath("plasma.jpg");
        QProcess::execute("convert", {"-size", "2560x1600", "-seed", "4", "plasma:fractal", photos.front()});
    }
    const QString palette = folder.filePath("dmc.png"), out = folder.filePath("out.png");
    if (!WriteBrandPalette(palette)) {
        std::printf("cannot write the brand's palette\n");
        return 1;
    }
    bool met = true;
    for (const QString &photo : photos)
        met = Compare(photo, palette, out) && met;
    return met ? 0 : 1;
}
