#pragma once
// The application object: start-up (folders, brand files, resources, options, the look, the
// document and its frame, the host site, the update check, a file named on the command line),
// the orderly exit that writes every option back, the idle autosave, and the services the rest
// of the program asks of the application.
#include <lacewyn/hostsite/host_site.h>
#include <lacewyn/startup/autosave_timer.h>
#include <lacewyn/startup/command_line.h>
#include <lacewyn/startup/shell_frame.h>
#include <lacewyn/startup/twain_session.h>

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace platform {
class FileOps;
class WaitCursor;
} // namespace platform

namespace lacewyn {

class CLacewyn40Doc;
class CLacewyn40App;
class ProgramContext;
class ProgramHelp;
class SessionEndWatcher;

// Everything start-up reaches beyond the application object; tests replace parts.
struct StartupEnvironment {
    // The main frame around the document; the window is not shown yet.
    std::function<std::unique_ptr<ShellFrame>(CLacewyn40App &, CLacewyn40Doc &)> makeFrame;
    // The look dialog on the first start: kSkinnedLook, kStandardLook, or -1 when cancelled.
    // Without one the first start takes the standard look.
    std::function<int()> chooseLook;
    std::function<int(AppContext &, HostSiteShell &)> initHostSite = InitHostSite;
    std::function<void()> freeHostSite = FreeHostSite;
    // Starts the background update check with its notice going to receiver; stop ends it.
    std::function<void(QObject *receiver)> startUpdateCheck;
    std::function<void()> stopUpdateCheck;
    // Shows why a project named on the command line could not be opened.
    std::function<void(const QString &message)> reportOpenFailure;
    // Shows that the chart symbol font at path could not be loaded (it is logged either way).
    std::function<void(const QString &path)> reportSymbolFontFailure;
    AutosaveTimer::Clock clock = AutosaveTimer::SteadyClock();
    AutosaveTimer::BusyCheck userBusy = AutosaveTimer::UserIsBusy;
    int autosavePollMs = 1000;
    // The file calls of the brand copy; null is the system's.
    platform::FileOps *brandFileOps = nullptr;
    // Registers the project file type with the desktop; none in tests that leave the desktop alone.
    std::function<void()> registerFileType;
    // Starts the program again; false when it could not be started.
    std::function<bool(const QString &program)> restart;
    // Handles termination signals and the session's end; off in tests that run several starts.
    bool watchSessionEnd = true;

    // The program's own pieces: the update checker, the message boxes and a detached restart.
    static StartupEnvironment Program();
};

class CLacewyn40App : public QObject, public HostSiteShell {
public:
    CLacewyn40App(ProgramContext &context, StartupEnvironment environment);
    ~CLacewyn40App() override;

    // The program's run: start-up, the event loop, shut-down; answers the exit code.
    int Run(const QStringList &arguments);

    // Start-up; false ends the program (shut-down still runs and writes nothing).
    bool InitInstance(const QStringList &arguments);
    // Shut-down: writes every option when start-up finished, frees the host site, and starts
    // the program again when a restart was confirmed. Answers exitCode.
    int ExitInstance(int exitCode = 0);
    bool StartupFinished() const { return !startupUnfinished_; }

    // The orderly exit (kExit). interactive: the user may be asked to save; otherwise
    // open dialogs are closed and nothing is asked. Answers whether the exit proceeds.
    bool ExitCommand(bool interactive = true);
    bool ExitRequested() const { return exitRequested_; }

    // The framework's new and open handling: the save question, then an empty document or the
    // project at path. False when the user cancelled or the project could not be read (error
    // then holds the reason).
    bool NewDocument();
    bool OpenDocument(const QString &path, QString *error = nullptr);

    // Services.
    ProgramContext &Context() { return context_; }
    ShellFrame *Frame() const { return frame_.get(); }
    CLacewyn40Doc *Document() const { return document_.get(); }
    AutosaveTimer *Autosave() const { return autosave_.get(); }
    // Identified with the main window as owner from the host site on; closed at shut-down.
    TwainSession &Twain() { return twain_; }
    // The help pages, from start-up on; null before.
    ProgramHelp *Help() const { return help_.get(); }
    void SetStatusText(const QString &text);
    void SetActiveTool(int tool);
    void ResetActiveTool();
    void UpdateInterface();
    void UpdateRulers();
    void SelectLocalResources();
    void SelectInterfaceResources();
    // With -1 answer the option, otherwise set it to v and answer 0.
    int AnimationOption(int v);
    int GraphicsOption(int v);
    int MenuOption(int v);
    int WinInterfaceOption(int v);
    // The picture named on the command line, empty when there was none.
    const QString &PictureToImport() const { return pictureToImport_; }
    // A confirmed graphic-mode change: starts the program again once the exit proceeds.
    void RequestRestart() { restartRequested_ = true; }
    // Set by the Wizard command while the start dialog shows: a conversion then leaves the
    // palettes to the dialog's end.
    void SetStartDialogRunning(bool running) { startDialogRunning_ = running; }
    bool StartDialogRunning() const { return startDialogRunning_; }

    // HostSiteShell.
    QWidget *MainWindow() const override;
    // Only the wait cursor shows the host's progress; it is never cancelled.
    bool ProgressDisplay(long long code, long long total, const QString &text) override;
    int ErrorMessageBox(QWidget *owner, const QString &text, const QString &caption) override;

private:
    bool HandleRegisterSwitch(const CommandLine &line);
    bool ChooseLookIfNeeded();
    void LoadSymbolFont();
    bool CreateDocumentAndFrame(const CommandLine &line);
    void ShowFrame();
    void CloseOpenDialogs();

    ProgramContext &context_;
    StartupEnvironment env_;
    bool startupUnfinished_ = true;
    bool exitRequested_ = false;
    bool restartRequested_ = false;
    bool hostSiteUp_ = false;
    bool projectFromCommandLine_ = false;
    bool startDialogRunning_ = false;
    QString pictureToImport_;
    TwainSession twain_;
    std::unique_ptr<CLacewyn40Doc> document_;
    std::unique_ptr<ShellFrame> frame_;
    std::unique_ptr<AutosaveTimer> autosave_;
    std::unique_ptr<ProgramHelp> help_;
    std::unique_ptr<SessionEndWatcher> sessionEnd_;
    std::vector<std::unique_ptr<platform::WaitCursor>> progressCursors_;
};

} // namespace lacewyn
