#pragma once
// The program's main frame as start-up and the application commands see it. It gives the view the
// document's editing tools, connects the palettes and the colours bar, registers the application's
// commands (and the exit), the document's commands, the project-file and picture-input commands and
// Publish to PDF in the frame's command table, fills the registry of optional services the
// commands are gated by, answers the document's calls to the frame and palettes, and turns the
// window's close button into the orderly exit.
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/commands/service_registry.h>
#include <lacewyn/startup/shell_frame.h>

#include <memory>

namespace lacewyn {

class CLacewyn40App;
class CLacewyn40Doc;
class CMainFrame;
class ChartToolBinding;
class ChartTools;
class ClipboardCommands;
class CommandTable;
class DocumentCommands;
class FileCommands;
class PictureCommands;
class FramePalettes;
class LayerCommands;
class ProgramChartFrame;
class ProgramColourUi;
class ProgramDocumentUi;
class ProgramPictureDisplay;
class SelectionBinding;
class ViewCommands;
class ContextHelp;
class ProgramSettingsCommands;
class ScopedColourUiServices;
class ProgramWizardHost;

class MainFrameShell : public ShellFrame {
public:
    MainFrameShell(CLacewyn40App &app, CLacewyn40Doc &doc, AppCommandServices services);
    ~MainFrameShell() override;

    CMainFrame &Frame() const { return *frame_; }
    ApplicationCommands &Commands() const { return *commands_; }
    ChartTools &Tools() const { return *tools_; }
    SelectionBinding &Selection() const { return *selection_; }
    DocumentCommands &DocCommands() const { return *documentCommands_; }
    FramePalettes &Palettes() const { return *palettes_; }
    FileCommands &Files() const { return *fileCommands_; }
    ServiceRegistry &Services() { return services_; }

    QWidget &Window() override;
    void UpdateInterface() override;
    void InitTaskBar() override;
    void SetStatusText(const QString &text) override;
    void AutoSaveWithNotice() override;
    void UpdateRulers() override;
    void InitialUpdateFrame() override;
    bool SaveModified() override;
    void SendCommand(int id) override;
    void ToolSiteStarted(KV_SITE *site) override;

private:
    class CloseFilter;

    // The save-file prompt of the projects folder.
    bool AskProjectSaveName(QString &path);
    void PostCommand(int id);
    // The selection tool in the view, its dialog and bar, and the hooks that clear its shape.
    void InstallSelection();

    CLacewyn40App &app_;
    CLacewyn40Doc &doc_;
    // The command rows' gates ask it, so it outlives the frame.
    ServiceRegistry services_;
    // The view holds the binding and the picture display, so they outlive the frame.
    std::unique_ptr<ChartTools> tools_;
    std::unique_ptr<ChartToolBinding> toolBinding_;
    std::unique_ptr<ProgramPictureDisplay> pictures_;
    std::unique_ptr<SelectionBinding> selection_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<ProgramDocumentUi> ui_;
    std::unique_ptr<ApplicationCommands> commands_;
    std::unique_ptr<FramePalettes> palettes_;
    std::unique_ptr<ProgramChartFrame> chartFrame_;
    std::unique_ptr<ViewCommands> viewCommands_;
    std::unique_ptr<DocumentCommands> documentCommands_;
    std::unique_ptr<FileCommands> fileCommands_;
    std::unique_ptr<PictureCommands> pictureCommands_;
    std::unique_ptr<ProgramSettingsCommands> settingsCommands_;
    std::unique_ptr<ClipboardCommands> clipboardCommands_;
    std::unique_ptr<LayerCommands> layerCommands_;
    std::unique_ptr<ContextHelp> contextHelp_;
    // The colour dialogs' services while the frame, whose print commands they use, exists.
    std::unique_ptr<ProgramColourUi> colourUi_;
    std::unique_ptr<ScopedColourUiServices> colourUiScope_;
    // The wizards' and the start dialog's view of the program.
    std::unique_ptr<ProgramWizardHost> wizardHost_;
};

// Registers every application command of commands, and the exit (kExit), in table.
void RegisterApplicationCommands(CommandTable &table, ApplicationCommands &commands, CLacewyn40App &app);
// Registers Publish to PDF; its state comes from the document commands' rule table.
void RegisterPublishPdf(CMainFrame &frame);

} // namespace lacewyn
