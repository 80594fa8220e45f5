/*
 * Builds the main window and the objects that work on one document, and ties them together through
 * services, hooks and the frame's command table. The constructor does nearly all of it, and its
 * order matters: a part has to exist before a later one is given a pointer to it, while callbacks
 * may name members that are filled in further down because they run later. Afterwards control
 * comes in mostly as command ids, which the frame's table passes to the registered command sets.
 * The document, which is not owned here, holds raw pointers back to the UI and the chart frame,
 * and the destructor clears them.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/startup/main_frame_shell.h>
#include <lacewyn/startup/program_acquisition.h>

#include <lacewyn/appcontext.h>
#include <lacewyn/colourui/floss_button_factory.h>
#include <lacewyn/commands/clipboard/clipboard_commands.h>
#include <lacewyn/commands/command_registration.h>
#include <lacewyn/commands/document/document_commands.h>
#include <lacewyn/commands/files/acquisition_services.h>
#include <lacewyn/commands/files/file_commands.h>
#include <lacewyn/commands/layers/layer_commands.h>
#include <lacewyn/commands/layers/layer_prompts.h>
#include <lacewyn/commands/picture/picture_commands.h>
#include <lacewyn/commands/picture/picture_services.h>
#include <lacewyn/commands/print/print_command_set.h>
#include <lacewyn/commands/settings/program_settings_commands.h>
#include <lacewyn/commands/view/frame_command_states.h>
#include <lacewyn/commands/view/view_commands.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/help/help_requests.h>
#include <lacewyn/input/conversion_wizard.h>
#include <lacewyn/palettes/frame_palettes.h>
#include <lacewyn/picture/tool_filters.h>
#include <lacewyn/render/publish/print_to_pdf_dialog.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/startup/program_chart_frame.h>
#include <lacewyn/startup/program_colour_ui.h>
#include <lacewyn/startup/program_document_ui.h>
#include <lacewyn/startup/program_help.h>
#include <lacewyn/startup/program_properties.h>
#include <lacewyn/startup/program_wizards.h>
#include <lacewyn/startup/save_question.h>
#include <lacewyn/startup/service_fills.h>
#include <lacewyn/view/chart_tool_binding.h>
#include <lacewyn/view/program_picture_display.h>
#include <lacewyn/view/selection_binding.h>

#include <QCloseEvent>
#include <QCursor>
#include <QDialog>
#include <QDockWidget>

namespace lacewyn {

// The close button asks for the orderly exit instead of closing the window on its own.
class MainFrameShell::CloseFilter : public QObject {
public:
    CloseFilter(CLacewyn40App &app, QObject *parent) : QObject(parent), app_(app) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        // Once an exit has been requested, the close event goes through to the window; otherwise
        // it would only start another exit command.
        if (event->type() != QEvent::Close || app_.ExitRequested())
            return false;
        // Returning true merely stops delivery to the window. Qt reads the event's accepted flag
        // to decide whether to close, so the event has to be ignored as well.
        event->ignore();
        app_.ExitCommand(true);
        return true;
    }

private:
    CLacewyn40App &app_;
};

void RegisterApplicationCommands(CommandTable &table, ApplicationCommands &commands, CLacewyn40App &app) {
    RegisterCommands(table, commands.Registrations());
    // The handler keeps a reference to the application, so the application must outlive the table.
    // The command argument is not used.
    table.Register(kExit, {.run = [&app](int) { app.ExitCommand(true); }});
}

void RegisterPublishPdf(CMainFrame &frame) {
    frame.Commands().Register(
        kPublishPdf, {.run = [&frame](int) {
            // The document is looked up when the command runs, not at registration, and without
            // one the command does nothing.
            if (CLacewyn40Doc *doc = frame.Document())
                OnPublishPdf(*doc, [](QDialog &dialog) { return dialog.exec() == QDialog::Accepted; });
        }});
}

namespace {

// The real current-floss controls must be in place before the frame builds its bars.
CLacewyn40Doc &WithFlossButtons(CLacewyn40Doc &doc) {
    // Called from the initialiser of doc_ and returns the document unchanged so that it fits
    // there. Members are initialised in declaration order, so doc_ must stay declared ahead of
    // frame_ in the class.
    InstallFlossButtons();
    return doc;
}

// New Project runs the new-grid wizard of the shell's host.
AppCommandServices WithNewGridWizard(AppCommandServices services, std::function<WizardHost *()> host) {
    // A wizard that the caller already supplied is kept; the default fills only an empty slot.
    if (!services.newGridWizard)
        services.newGridWizard = [host = std::move(host)](CLacewyn40Doc &doc) {
            // The host is fetched when the command runs and is dereferenced unchecked, so it must
            // exist before New Project can be run.
            RunNewGridWizard(doc, *host());
        };
    return services;
}

} // namespace

// The frame receives raw pointers to the tool binding, the selection and the pictures, so these
// members must be declared before frame_: they are then built first and destroyed after it. The
// wizard callback given to commands_ reads wizardHost_ only when called, as that member is still
// empty at this point.
MainFrameShell::MainFrameShell(CLacewyn40App &app, CLacewyn40Doc &doc, AppCommandServices services)
    : app_(app), doc_(WithFlossButtons(doc)), tools_(std::make_unique<ChartTools>(doc)),
      toolBinding_(std::make_unique<ChartToolBinding>(*tools_)),
      pictures_(std::make_unique<ProgramPictureDisplay>()), selection_(std::make_unique<SelectionBinding>()),
      frame_(std::make_unique<CMainFrame>(&doc, ViewServices{.tools = toolBinding_.get(),
                                                             .selection = selection_.get(),
                                                             .pictures = pictures_.get()})),
      commands_(std::make_unique<ApplicationCommands>(
          app, WithNewGridWizard(std::move(services), [this] { return wizardHost_.get(); }))) {
    ui_ = std::make_unique<ProgramDocumentUi>(*frame_, doc);
    ui_->SetStartDialogQuery([&app] { return app.StartDialogRunning(); });
    doc.SetUi(ui_.get());
    // The false answer keeps ProgramChartFrame::ClearSelectorChoice from calling resetActiveTool
    // itself. The selection has its own route to ResetActiveTool, set in InstallSelection.
    palettes_ = std::make_unique<FramePalettes>(*frame_, ToolHooks{.clearSelectDialogTool = [this] {
        selection_->ClearTool();
        return false;
    }});
    ui_->SetPalettes(palettes_.get());
    chartFrame_ = std::make_unique<ProgramChartFrame>(
        *frame_, *palettes_,
        ProgramChartFrame::Hooks{.saveModified = [this] { return SaveModified(); },
                                 .resetActiveTool = [&app] { app.ResetActiveTool(); }});
    // A raw pointer to an object this shell owns; the destructor sets it back to null.
    doc.m_pFrame = chartFrame_.get();
    documentCommands_ = std::make_unique<DocumentCommands>(doc, *tools_);
    documentCommands_->SetActiveView(frame_->View());
    documentCommands_->SetCursorPosition([] { return QCursor::pos(); });
    // A command that fails shows why; the program and its document stay.
    frame_->Commands().SetFailureReport(DocumentFailureReport(doc));
    // The TWAIN service is looked up each time the state is asked for, since services_ is filled
    // only further down. Without the service the source counts as not enabled.
    InstallCommandStates(*frame_, doc, [this] {
        const auto *twain = services_.Find<TwainAcquisitionService>();
        return twain && twain->SourceEnabled();
    });
    RegisterApplicationCommands(frame_->Commands(), *commands_, app);
    RegisterCommands(frame_->Commands(), documentCommands_->Registrations());
    RegisterPublishPdf(*frame_);
    // The colour UI below keeps a reference to this command set for printing a brand, so the set
    // must live as long as that callback can be called.
    PrintCommandSet &print = InstallPrintCommands(frame_->Commands(), doc, frame_->View(), *frame_, *frame_);
    colourUi_ =
        std::make_unique<ProgramColourUi>([&print](const QString &path) { print.Driver().PrintBrand(path); });
    colourUiScope_ = std::make_unique<ScopedColourUiServices>(*colourUi_);
    RegisterPropertiesCommand(frame_->Commands(), doc, *frame_);
    // Fills in the program's services before the command sets below are built on services_.
    FillServices(services_, &app.Twain());
    // From this assignment on the new-grid wizard has a host; the callback given to
    // WithNewGridWizard returned null until now. The hooks lead back into this shell and the
    // application.
    wizardHost_ = std::make_unique<ProgramWizardHost>(
        ProgramWizardHooks{.mainWindow = [this] { return static_cast<QWidget *>(frame_.get()); },
                           .updateInterface = [this] { UpdateInterface(); },
                           .openDocumentFile = [&app](const QString &path) { return app.OpenDocument(path); },
                           .promptOpenProject = [this] { return commands_->PromptOpenProject(); },
                           .postCommand = [this](int id) { PostCommand(id); },
                           .twainSettings =
                               [this](QWidget *parent, int mode) {
                                   // A missing service gives false, the same answer
                                   // ProgramTwainSettings::Run gives when its dialog is not
                                   // accepted.
                                   auto *settings = services_.Find<TwainSettingsService>();
                                   return settings && settings->Run(parent, mode);
                               }});
    services_.Provide<StartWizardService>(std::make_shared<ProgramStartWizard>(*wizardHost_));
    documentCommands_->SetContinueWizard([this] { ContinueWizard(doc_, *wizardHost_); });
    fileCommands_ = std::make_unique<FileCommands>(
        doc, services_,
        FileCommandHost{.askSaveName = [this](QString &path) { return AskProjectSaveName(path); },
                        .saveModified = [this] { return SaveModified(); },
                        .postCommand = [this](int id) { PostCommand(id); },
                        .mainWindow = frame_.get()});
    RegisterCommands(frame_->Commands(), fileCommands_->Registrations());
    // The last hook reports the start dialog to the application, which the query given to ui_
    // above asks before marked palettes are restored.
    viewCommands_ = std::make_unique<ViewCommands>(
        doc, ViewCommandHooks{
                 .barVisible = [this](Palette palette) { return IsPaletteBarVisible(*frame_, palette); },
                 .saveModified = [this] { return SaveModified(); },
                 .startDialogRunning = [&app](bool running) { app.SetStartDialogRunning(running); }});
    RegisterCommands(frame_->Commands(), viewCommands_->Registrations(services_));
    pictureCommands_ = std::make_unique<PictureCommands>(doc, services_);
    // The view is fetched on each call here, whereas the document and clipboard commands are
    // handed the view once through SetActiveView.
    pictureCommands_->SetDialogOwner([this]() -> QWidget * { return frame_->View(); });
    pictureCommands_->SetCursorPosition([] { return QCursor::pos(); });
    RegisterPictureCommands(frame_->Commands(), *pictureCommands_);
    settingsCommands_ =
        std::make_unique<ProgramSettingsCommands>(*frame_, doc, *tools_, *palettes_, services_, [this] {
            // The prompt's own result is not looked at: a path it leaves untouched reaches the
            // settings commands as an empty string.
            QString path;
            commands_->PromptProjectFileName(path);
            return path;
        });
    clipboardCommands_ = std::make_unique<ClipboardCommands>(doc, *tools_, *documentCommands_, services_);
    clipboardCommands_->SetActiveView(frame_->View());
    clipboardCommands_->SetDialogParent(frame_.get());
    RegisterCommands(frame_->Commands(), clipboardCommands_->Registrations());
    ProvideLayerDialogs(services_, frame_.get());
    layerCommands_ = std::make_unique<LayerCommands>(doc, services_);
    RegisterCommands(frame_->Commands(), layerCommands_->Registrations());
    // Has to follow the creation of the document and clipboard commands, because it installs
    // callbacks on both.
    InstallSelection();
    frame_->SetStepActions({.finishPictureEditing = [](CLacewyn40Doc &d) { d.FinishPictureEditing(); },
                            .cancelSelection = [this](CLacewyn40Doc &) { documentCommands_->SelectNone(); },
                            .beginPictureEditing = [](CLacewyn40Doc &d) { d.BeginPictureEditing(); },
                            .enterStitchMode = [](CLacewyn40Doc &d) { d.EnterStitchMode(); }});
    // The callback goes through fileCommands_, which is why the destructor removes it before any
    // member is destroyed.
    frame_->SetPictureAcceptor([this](const QByteArray &dib, const QString &fileToDelete) {
        return fileCommands_->AcceptPicture(dib, fileToDelete);
    });
    // The work area route exists only on the program's own TWAIN class, so another implementation
    // of the service is left without it.
    if (auto *twain = dynamic_cast<ProgramTwainAcquisition *>(services_.Find<TwainAcquisitionService>()))
        twain->SetWorkAreaAcceptor(
            [this](WAPtr picture) { fileCommands_->AcceptPicture(std::move(picture)); });
    // The frame is the filter's QObject parent and deletes it, so no member needs to hold it.
    frame_->installEventFilter(new CloseFilter(app, frame_.get()));
    contextHelp_ = std::make_unique<ContextHelp>(*frame_, [](int helpId) { App().ShowHelp(helpId); });
    // Help is asked for at each call, and a null help object counts as not installed.
    RegisterHelpCommands(frame_->Commands(), *contextHelp_,
                         [&app] { return app.Help() && app.Help()->Installed(); });
}

// Connects the selection to the view, the select dialog, the docked selector bar and the command
// sets. Changes run both ways: commands clear the selected shape through the selection, and the
// selection follows the document when the document commands report a change.
void MainFrameShell::InstallSelection() {
    selection_->SetToolReset([this] { app_.ResetActiveTool(); });
    selection_->SetView(frame_->View());
    frame_->SetSelectDialogFactory(
        [this](bool pictureEditing) { return selection_->MakeDialog(pictureEditing, frame_.get()); });
    if (QDockWidget *dock = frame_->DockBar(kSelectorBar)) {
        auto *bar = new CSelectDialogBar(*selection_);
        // The dock takes ownership of the bar, while the selection is only told about it. A frame
        // without this dock simply gets no bar.
        dock->setWidget(bar);
        selection_->AttachBar(*bar);
    }
    // The frame is also the context object, so the connection ends when the frame is destroyed.
    QObject::connect(frame_.get(), &CMainFrame::pictureModeChanged, frame_.get(),
                     [this](bool on) { selection_->SetPictureMode(on); });
    const auto clear = [this] { selection_->ClearTool(); };
    documentCommands_->SetSelectShapeReset(clear);
    clipboardCommands_->SetSelectShapeReset(clear);
    documentCommands_->SetSelectionChanged([this] { selection_->FollowDocumentSelection(doc_); });
}

// Cuts the links that would otherwise point at dead objects before the members go: the frame's
// callback into fileCommands_, the document's pointers to the chart frame and the UI, and the UI's
// pointer to the palettes.
MainFrameShell::~MainFrameShell() {
    frame_->SetPictureAcceptor({});
    doc_.m_pFrame = nullptr;
    doc_.SetUi(nullptr);
    ui_->SetPalettes(nullptr);
}

QWidget &MainFrameShell::Window() {
    return *frame_;
}

void MainFrameShell::UpdateInterface() {
    frame_->UpdateInterface();
}

void MainFrameShell::InitTaskBar() {
    frame_->InitTaskBar();
}

void MainFrameShell::SetStatusText(const QString &text) {
    frame_->SetStatusText(text);
}

void MainFrameShell::AutoSaveWithNotice() {
    frame_->AutoSaveWithNotice();
}

void MainFrameShell::UpdateRulers() {
    if (CLacewyn40View *view = frame_->View())
        view->UpdateRulers();
}

void MainFrameShell::InitialUpdateFrame() {
    if (CLacewyn40View *view = frame_->View())
        view->OnInitialUpdate();
}

// The chart frame, the file commands and the view commands reach this through their hooks, so they
// share one question and one name prompt.
bool MainFrameShell::SaveModified() {
    return SaveModifiedDocument(doc_, [this](QString &path) { return AskProjectSaveName(path); });
}

// The folder has to exist, and the read-only box is hidden. The chosen name comes back through
// path.
bool MainFrameShell::AskProjectSaveName(QString &path) {
    return commands_->DoPromptFileName(path, kSaveProjectTitle, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY, false);
}

// Queues the command so that it runs from the event loop after the current handler has returned;
// SendCommand runs it before returning. With the frame as context object, Qt drops a call still
// pending when the frame is destroyed.
void MainFrameShell::PostCommand(int id) {
    QMetaObject::invokeMethod(
        frame_.get(), [frame = frame_.get(), id] { frame->Commands().Run(id); }, Qt::QueuedConnection);
}

void MainFrameShell::SendCommand(int id) {
    frame_->Commands().Run(id);
}

// The registration check runs later against this site, so the site must stay valid for as long as
// the services may use it.
void MainFrameShell::ToolSiteStarted(KV_SITE *site) {
    ProvideToolFilterServices(services_, [site](const char *idName) { return ToolRegistered(site, idName); });
}

} // namespace lacewyn
