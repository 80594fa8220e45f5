#pragma once
// The application's own commands: options and looks, autosave, brands, graphic mode with
// restart, new and open project, the update check and the about box; the file-name prompts
// of the projects folder; and the search for the sample projects disc.

#include <lacewyn/commands/command_registration.h>

#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace lacewyn {

class CLacewyn40App;
class CLacewyn40Doc;
struct AppOptions;

// Prompt flags the callers pass (read-only box hidden, file must exist, prompt to overwrite).
inline constexpr unsigned OFN_HIDEREADONLY = 0x4;
inline constexpr unsigned OFN_OVERWRITEPROMPT = 0x2;
inline constexpr unsigned OFN_FILEMUSTEXIST = 0x1000;
inline constexpr unsigned OFN_PATHMUSTEXIST = 0x800;
inline constexpr int kOpenProjectTitle = 61440;
inline constexpr int kSaveProjectTitle = 61441;

struct AppCommandState {
    bool enabled = true;
    bool checkable = false;
    bool checked = false;
};

// The dialogs and services behind the commands. A missing one leaves its command disabled.
struct AppCommandServices {
    std::function<void(QWidget *parent)> about;
    // The dialog applies its options through the two calls (menus and bars, rulers).
    std::function<void(QWidget *parent, std::function<void()> updateInterface,
                       std::function<void()> updateRulers)>
        generalOptions;
    // Answers the new percent after OK.
    std::function<std::optional<int>(QWidget *parent, int percent)> colorCorrection;
    std::function<void(QWidget *parent)> brandManager;
    // Answers the chosen graphic mode after OK.
    std::function<std::optional<int>(QWidget *parent, int mode)> graphicMode;
    std::function<void(CLacewyn40Doc &doc)> newGridWizard;
    std::function<void()> checkForUpdates;
    // Runs a file dialog: the chosen path, or none when cancelled.
    std::function<std::optional<QString>(QWidget *parent, const QString &title, const QString &folder,
                                         const QString &fileName, const QStringList &filters, bool open,
                                         unsigned flags)>
        fileDialog;
    // Root folders of the mounted compact discs.
    std::function<QStringList()> opticalVolumes;

    // The program's dialogs that exist, Qt's file dialog and the mounted iso9660/udf volumes.
    static AppCommandServices Program();
};

class ApplicationCommands {
public:
    ApplicationCommands(CLacewyn40App &app, AppCommandServices services);

    // Every command of this group with its handler and the rules that enable and check it.
    std::vector<CommandRegistration> Registrations();
    // Runs a command of this group; false for any other id or a disabled command.
    bool Execute(int id);
    AppCommandState State(int id);

    // New project: the save question, an empty document, then the grid wizard on it; nothing
    // further when the question was cancelled.
    void OnFileNew();
    void OnFileOpen();
    // Graphic mode: on Yes the new mode is written at once and the program restarts, but only
    // once the exit really proceeds; a refused exit leaves it as No would.
    void OnGraphicMode();

    // The file-name prompt of the projects folder: on OK the chosen file's folder becomes the
    // projects folder. fileName is the start name in and the chosen path out.
    bool PromptFileName(QString &fileName, const QString &folder, int titleId, unsigned flags, bool open);
    bool DoPromptFileName(QString &fileName, int titleId, unsigned flags, bool open);
    // The open prompt; an empty name when cancelled.
    void PromptProjectFileName(QString &fileName);
    // Opens a project through the open prompt; answers whether a project file is open now.
    bool PromptOpenProject();
    // Looks for "Projects/Flowers" on the mounted discs, asking for the disc until Cancel, and
    // opens a project chosen there. Answers whether one was opened.
    bool FindSampleProjectsDisc();

private:
    QWidget *Parent() const;
    AppOptions &Options() const;
    void ToggleLook(int &option, int *partner);
    void OpenChosenProject(const QString &path);

    CLacewyn40App &app_;
    AppCommandServices services_;
};

// The dialog filters of the project prompts: the document type, then all files.
QStringList ProjectFileFilters();

} // namespace lacewyn
