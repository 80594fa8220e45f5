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

QStringList ProjectFileFilters() {
    // The document strings: window title, new name, type name, filter, extension, ids.
    const QStringList parts = App().LoadString(kDocumentStrings).split(u'\n');
    QStringList filters;
    if (parts.size() > 4 && !parts[3].isEmpty()) {
        const QString extension = parts[4];
        QString filter = parts[3];
        filter.replace(QStringLiteral("*") + extension, QStringLiteral("*") + extension.toLower() +
                                                            QStringLiteral(" *") + extension.toUpper());
        filters << filter;
    }
    QString all = App().LoadString(kAllFilesFilter);
    all.replace(QStringLiteral("*.*"), QStringLiteral("*"));
    filters << (all.isEmpty() ? QStringLiteral("*") : all);
    return filters;
}

ApplicationCommands::ApplicationCommands(CLacewyn40App &app, AppCommandServices services)
    : app_(app), services_(std::move(services)) {}

const std::vector<int> &ApplicationCommands::Ids() {
    static const std::vector<int> ids{kAbout,           kOptions,         kShowMenu,    kUseAnimations,
                                      kShowGraphics,    kStandardWindows, kAutoSave,    kFastMove,
                                      kColorCorrection, kBrandsManager,   kGraphicMode, kNewProject,
                                      kOpenProject,     kCheckUpdates};
    return ids;
}

AppCommandState ApplicationCommands::State(int id) const {
    const AppOptions &options = app_.Context().Options();
    const bool skinned = options.winInterface == kSkinnedLook;
    const bool document = app_.Document() != nullptr;
    struct Rule {
        int id;
        bool enabled;
        std::optional<bool> checked; // none: not a check item
    };
    const Rule rules[] = {
        {kShowMenu, skinned, options.menu != 0},
        {kUseAnimations, skinned, options.animation != 0},
        {kShowGraphics, skinned, options.graph != 0},
        {kStandardWindows, true, options.winInterface != 0},
        {kAutoSave, true, options.autosave != 0},
        {kFastMove, true, options.fastMove != 0},
        {kAbout, static_cast<bool>(services_.about), {}},
        {kOptions, static_cast<bool>(services_.generalOptions), {}},
        {kColorCorrection, static_cast<bool>(services_.colorCorrection), {}},
        {kBrandsManager, static_cast<bool>(services_.brandManager), {}},
        {kGraphicMode, static_cast<bool>(services_.graphicMode), {}},
        {kNewProject, document, {}},
        {kOpenProject, document, {}},
        {kCheckUpdates, static_cast<bool>(services_.checkForUpdates), {}},
    };
    for (const Rule &rule : rules)
        if (rule.id == id)
            return {rule.enabled, rule.checked.has_value(), rule.checked.value_or(false)};
    return {.enabled = false};
}

bool ApplicationCommands::Execute(int id) {
    if (!State(id).enabled)
        return false;
    AppOptions &options = app_.Context().Options();
    switch (id) {
    case kAbout:
        services_.about(Parent());
        break;
    case kOptions:
        services_.generalOptions(
            Parent(), [this] { app_.UpdateInterface(); }, [this] { app_.UpdateRulers(); });
        break;
    case kShowMenu:
        ToggleLook(options.menu, &options.graph);
        break;
    case kUseAnimations:
        ToggleLook(options.animation, nullptr);
        break;
    case kShowGraphics:
        ToggleLook(options.graph, &options.menu);
        break;
    case kStandardWindows:
        ToggleLook(options.winInterface, nullptr);
        break;
    case kAutoSave:
        options.autosave = options.autosave ? 0 : 1;
        break;
    case kFastMove:
        options.fastMove = options.fastMove ? 0 : 1;
        break;
    case kColorCorrection:
        if (const auto percent = services_.colorCorrection(Parent(), options.colorCorrectionPercent))
            options.colorCorrectionPercent = *percent;
        break;
    case kBrandsManager:
        services_.brandManager(Parent());
        break;
    case kGraphicMode:
        OnGraphicMode();
        break;
    case kNewProject:
        OnFileNew();
        break;
    case kOpenProject:
        OnFileOpen();
        break;
    case kCheckUpdates:
        services_.checkForUpdates();
        break;
    default:
        return false;
    }
    return true;
}

// Menu and graphic tool bars are never both off: turning one off turns the other on.
void ApplicationCommands::ToggleLook(int &option, int *partner) {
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
    if (answer == IDCANCEL)
        return;
    options.graphicMode = *mode;
    if (answer != IDYES)
        return;
    Profile &profile = app_.Context().Settings();
    profile.WriteProfileInt(QStringLiteral("INTERFACE"), QStringLiteral("GraphicMode"), *mode);
    profile.Sync();
    if (app_.ExitCommand())
        app_.RequestRestart();
}

void ApplicationCommands::OnFileNew() {
    if (!app_.NewDocument())
        return;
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
    if (!app_.OpenDocument(path, &error) && !error.isEmpty())
        app_.Context().StandardMessageBox(error, MB_OK | MB_ICONEXCLAMATION);
}

bool ApplicationCommands::PromptFileName(QString &fileName, const QString &folder, int titleId,
                                         unsigned flags, bool open) {
    if (!services_.fileDialog)
        return false;
    // text ids: from the callers of PromptFileName (argument 3)
    const QString title = App().LoadString(titleId);
    const std::optional<QString> chosen = services_.fileDialog(
        Parent(), title, folder, fileName, ProjectFileFilters(), open, kPromptBaseFlags | flags);
    if (!chosen)
        return false;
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

bool ApplicationCommands::PromptOpenProject() {
    OnFileOpen();
    return app_.Document() && !app_.Document()->GetPathName().isEmpty();
}

bool ApplicationCommands::FindSampleProjectsDisc() {
    const QString sub = App().LoadString(kSampleFolder).replace(u'\\', u'/');
    for (;;) {
        const QStringList volumes = services_.opticalVolumes ? services_.opticalVolumes() : QStringList();
        for (const QString &root : volumes) {
            const QString folder = QDir(root).filePath(sub);
            if (!QFileInfo(folder).isDir())
                continue;
            QString path;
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
