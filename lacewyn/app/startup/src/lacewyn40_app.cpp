/*
 * Runs the program from start-up to exit: Run calls InitInstance, enters the event loop if
 * start-up succeeded and no exit was asked for, and finishes in ExitInstance. Start-up goes in a
 * fixed order: options and resources, then the document, the frame over it, the tool host and the
 * autosave timer. Two flags steer the way out: exitRequested_ turns a stopped start-up into exit
 * code 0, and startupUnfinished_ keeps the options of an incomplete start from being written. The
 * document exists before the frame, so methods that can run that early test frame_ first.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/startup/lacewyn40_app.h>

#include <lacewyn/commands/files/project_documents.h>
#include <lacewyn/dialogkit/splash_wnd.h>
#include <lacewyn/document/depth/depth_conversion.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/document/doc/picture_preparation.h>
#include <lacewyn/frame/first_frame_pictures.h>
#include <lacewyn/picture/depth_conversion_hook.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/plugindesc/plugin_descriptor.h>
#include <lacewyn/services/options_io.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/services/symbol_font.h>
#include <lacewyn/startup/program_application.h>
#include <lacewyn/startup/program_help.h>
#include <lacewyn/startup/session_end.h>

#include <platform/waitcursor/wait_cursor.h>

#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QTimer>
#include <QtDebug>

#include <clocale>

namespace lacewyn {
namespace {

constexpr int kImportDisplayMode = 2;
constexpr int kImportStep = 3;
constexpr int kProgressOpen = -1;
constexpr int kProgressClose = -2;

} // namespace

CLacewyn40App::CLacewyn40App(ProgramContext &context, StartupEnvironment environment)
    : context_(context), env_(std::move(environment)) {}

CLacewyn40App::~CLacewyn40App() {
    // ExitInstance clears hostSiteUp_ after freeing the site, so this frees it only when that exit
    // path did not run.
    if (hostSiteUp_ && env_.freeHostSite)
        env_.freeHostSite();
    context_.SetStatusSink({});
    context_.SetHelpHook({});
}

int CLacewyn40App::Run(const QStringList &arguments) {
    if (!InitInstance(arguments))
        return ExitInstance(exitRequested_ ? 0 : 1);
    // An exit asked for while start-up ran (a signal in a dialog) needs no event loop.
    return ExitInstance(exitRequested_ ? 0 : QApplication::exec());
}

bool CLacewyn40App::InitInstance(const QStringList &arguments) {
    // Stays true through every early return below; ExitInstance reads it to tell a broken-off
    // start from a complete one.
    startupUnfinished_ = true;
    std::setlocale(LC_ALL, "");
    const CommandLine line = ParseCommandLine(arguments);
    if (line.action != CommandLine::Action::Run)
        return HandleRegisterSwitch(line);
    // A file on the command line suppresses the splash even without a switch such as "nologo".
    const bool splash = line.showSplash && line.file.isEmpty();
    CSplashWnd::EnableSplashScreen(splash);
    // Set up before the first dialog can open, so a termination signal during start-up also goes
    // through ExitCommand, which copes with a frame that does not exist yet.
    if (env_.watchSessionEnd)
        sessionEnd_ = std::make_unique<SessionEndWatcher>(
            [this](bool interactive) { return ExitCommand(interactive); });

    const AppFolders &folders = context_.Folders();
    context_.CopyBrands(env_.brandFileOps ? *env_.brandFileOps : platform::FileOps::System());
    ReadEarlyOptions(context_.Settings(), context_.Options());
    // Picture routines reach the document's colour-depth conversion through this hook.
    SetDepthConversion(ConvertWADepth);
    context_.LoadResources();
    std::vector<int> pictures(kFirstFramePictures.begin(), kFirstFramePictures.end());
    if (splash)
        pictures.push_back(kSplashBitmapId);
    context_.PrefetchSkinBitmaps(pictures);
    LoadSymbolFont();
    help_ = std::make_unique<ProgramHelp>(folders.program);
    context_.SetHelpHook([this](int helpId) { help_->Show(helpId); });
    context_.ProjectsFolder();
    // The second test catches a termination signal that arrived while the look was being chosen:
    // ExitCommand has then set exitRequested_, and start-up must stop even if a look came back.
    if (!ChooseLookIfNeeded() || exitRequested_)
        return false;
    if (env_.registerFileType)
        env_.registerFileType();
    if (!CreateDocumentAndFrame(line))
        return false;
    ShowFrame();

    // Set before the attempt, so that a set-up that fails halfway is still freed by ExitInstance.
    hostSiteUp_ = true;
    if (!env_.initHostSite(context_, *this)) {
        qWarning("the tool host could not be set up");
        return false;
    }
    // Picture preparation draws by hand, and Sharpen and Smooth run, through the tool runner on
    // the host site, each offered only when its tool is there to run.
    if (KV_SITE *site = context_.ToolSite()) {
        if (ToolRegistered(site, kHandDrawingTool))
            SetHandDrawFilter([](const KvWA2000::WA *picture) { return HandDrawWA(picture).release(); });
        frame_->ToolSiteStarted(site);
    }
    ReadLateOptions(context_.Settings(), context_.Options());
    twain_.SetIdentity(ProgramTwainIdentity(), &frame_->Window());

    autosave_ =
        std::make_unique<AutosaveTimer>([this] { return context_.Options().autosave != 0; },
                                        [this] { frame_->AutoSaveWithNotice(); }, env_.clock, env_.userBusy);
    autosave_->Start(env_.autosavePollMs);
    if (projectFromCommandLine_)
        frame_->Window().update();
    // Despite the key's name, 0 shows the start dialog and any other value hides it. A missing
    // entry reads as 0, so the dialog appears until the setting is changed.
    const int hideStartDialog =
        context_.Settings().GetProfileInt(QStringLiteral("WIZARD"), QStringLiteral("SHOWONSTART"), 0);
    if (pictureToImport_.isEmpty() && hideStartDialog == 0 && !projectFromCommandLine_)
        frame_->SendCommand(kWizard);
    if (env_.startUpdateCheck)
        env_.startUpdateCheck(&frame_->Window());
    // Cleared before the picture import, so an exit from here on writes the options and stops the
    // update check.
    startupUnfinished_ = false;

    if (!pictureToImport_.isEmpty()) {
        platform::WaitCursor wait;
        document_->LoadPicture(pictureToImport_, kImportDisplayMode, kImportStep);
    }
    return true;
}

bool CLacewyn40App::HandleRegisterSwitch(const CommandLine &line) {
    WritePluginDescriptor(line.action == CommandLine::Action::Register);
    exitRequested_ = true; // a finished job, not a failure
    return false;
}

void CLacewyn40App::LoadSymbolFont() {
    // Screen, print and publish all draw chart symbols in this font, so it comes before any chart.
    const QString folder = context_.Folders().program;
    // The warm-up thread may still be reading the font configuration; the chart font is loaded
    // only after that wait.
    ProgramApplication::AwaitFontConfig();
    if (!LoadChartSymbolFont(folder) && env_.reportSymbolFontFailure)
        env_.reportSymbolFontFailure(folder + QString::fromLatin1(kSymbolFontFile));
}

bool CLacewyn40App::ChooseLookIfNeeded() {
    AppOptions &options = context_.Options();
    // -1 means no look has been chosen yet. Without a chooser the standard look is taken; an
    // answer that is neither look counts as leaving the program, which ends with exit code 0.
    if (options.winInterface != -1)
        return true;
    const int look = env_.chooseLook ? env_.chooseLook() : kStandardLook;
    if (look != kSkinnedLook && look != kStandardLook) {
        exitRequested_ = true;
        return false;
    }
    options.winInterface = look;
    return true;
}

bool CLacewyn40App::CreateDocumentAndFrame(const CommandLine &line) {
    document_ = std::make_unique<CLacewyn40Doc>();
    document_->SetTitle(context_.LoadString(kUntitledStringId));
    if (!line.file.isEmpty()) {
        if (IsProjectPath(line.file)) {
            // frame_ is still null here, so OpenDocument asks no save question and updates no
            // views. On failure start-up ends before a frame is made, with exit code 1 unless an
            // exit was requested.
            QString error;
            if (!OpenDocument(line.file, &error)) {
                if (env_.reportOpenFailure)
                    env_.reportOpenFailure(error);
                return false;
            }
            projectFromCommandLine_ = true;
        } else {
            // Anything without the project ending is treated as a picture and only remembered;
            // InitInstance loads it once the frame and the tool host are up.
            pictureToImport_ = line.file;
        }
    }
    frame_ = env_.makeFrame(*this, *document_);
    context_.SetStatusSink([this](const QString &text) { frame_->SetStatusText(text); });
    return true;
}

void CLacewyn40App::ShowFrame() {
    frame_->UpdateInterface();
    QWidget &window = frame_->Window();
    window.showMaximized();
    frame_->InitialUpdateFrame();
    window.update();
    frame_->InitTaskBar();
    window.setAcceptDrops(true);
}

int CLacewyn40App::ExitInstance(int exitCode) {
    sessionEnd_.reset();
    if (autosave_)
        autosave_->Stop();
    if (env_.stopUpdateCheck && !startupUnfinished_)
        env_.stopUpdateCheck();
    // The sink's function uses frame_ directly, so it must be gone before the frame is destroyed
    // below.
    context_.SetStatusSink({});
    // The frame keeps its bar layout as it goes, so the options below and the layout reach the
    // profile in one write.
    frame_.reset();
    if (!startupUnfinished_) {
        WriteOptions(context_.Settings(), context_.Options(), context_.SymbolTable());
        if (!context_.Settings().Sync())
            qWarning("the settings could not be written");
    }
    twain_.Close();
    if (hostSiteUp_ && env_.freeHostSite)
        env_.freeHostSite();
    hostSiteUp_ = false;
    // Both flags are needed: a restart asked for without a completed exit request is not carried
    // out.
    if (restartRequested_ && exitRequested_ && env_.restart)
        env_.restart(QCoreApplication::applicationFilePath());
    return exitCode;
}

bool CLacewyn40App::ExitCommand(bool interactive) {
    if (interactive) {
        // A cancelled save question returns before exitRequested_ is set, so the program carries
        // on as if no exit had been asked for.
        if (frame_ && !frame_->SaveModified())
            return false;
    } else {
        CloseOpenDialogs();
    }
    exitRequested_ = true;
    // Leaves every event loop, nested ones included, once the current event is done.
    QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
    return true;
}

void CLacewyn40App::CloseOpenDialogs() {
    if (QWidget *popup = QApplication::activePopupWidget())
        popup->close();
    // Innermost first; each reject ends that dialog's own loop.
    for (int guard = 0; guard < 64; ++guard) {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            break;
        if (auto *dialog = qobject_cast<QDialog *>(modal))
            dialog->reject();
        else
            modal->close();
    }
}

bool CLacewyn40App::NewDocument() {
    if (frame_ && !frame_->SaveModified())
        return false;
    // The path is emptied so the new project has no file to save to, and the modified flag is
    // cleared last, after the steps that change the document, so an untouched project raises no
    // save question.
    document_->DeleteContents();
    document_->SetPathName({});
    document_->SetTitle(context_.LoadString(kUntitledStringId));
    document_->SetModifiedFlag(false);
    document_->UpdateAllViews();
    if (frame_)
        frame_->InitialUpdateFrame();
    return true;
}

bool CLacewyn40App::OpenDocument(const QString &path, QString *error) {
    if (frame_ && !frame_->SaveModified())
        return false;
    if (!OpenProjectDocument(*document_, path, error))
        return false;
    // A project named on the command line is opened before the frame exists; the frame's first
    // update shows it.
    if (frame_)
        frame_->InitialUpdateFrame();
    return true;
}

void CLacewyn40App::SetStatusText(const QString &text) {
    if (frame_)
        frame_->SetStatusText(text);
}

void CLacewyn40App::SetActiveTool(int tool) {
    if (document_)
        document_->m_nTool = tool;
}

void CLacewyn40App::ResetActiveTool() {
    if (document_)
        document_->ResetTool();
}

void CLacewyn40App::UpdateInterface() {
    if (frame_)
        frame_->UpdateInterface();
}

void CLacewyn40App::UpdateRulers() {
    if (frame_)
        frame_->UpdateRulers();
}

void CLacewyn40App::SelectLocalResources() {
    context_.SelectLocalResources();
}

void CLacewyn40App::SelectInterfaceResources() {
    context_.SelectInterfaceResources();
}

namespace {

// One call both reads and writes: -1 returns the current value, anything else is stored and
// answered with 0. With the option at 1, passing 2 stores 2 and returns 0, and passing -1 then
// returns 2. So -1 itself cannot be stored this way.
int OptionAccess(int &option, int v) {
    if (v == -1)
        return option;
    option = v;
    return 0;
}

} // namespace

int CLacewyn40App::AnimationOption(int v) {
    return OptionAccess(context_.Options().animation, v);
}

int CLacewyn40App::GraphicsOption(int v) {
    return OptionAccess(context_.Options().graph, v);
}

int CLacewyn40App::MenuOption(int v) {
    return OptionAccess(context_.Options().menu, v);
}

int CLacewyn40App::WinInterfaceOption(int v) {
    return OptionAccess(context_.Options().winInterface, v);
}

QWidget *CLacewyn40App::MainWindow() const {
    return frame_ ? &frame_->Window() : nullptr;
}

// Wait cursors form a stack, so nested operations keep the cursor until the outermost one closes:
// open, open, close leaves one in place. A close without an open is ignored, as are codes that
// report progress in between.
bool CLacewyn40App::ProgressDisplay(long long code, long long, const QString &) {
    if (code == kProgressOpen)
        progressCursors_.push_back(std::make_unique<platform::WaitCursor>());
    else if (code == kProgressClose && !progressCursors_.empty())
        progressCursors_.pop_back();
    return false;
}

int CLacewyn40App::ErrorMessageBox(QWidget *owner, const QString &text, const QString &caption) {
    return ShowPlainErrorBox(owner, text, caption);
}

} // namespace lacewyn
