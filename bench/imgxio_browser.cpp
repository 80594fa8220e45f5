// The thumbnail browser over 20 wallpaper photos: a cold browse (every thumbnail read through its
// converter and fitted to 120 x 90) against QImageReader::read plus a nearest fit of each photo,
// single thread; and a warm browse (thumbnails from the database) against the cold one.
#include "../imgxio/src/browse_dialog_view.h"
#include "../imgxio/src/browse_palette.h"
#include "../imgxio/src/registry.h"
#include "ratio_reporter.h"

#include <imgxio/imgxio.h>

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

namespace {

// Measures three ways of making thumbnails for the same set of photos: a browse without a
// database, a browse with one, and plain Qt. The photo set is made on first use as a temporary
// folder of links, together with the converter registry that the browser needs. FolderView points
// the browser at that folder, and Browse drives it until no thumbnail is pending. main then finds
// the three times by name and prints two ratios.
constexpr int kPhotos = 20;

std::string ExeFolder() {
    char path[4096];
    // readlink writes no terminating zero, so the length has to come from its result. On failure
    // the length is 0, and the function returns an empty string.
    ssize_t n = ::readlink("/proc/self/exe", path, sizeof path - 1);
    std::string exe(path, n > 0 ? static_cast<size_t>(n) : 0);
    return exe.substr(0, exe.find_last_of('/'));
}

// A folder of links to the first 20 wallpaper photos, and imgxio's JPEG reader.
struct Photos {
    QString folder;
    std::string database;
    QStringList files;

    Photos() {
        char dir[] = "/tmp/imgxio_browser_benchXXXXXX";
        // mkdtemp replaces the X characters in place, so dir must be a writable array.
        folder = QString::fromLatin1(::mkdtemp(dir) ? dir : "/tmp");
        database = (folder + QStringLiteral("/VXBRWS.TMP")).toStdString();
        QStringList found;
        QDirIterator it(QStringLiteral("/usr/share/wallpapers"), {QStringLiteral("*.jpg")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            found << it.next();
        // The iterator gives files in no fixed order; sorting makes the choice of the first photos
        // repeatable.
        found.sort();
        QDir().mkpath(folder + QStringLiteral("/photos"));
        for (int i = 0; i < found.size() && files.size() < kPhotos; ++i) {
            // Names are padded to two digits, so photo 3 is "03.jpg" and sorting by name keeps the
            // numeric order.
            const QString link = folder + QStringLiteral("/photos/%1.jpg").arg(i, 2, 10, QChar(u'0'));
            QFile::link(found[i], link);
            files << link;
        }
        const std::string ini = (folder + QStringLiteral("/CONVERT.INI")).toStdString();
        // The temporary stream is closed at the end of this statement, so the text is in the file
        // before LoadRegistryFrom reads it.
        std::ofstream(ini) << "[Converters]\n0=cvjpg.so\n";
        imgxio::LoadRegistryFrom(ini, ExeFolder(), ini);
    }
};

const Photos &ThePhotos() {
    static Photos photos;
    return photos;
}

// Stands in for the dialog around the palette: it reports a fixed folder with nothing selected,
// and ignores a file name or an OK sent back to it.
class FolderView : public imgxio::BrowseDialogView {
public:
    QString Folder() const override { return ThePhotos().folder + QStringLiteral("/photos"); }
    QStringList Files() const override { return imgxio::ListFolder(Folder(), {QStringLiteral("*.jpg")}); }
    QStringList SelectedFiles() const override { return {}; }
    void SetFileNameText(const QString &) override {}
    void PostOk() override {}
};

void Browse(const std::string &database) {
    imgxio::CBrowsePalette browser(std::make_unique<FolderView>(), nullptr, nullptr, nullptr, database);
    browser.Rebuild();
    // Rebuild can return with thumbnails still pending, so events are processed here until the
    // count reaches zero. The time of a browse therefore covers the last thumbnail too.
    while (browser.PendingThumbnails() > 0)
        QCoreApplication::processEvents();
    benchmark::DoNotOptimize(browser.Database().size());
}

void ColdBrowse(benchmark::State &state) {
    const Photos &photos = ThePhotos();
    for (auto _ : state) {
        // The database has to go before each iteration, or the second one would find what the
        // first had stored and no longer be cold.
        QFile::remove(QString::fromStdString(photos.database));
        Browse(photos.database);
    }
}
// Fixing the count adds "/iterations:3" to the name, so a change here must be made in main's
// lookup as well.
BENCHMARK(ColdBrowse)->Unit(benchmark::kMillisecond)->Iterations(3);

void WarmBrowse(benchmark::State &state) {
    const Photos &photos = ThePhotos();
    // This untimed browse fills the database, so the benchmark is warm even when a filter runs it
    // alone.
    Browse(photos.database);
    for (auto _ : state)
        Browse(photos.database);
}
BENCHMARK(WarmBrowse)->Unit(benchmark::kMillisecond);

void QtReadAndFit(benchmark::State &state) {
    const Photos &photos = ThePhotos();
    for (auto _ : state)
        for (const QString &file : photos.files) {
            QImage image = QImageReader(file).read();
            // The box is a limit and not the final size: a 3000 x 2000 photo becomes 120 x 80.
            QImage thumb = image.scaled(120, 90, Qt::KeepAspectRatio, Qt::FastTransformation);
            benchmark::DoNotOptimize(thumb.constBits());
        }
}
BENCHMARK(QtReadAndFit)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

int main(int argc, char **argv) {
    // This must precede QApplication, which chooses its platform plugin while it is constructed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ImExp_SetErrorReporter(
        [](QWidget *, int, const std::string &text) { std::fprintf(stderr, "%s\n", text.c_str()); });
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    const auto time = [&](const char *name) {
        const auto found = reporter.times.find(name);
        // A benchmark left out by a command-line filter yields 0, and the check below then prints
        // no ratio and avoids a division by zero.
        return found == reporter.times.end() ? 0.0 : found->second;
    };
    const double cold = time("ColdBrowse/iterations:3"), warm = time("WarmBrowse");
    const double qt = time("QtReadAndFit/iterations:3");
    if (cold > 0 && qt > 0 && warm > 0) {
        std::printf("cold browse / QImageReader::read and a nearest fit: %.2f (target <= 1.3)\n", cold / qt);
        // This ratio is the other way up: cold 900 ms and warm 30 ms print 30.0, and higher is
        // better.
        std::printf("warm browse, times faster than cold: %.1f (target >= 30)\n", cold / warm);
    }
    benchmark::Shutdown();
    return 0;
}
