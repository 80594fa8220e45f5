// A photo to a 200 x 125 chart of the DMC brand, as a user waits for it: the whole process (read
// the file, choose the flosses, convert) against ImageMagick's resize and remap to the brand's
// colours (dmc.png, made from the brand file). Runs alternate; the median of the ratios is printed.
// Usage: bench_document_photo_to_chart [PHOTO] (default: the largest wallpaper JPEG, else a
// generated plasma picture). With --convert PHOTO it is the converting process itself.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/model/floss_brand.h>
#include <lacewyn/input/picture_files.h>
#include <lacewyn/input/sinks.h>

#include "wallpaper.h"

#include <testing/test_appcontext.h>

#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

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

double Run(const QString &program, const QStringList &arguments) {
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(-1) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0)
        return -1;
    return double(timer.nsecsElapsed()) / 1e6;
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
    QString photo = argc > 1 ? QString::fromLocal8Bit(argv[1]) : LargestWallpaper();
    if (photo.isEmpty()) {
        photo = folder.filePath("plasma.jpg");
        QProcess::execute("convert", {"-size", "2560x1600", "-seed", "4", "plasma:fractal", photo});
    }
    const QString palette = folder.filePath("dmc.png"), out = folder.filePath("out.png");
    if (!WriteBrandPalette(palette)) {
        std::printf("cannot write the brand's palette\n");
        return 1;
    }
    const QString self = QCoreApplication::applicationFilePath();
    const QStringList magick = {
        photo,     "-resize", QStringLiteral("%1x%2").arg(kChartWidth).arg(kChartHeight),
        "-dither", "None",    "-remap",
        palette,   out};
    std::vector<double> ratios;
    for (int i = 0; i < kChartRuns; ++i) {
        const double ours = Run(self, {"--convert", photo});
        const double theirs = Run("convert", magick);
        if (ours <= 0 || theirs <= 0) {
            std::printf("a run failed\n");
            return 1;
        }
        std::printf("    run %d: %.0f ms against %.0f ms\n", i + 1, ours, theirs);
        ratios.push_back(ours / theirs);
    }
    std::sort(ratios.begin(), ratios.end());
    const double median = ratios[ratios.size() / 2];
    std::printf(
        "photo to %dx%d DMC chart, whole process / ImageMagick resize and remap: %.2f (target <= %.2f)\n",
        kChartWidth, kChartHeight, median, kChartTarget);
    return median <= kChartTarget ? 0 : 1;
}
