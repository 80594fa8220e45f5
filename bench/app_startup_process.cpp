// Start-up as a whole process: the program started as its main() starts it, with the profile a
// first start left in a temporary home, quitting once the main frame's first paint is done,
// against an empty QMainWindow process that also quits at its first paint (empty_main_window).
// Both run alternately, offscreen; prints the medians of elapsed and processor time, and the
// ratio of the program's to the empty window's.
#include "startup_home.h"

#include <lacewyn/frame/main_frame.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/startup/program_application.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr const char *kChildSwitch = "--start-once";

// The child: the program's own start, its update check and session watch left out (no network,
// no session manager in a benchmark), quitting after the frame's first paint.
int StartOnce(int argc, char **argv) {
    lacewyn::ProgramApplication app(argc, argv);
    lacewyn::ProgramContext context(QCoreApplication::applicationDirPath() + QStringLiteral("/lacewyn"));
    lacewyn::ScopedApp current(context);
    lacewyn::StartupEnvironment env = lacewyn::StartupEnvironment::Program();
    env.makeFrame = [make = env.makeFrame](lacewyn::CLacewyn40App &program, lacewyn::CLacewyn40Doc &doc) {
        auto frame = make(program, doc);
        if (auto *main = qobject_cast<lacewyn::CMainFrame *>(&frame->Window()))
            QObject::connect(main, &lacewyn::CMainFrame::firstPainted, qApp,
                             [] { QTimer::singleShot(0, qApp, &QCoreApplication::quit); });
        return frame;
    };
    env.startUpdateCheck = nullptr;
    env.stopUpdateCheck = nullptr;
    env.restart = nullptr;
    env.watchSessionEnd = false;
    lacewyn::CLacewyn40App program(context, env);
    return program.Run({});
}

double ChildrenProcessorSeconds() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    return usage.ru_utime.tv_sec + usage.ru_stime.tv_sec +
           (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Times {
    std::vector<double> elapsed, processor;
};

bool RunOnce(const QString &program, const QStringList &arguments, Times &times) {
    const double before = ChildrenProcessorSeconds();
    QElapsedTimer timer;
    timer.start();
    QProcess process;
    process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        std::fprintf(stderr, "%s did not finish cleanly\n", qPrintable(program));
        return false;
    }
    times.elapsed.push_back(timer.nsecsElapsed() / 1e6);
    times.processor.push_back((ChildrenProcessorSeconds() - before) * 1e3);
    return true;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace

int main(int argc, char **argv) {
    if (argc > 1 && std::strcmp(argv[1], kChildSwitch) == 0)
        return StartOnce(1, argv);
    QTemporaryDir home;
    UseTemporaryHome(home);
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    const QString empty = QCoreApplication::applicationDirPath() + QStringLiteral("/empty_main_window");
    // A user's second start: the look and the start dialog were chosen at the first.
    QDir().mkpath(QFileInfo(ProfilePath()).path());
    QFile profile(ProfilePath());
    if (profile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        profile.write("[INTERFACE]\nWININTERFACE=1\n[WIZARD]\nSHOWONSTART=1\n");
    profile.close();
    Times warm, program, reference;
    // The first pair warms the file cache, the font cache and the tool cache.
    constexpr int kRuns = 15;
    for (int i = 0; i <= kRuns; ++i) {
        if (!RunOnce(self, {QString::fromLatin1(kChildSwitch)}, i == 0 ? warm : program) ||
            !RunOnce(empty, {}, i == 0 ? warm : reference))
            return 1;
    }
    const double pe = Median(program.elapsed), re = Median(reference.elapsed);
    const double pp = Median(program.processor), rp = Median(reference.processor);
    std::printf(
        "start-up to first paint and out, whole process (median of %d): program %.1f ms elapsed, %.1f ms "
        "processor; empty QMainWindow %.1f ms elapsed, %.1f ms processor\n",
        kRuns, pe, pp, re, rp);
    // The elapsed ratio is the target's; the processor ratio follows it for the reader.
    std::printf(
        "BM_StartupWholeProcess / BM_EmptyMainWindowProcess, elapsed: %.2f (target <= 1.5), processor "
        "%.2f\n",
        pe / re, pp / rp);
    return 0;
}
