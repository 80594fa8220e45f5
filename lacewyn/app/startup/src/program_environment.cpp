// The program's own start-up environment.
#include <lacewyn/startup/lacewyn40_app.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/startup/main_frame_shell.h>
#include <lacewyn/update/update_checker.h>

#include <QProcess>

namespace lacewyn {

StartupEnvironment StartupEnvironment::Program() {
    StartupEnvironment env;
    env.makeFrame = [](CLacewyn40App &app, CLacewyn40Doc &doc) -> std::unique_ptr<ShellFrame> {
        return std::make_unique<MainFrameShell>(app, doc, AppCommandServices::Program());
    };
    env.startUpdateCheck = [](QObject *receiver) {
        CUpdateChecker &checker = CUpdateChecker::Instance();
        checker.SetNoticeReceiver(receiver);
        checker.Check(false);
    };
    env.stopUpdateCheck = [] { CUpdateChecker::Destroy(); };
    env.reportOpenFailure = [](const QString &message) {
        App().StandardMessageBox(message, MB_OK | MB_ICONEXCLAMATION);
    };
    env.restart = [](const QString &program) { return QProcess::startDetached(program, {}); };
    return env;
}

} // namespace lacewyn
