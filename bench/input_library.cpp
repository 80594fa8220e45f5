// The library grid as a user waits for it, over 300 generated projects (charts 60 x 60 to
// 150 x 100, 8 to 40 flosses, a 400 x 300 picture each) saved by the project writer. Each pair
// runs alternately and prints the least and the median of its ratios of processor time:
//   cold: LoadFolder with an empty cache against loading the same files into detached documents;
//   warm: reading the cache and LoadFolder against QFile::readAll of the cache file.
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/project/project_file.h>
#include <lacewyn/input/library/projects_ctrl.h>

#include <platform/win32/crt_random.h>
#include <testing/test_appcontext.h>

#include "process_time.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

constexpr int kProjects = 300;
constexpr int kRuns = 5;
// The warm open takes milliseconds: more runs steady its median on a shared machine.
constexpr int kWarmRuns = 15;

// The C run-time library's generator, so every run makes the same projects.
int NextBetween(platform::win32::CrtRandom &random, int low, int high) {
    return low + random.Next() % (high - low + 1);
}

void WriteProjects(const QString &folder) {
    platform::win32::CrtRandom random(12345);
    for (int i = 0; i < kProjects; ++i) {
        lacewyn::CLacewyn40Doc doc;
        const int width = NextBetween(random, 60, 150), height = NextBetween(random, 60, 100),
                  flosses = NextBetween(random, 8, 40);
        for (int f = 0; f < flosses; ++f)
            doc.m_params.flosses.push_back(lacewyn::CFlossColor{
                {}, {}, {}, 100 + f, -1, static_cast<uint8_t>(f * 6), static_cast<uint8_t>(255 - f * 5), 90});
        doc.m_pStitchImage = lacewyn::WAPtr(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
        doc.m_pSecondPlane = lacewyn::WAPtr(new KvWA2000::WA(WA_RGB, width, height, nullptr, false));
        for (int y = 0; y < height; ++y) {
            uint8_t *cells = doc.m_pStitchImage->GetAccess()->GetWriteRow(y);
            uint8_t *quarters = doc.m_pSecondPlane->GetAccess()->GetWriteRow(y);
            for (int x = 0; x < width; ++x) {
                cells[3 * x] = static_cast<uint8_t>((x / 4 + y / 3) % flosses);
                cells[3 * x + 1] = cells[3 * x + 2] = 0;
                quarters[3 * x] = quarters[3 * x + 1] = quarters[3 * x + 2] = 0;
            }
        }
        doc.m_pPicture = lacewyn::WAPtr(new KvWA2000::WA(WA_RGB, 400, 300, nullptr, false));
        for (int y = 0; y < 300; ++y) {
            uint8_t *row = doc.m_pPicture->GetAccess()->GetWriteRow(y);
            for (int x = 0; x < 3 * 400; ++x)
                row[x] = static_cast<uint8_t>(x * 7 + y * 3 + i);
        }
        doc.m_nDisplayMode = lacewyn::DISPLAY_STITCHES;
        lacewyn::SaveProjectFile(
            doc, QDir(folder).filePath(QStringLiteral("piece%1.cse").arg(i, 3, 10, QChar(u'0'))));
    }
}

// Processor time: the work is single-threaded, and on a shared machine the wall clock also
// counts the waits at every system call, of which the open makes hundreds and readAll two.
double Seconds(const std::function<void()> &work) {
    const double start = ProcessMilliseconds();
    work();
    return (ProcessMilliseconds() - start) / 1e3;
}

double Median(std::vector<double> values) {
    std::ranges::sort(values);
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    lacewyn::TestAppContext app;
    lacewyn::ScopedApp scoped{app};
    QTemporaryDir dir;
    const QString folder = dir.filePath(QStringLiteral("pieces")),
                  cache = dir.filePath(QStringLiteral("cache.tmp"));
    QDir().mkpath(folder);
    WriteProjects(folder);
    const QStringList files = QDir(folder).entryList({QStringLiteral("*.cse")}, QDir::Files);

    std::vector<double> cold, warm;
    for (int run = 0; run < kRuns; ++run) {
        const double grid = Seconds([&] {
            lacewyn::CProjectsCtrl control(nullptr, QString());
            control.LoadFolder(folder);
        });
        const double load = Seconds([&] {
            for (const QString &file : files)
                lacewyn::LoadDetachedProjectFile(QDir(folder).filePath(file));
        });
        cold.push_back(grid / load);
        std::printf("cold run %d: LoadFolder %.3f s, detached loads %.3f s\n", run, grid, load);
    }
    {
        lacewyn::CProjectsCtrl control(nullptr, cache);
        control.LoadFolder(folder);
    }
    for (int run = 0; run < kWarmRuns; ++run) {
        std::unique_ptr<lacewyn::CProjectsCtrl> control;
        const double open = Seconds([&] {
            control = std::make_unique<lacewyn::CProjectsCtrl>(nullptr, cache);
            control->LoadFolder(folder);
        });
        if (control->ShownItems().size() != static_cast<std::size_t>(kProjects))
            return 1;
        control.reset();
        const double read = Seconds([&] {
            QFile file(cache);
            if (file.open(QIODevice::ReadOnly))
                file.readAll();
        });
        warm.push_back(open / read);
        std::printf("warm run %d: cache and LoadFolder %.4f s, readAll %.4f s\n", run, open, read);
    }
    std::printf("cold LoadFolder / detached loads: min %.2f, median %.2f (target 1.2)\n",
                std::ranges::min(cold), Median(cold));
    std::printf("warm open / readAll of the cache: min %.2f, median %.2f (target 2)\n",
                std::ranges::min(warm), Median(warm));
    return 0;
}
