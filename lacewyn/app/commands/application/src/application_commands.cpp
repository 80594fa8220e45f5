/*
 * Turns a command id into an action on the program: a table of rows ties each id to a handler and
 * to the rules that enable and check it, and both the state query and the execution look the id up
 * in that table. Handlers either change the options the program context holds, call a dialog
 * through a service that may be unset, or ask the app to create, open or exit. File prompts run
 * through one routine, which also records the folder of the chosen file. The results of cancelled
 * dialogs are dropped without touching options or document.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/commands/application/application_commands.h>

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/services/program_context.h>
#include <lacewyn/startup/lacewyn40_app.h>

#include <QDir>
#include <QFileInfo>

namespace lacewyn {
namespace {

constexpr int kDocumentStrings = 102;
constexpr int kAllFilesFilter = 61442;
constexpr int kRestartQuestion = 181;
constexpr int kSampleFolder = 186;
constexpr int kInsertDisc = 13;
// The dialog's own flags: read-only box hidden, prompt before overwriting.
constexpr unsigned kPromptBaseFlags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT;

} // namespace

// The text replacement is case sensitive. A filter "Charts (*.Abc)" with extension ".Abc" becomes
// "Charts (*.abc *.ABC)", so both spellings show where file names are case sensitive.
QStringList ProjectFileFilters() {
    // The document strings: window title, new name, type name, filter, extension, ids.
    const QStringList parts = App().LoadString(kDocumentStrings).split(u'\n');
    QStringList filters;
    // The extension is the fifth part, so a shorter string gives no type filter and the list holds
    // the all-files entry alone.
    if (parts.size() > 4 && !parts[3].isEmpty()) {
        const QString extension = parts[4];
        QString filter = parts[3];
        filter.replace(QStringLiteral("*") + extension, QStringLiteral("*") + extension.toLower() +
                                                            QStringLiteral(" *") + extension.toUpper());
        filters << filter;
    }
    QString all = App().LoadString(kAllFilesFilter);
    // In Qt's own dialog "*.*" matches just names that contain a dot; "*" shows files without an
    // extension too.
    all.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << (all.isEmpty() ? QStringLiteral("*") : all);
    return filters;
}

ApplicationCommands::ApplicationCommands(CLacewyn40App &app, AppCommandServices services)
    : app_(app), services_(std::move(services)) {}

// The rows capture this, and some rules refer to the members of services_, so a returned list must
// not outlive this object. Rules read the options when called, not when the table is built.
std::vector<CommandRegistration> ApplicationCommands::Registrations() {
    const CommandRow::Rule skinned = [this](int) { return Options().winInterface == kSkinnedLook; };
    const CommandRow::Rule always = [](int) { return true; };
    const CommandRow::Rule document = [this](int) { return app_.Document() != nullptr; };
    // A missing dialog leaves its command disabled.
    const auto has = [](const auto &service) -> CommandRow::Rule {
        // The parameter is itself a reference, so this captures the services_ member and not a
        // local of the helper; passing a temporary here would leave the rule dangling.
        return [&service](int) { return static_cast<bool>(service); };
    };
    const auto on = [this](int AppOptions::*option) -> CommandRow::Rule {
        return [this, option](int) { return Options().*option != 0; };
    };
    const auto flip = [this](int AppOptions::*option) -> CommandRow::Handler {
        // Any nonzero value counts as on and goes to 0, and 0 goes to 1. Unlike ToggleLook,
        // nothing is redrawn afterwards.
        return [this, option](int) { Options().*option = Options().*option ? 0 : 1; };
    };
    return {
        {kAbout, {.run = [this](int) { services_.about(Parent()); }, .enabled = has(services_.about)}},
        {kOptions,
         {.run =
              [this](int) {
                  services_.generalOptions(
                      Parent(), [this] { app_.UpdateInterface(); }, [this] { app_.UpdateRulers(); });
              },
          .enabled = has(services_.generalOptions)}},
        {kShowMenu,
         {.run = [this](int) { ToggleLook(Options().menu, &Options().graph); },
          .enabled = skinned,
          .checked = on(&AppOptions::menu)}},
        {kUseAnimations,
         {.run = [this](int) { ToggleLook(Options().animation, nullptr); },
          .enabled = skinned,
          .checked = on(&AppOptions::animation)}},
        {kShowGraphics,
         {.run = [this](int) { ToggleLook(Options().graph, &Options().menu); },
          .enabled = skinned,
          .checked = on(&AppOptions::graph)}},
        {kStandardWindows,
         {.run = [this](int) { ToggleLook(Options().winInterface, nullptr); },
          .enabled = always,
          .checked = on(&AppOptions::winInterface)}},
        {kAutoSave,
         {.run = flip(&AppOptions::autosave), .enabled = always, .checked = on(&AppOptions::autosave)}},
        {kFastMove,
         {.run = flip(&AppOptions::fastMove), .enabled = always, .checked = on(&AppOptions::fastMove)}},
        {kColorCorrection,
         {.run =
              [this](int) {
                  // The test is on the optional and not on the number, so an accepted 0 percent is
                  // stored while a cancel keeps the old value.
                  if (const auto percent =
                          services_.colorCorrection(Parent(), Options().colorCorrectionPercent))
                      Options().colorCorrectionPercent = *percent;
              },
          .enabled = has(services_.colorCorrection)}},
        {kBrandsManager,
         {.run = [this](int) { services_.brandManager(Parent()); }, .enabled = has(services_.brandManager)}},
        {kGraphicMode, {.run = [this](int) { OnGraphicMode(); }, .enabled = has(services_.graphicMode)}},
        {kNewProject, {.run = [this](int) { OnFileNew(); }, .enabled = document}},
        {kOpenProject, {.run = [this](int) { OnFileOpen(); }, .enabled = document}},
        {kCheckUpdates,
         {.run = [this](int) { services_.checkForUpdates(); }, .enabled = has(services_.checkForUpdates)}},
    };
}

// An id outside the group answers disabled. The presence of a checked rule is what makes a command
// checkable; the rule is tested first because calling an empty std::function throws. The enabled
// rule is called untested, so each row must have one.
AppCommandState ApplicationCommands::State(int id) {
    const std::vector<CommandRegistration> rows = Registrations();
    const CommandRegistration *row = FindRegistration(rows, id);
    if (!row)
        return {.enabled = false};
    const CommandRow::Rule &checked = row->row.checked;
    return {row->row.enabled(id), static_cast<bool>(checked), checked && checked(id)};
}

// The enabling rule is asked again here, so a stale menu cannot run a disabled command. True means
// the handler ran, even if the user cancelled its dialog. The local table must stay alive until
// then, as row points into it.
bool ApplicationCommands::Execute(int id) {
    const std::vector<CommandRegistration> rows = Registrations();
    const CommandRegistration *row = FindRegistration(rows, id);
    if (!row || !row->row.enabled(id))
        return false;
    row->row.run(id);
    return true;
}

AppOptions &ApplicationCommands::Options() const {
    return app_.Context().Options();
}

// Menu and graphic tool bars are never both off: turning one off turns the other on.
void ApplicationCommands::ToggleLook(int &option, int *partner) {
    // With menu 1 and graph 0, switching the menu off gives menu 0 and then graph 1. Both values
    // are settled before the interface is updated.
    option = option ? 0 : 1;
    if (partner && option == 0 && *partner == 0)
        *partner = 1;
    app_.UpdateInterface();
}

void ApplicationCommands::OnGraphicMode() {
    AppOptions &options = app_.Context().Options();
    const std::optional<int> mode = services_.graphicMode(Parent(), options.graphicMode);
    if (!mode)
        return;
    const int answer = app_.Context().StandardMessageBoxId(kRestartQuestion, MB_YESNOCANCEL);
    // Cancel must return before the assignment below, otherwise the option would change. No keeps
    // the new mode in the options but skips the profile write and the restart.
    if (answer == IDCANCEL)
        return;
    options.graphicMode = *mode;
    if (answer != IDYES)
        return;
    Profile &profile = app_.Context().Settings();
    profile.WriteProfileInt(QStringLiteral("INTERFACE"), QStringLiteral("GraphicMode"), *mode);
    profile.Sync();
    // The restart is requested after the exit was accepted, so a refused exit leaves no restart
    // pending.
    if (app_.ExitCommand())
        app_.RequestRestart();
}

void ApplicationCommands::OnFileNew() {
    if (!app_.NewDocument())
        return;
    // The wizard is skipped while the program is still starting up, and also when no wizard
    // service is set.
    if (app_.StartupFinished() && services_.newGridWizard)
        services_.newGridWizard(*app_.Document());
}

void ApplicationCommands::OnFileOpen() {
    QString path;
    PromptProjectFileName(path);
    if (!path.isEmpty())
        OpenChosenProject(path);
}

void ApplicationCommands::OpenChosenProject(const QString &path) {
    QString error;
    // A failure with an empty error text stays silent; a message appears just when there is
    // something to say.
    if (!app_.OpenDocument(path, &error) && !error.isEmpty())
        app_.Context().StandardMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

bool ApplicationCommands::PromptFileName(QString &fileName, const QString &folder, int titleId,
                                         unsigned flags, bool open) {
    if (!services_.fileDialog)
        return false;
    // text ids: from the callers of PromptFileName (argument 3)
    const QString title = App().LoadString(titleId);
    // The caller's flags are added to the base ones: the open prompts pass 0x1004, which arrives
    // as 0x1006.
    const std::optional<QString> chosen = services_.fileDialog(
        Parent(), title, folder, fileName, ProjectFileFilters(), open, kPromptBaseFlags | flags);
    if (!chosen)
        return false;
    // Name and projects folder change together, and not at all on cancel. Choosing
    // "/charts/lace/rose.cse" sets the folder to "/charts/lace", before anyone tries to open the
    // file.
    fileName = *chosen;
    app_.Context().Options().projectsFolder = QDir::cleanPath(QFileInfo(*chosen).absolutePath());
    return true;
}

bool ApplicationCommands::DoPromptFileName(QString &fileName, int titleId, unsigned flags, bool open) {
    // text ids: from the callers of DoPromptFileName (argument 2)
    return PromptFileName(fileName, app_.Context().ProjectsFolder(), titleId, flags, open);
}

void ApplicationCommands::PromptProjectFileName(QString &fileName) {
    if (!PromptFileName(fileName, app_.Context().ProjectsFolder(), kOpenProjectTitle,
                        OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true))
        fileName.clear();
}

// The answer describes the document and not this prompt: cancelling while a named project is open
// still gives true.
bool ApplicationCommands::PromptOpenProject() {
    OnFileOpen();
    return app_.Document() && !app_.Document()->GetPathName().isEmpty();
}

bool ApplicationCommands::FindSampleProjectsDisc() {
    const QString sub = App().LoadString(kSampleFolder).replace(u'\\', u'/');
    for (;;) {
        // Volumes are listed anew on each round, so a disc inserted while the question was showing
        // is found after OK.
        const QStringList volumes = services_.opticalVolumes ? services_.opticalVolumes() : QStringList();
        for (const QString &root : volumes) {
            const QString folder = QDir(root).filePath(sub);
            if (!QFileInfo(folder).isDir())
                continue;
            QString path;
            // The first volume with the folder settles the search: cancelling its file dialog ends
            // everything, without trying other discs or asking again.
            if (!PromptFileName(path, folder, kOpenProjectTitle, OFN_HIDEREADONLY | OFN_FILEMUSTEXIST, true))
                return false;
            OpenChosenProject(path);
            return true;
        }
        if (app_.Context().StandardMessageBoxId(kInsertDisc, MB_OKCANCEL) != IDOK)
            return false;
    }
}

QWidget *ApplicationCommands::Parent() const {
    return app_.MainWindow();
}

} // namespace lacewyn
