// The program's own start-up environment.
#include <lacewyn/startup/lacewyn40_app.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/dialogs/interface_dlg.h>
#include <lacewyn/startup/main_frame_shell.h>
#include <lacewyn/startup/shell_file_type.h>
#include <lacewyn/update/update_checker.h>

#include <QCoreApplication>
#include <QProcess>
#include <QStandardPaths>

namespace lacewyn {

// Each hook is a lambda that captures nothing, so the environment can be copied and kept freely;
// App(), the update checker and the paths are looked up only when a hook runs.
StartupEnvironment StartupEnvironment::Program() {
    StartupEnvironment env;
    env.makeFrame = [](CLacewyn40App &app, CLacewyn40Doc &doc) -> std::unique_ptr<ShellFrame> {
        return std::make_unique<MainFrameShell>(app, doc, AppCommandServices::Program());
    };
    // A dialog that yields no choice is passed on as -1, so the caller must test for -1 before
    // using the number as a look.
    env.chooseLook = [] {
        const std::optional<int> look = ChooseInterfaceLook();
        return look ? *look : -1;
    };
    env.startUpdateCheck = [](QObject *receiver) {
        CUpdateChecker &checker = CUpdateChecker::Instance();
        // The receiver is set before the check starts, so that a notice from the check already has
        // somewhere to go.
        checker.SetNoticeReceiver(receiver);
        checker.Check(false);
    };
    env.stopUpdateCheck = [] { CUpdateChecker::Destroy(); };
    env.reportOpenFailure = [](const QString &message) {
        App().StandardMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    };
    env.reportSymbolFontFailure = [](const QString &path) {
        App().StandardMessageBox(
            QStringLiteral("The chart symbol font cannot be loaded:\n%1\nCharts will show other characters "
                           "in place of their symbols.")
                .arg(path),
            MB_OK | MB_ICONEXCLAMATION);
    };
    // The new process is detached and outlives this one; the result tells only whether it could be
    // started.
    env.restart = [](const QString &program) { return QProcess::startDetached(program, {}); };
    env.registerFileType = [] {
        // applicationFilePath() needs the QCoreApplication object, so this hook must not run
        // before that exists.
        RegisterShellFileType(QCoreApplication::applicationFilePath(),
                              QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                              RunDesktopTool);
    };
    return env;
}

} // namespace lacewyn
