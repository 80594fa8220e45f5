// The magic wand's centre click at tolerance 40 on the photograph scaled to 4000 x 3000, against
// ImageMagick's flood fill (one thread, fuzz 10 %) from the same point, less ImageMagick's
// load-only run. Prints both region sizes and the ratio.
#include <benchmark/benchmark.h>

#include "colorful_cups_wa.h"
#include "picture_adjust_picture.h"

#include <lacewyn/picture/magic_wand.h>

#include <QDir>
#include <QGuiApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdlib>

namespace {

constexpr int kWandWidth = 4000, kWandHeight = 3000;

// Returns the shortest of the runs, since other load on the machine can only lengthen one. With no
// runs it returns the starting 1e30.
template <typename Run> double BestSeconds(int runs, Run run) {
    double best = 1e30;
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        run();
        best =
            std::min(best, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    return best;
}

// Counts the selected pixels of a region through its mask; a null region or one without a bounding
// rectangle gives 0.
int64_t RegionSize(FRAGMENT region) {
    VXRect bound{};
    if (!region || !GetFragmentBoundRect(region, &bound))
        return 0;
    KvWA2000::WA *mask = GetMaskWA(region);
    VXRect rect{};
    GetMaskRect(region, &rect);
    const auto access = mask->GetReadAccess();
    int64_t count = 0;
    // The rectangle supplies only the size here: the mask is read from its own row 0 and column 0.
    for (int y = 0; y < rect.height; ++y) {
        const uint8_t *row = access->GetReadRow(y);
        // Any non-zero mask value counts as a whole pixel, whatever its strength.
        count += std::count_if(row, row + rect.width, [](uint8_t v) { return v != 0; });
    }
    mask->Release();
    return count;
}

// Pixels of pure red in a binary PPM that were not pure red in the picture.
int64_t NewlyRed(const QString &ppm, const KvWA2000::WA &picture) {
    const QImage image(ppm);
    const auto access = picture.GetReadAccess();
    int64_t count = 0;
    for (int y = 0; y < image.height(); ++y) {
        // The image counts rows from the top and the work area from the bottom, so image row 0 is
        // compared with the last work-area row.
        const uint8_t *row = access->GetReadRow(image.height() - 1 - y);
        for (int x = 0; x < image.width(); ++x) {
            const bool wasRed = row[3 * x + 2] == 255 && row[3 * x + 1] == 0 && row[3 * x] == 0;
            // The comparison adds 1 or 0. Pixels that were pure red beforehand are left out,
            // whether or not the flood reached them.
            count += image.pixel(x, y) == qRgb(255, 0, 0) && !wasRed;
        }
    }
    return count;
}

} // namespace

int main(int argc, char **argv) {
    // Must precede the application object, which loads the platform plugin as it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const KvWA2000::Ptr<KvWA2000::WA> picture = ColorfulCupsWA(kWandWidth, kWandHeight);
    const lacewyn::WandParams params{1, 40, 0, 0xFFFF};
    // ImageMagick counts rows from the top, the wand from the bottom.
    const int x = kWandWidth / 2, yFromTop = kWandHeight / 2, y = kWandHeight - 1 - yFromTop;
    int64_t ours = 0;
    // The timed part covers selecting, counting and deleting the region; the count kept is that of
    // the last run.
    const double wand = BestSeconds(5, [&] {
        FRAGMENT region = lacewyn::MagicWandSelect(picture.get(), nullptr, params, x, y);
        ours = RegionSize(region);
        DeleteFragment(region);
    });

    // The directory and the files in it are removed when this object is destroyed at the end of
    // main().
    QTemporaryDir work;
    const QString ppm = work.filePath(QStringLiteral("big.ppm")),
                  mpc = work.filePath(QStringLiteral("big.mpc"));
    picture_adjust_bench::WritePpm(*picture, ppm.toLocal8Bit().constData());
    const QString convert = QStringLiteral("convert-im6.q16");
    // Converts once, outside the timing, to ImageMagick's own pixel-cache format, which loads
    // quickly. It also shows whether the program can be run at all.
    if (std::system(qPrintable(QStringLiteral("%1 %2 %3").arg(convert, ppm, mpc))) != 0) {
        std::fprintf(stderr, "convert-im6.q16 (imagemagick-6.q16) is needed\n");
        return 1;
    }
    const QString im = QStringLiteral("%1 -limit thread 1 %2").arg(convert, mpc);
    const QString fill =
        QStringLiteral("-fuzz 10% -fill red -draw \"color %1,%2 floodfill\"").arg(x).arg(yFromTop);
    // The null: output discards the picture, so neither timed command includes writing a file.
    const double load = BestSeconds(3, [&] { std::system(qPrintable(im + QStringLiteral(" null:"))); });
    // The two-string arg() fills both places in one pass, so the percent sign of "10%" inside the
    // fill text is not taken for a place marker.
    const double flood =
        BestSeconds(3, [&] { std::system(qPrintable(QStringLiteral("%1 %2 null:").arg(im, fill))); });
    const QString filled = work.filePath(QStringLiteral("filled.ppm"));
    // Repeats the flood untimed, this time keeping the picture so that NewlyRed() can count its
    // region.
    std::system(qPrintable(QStringLiteral("%1 %2 %3").arg(im, fill, filled)));
    // If flood takes 0.90 s and load 0.25 s, the fill itself is 0.65 s. The lower bound keeps the
    // divisor positive when timing noise makes the difference zero or negative.
    const double reference = std::max(flood - load, 1e-6);
    std::printf("wand region %lld pixels, %.3f s\n", static_cast<long long>(ours), wand);
    std::printf("ImageMagick region %lld pixels, %.3f s (flood %.3f s less load %.3f s)\n",
                static_cast<long long>(NewlyRed(filled, *picture)), reference, flood, load);
    std::printf("ratio wand / ImageMagick: %.2f\n", wand / reference);
    return 0;
}
