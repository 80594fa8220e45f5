#include <lacewyn/startup/main_frame_shell.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/frame/main_frame.h>
#include <lacewyn/startup/lacewyn40_app.h>
#include <lacewyn/startup/save_question.h>

#include <QCloseEvent>

namespace lacewyn {

// The close button asks for the orderly exit instead of closing the window on its own.
class MainFrameShell::CloseFilter : public QObject {
public:
    CloseFilter(CLacewyn40App &app, QObject *parent) : QObject(parent), app_(app) {}

protected:
    bool eventFilter(QObject *, QEvent *event) override {
        if (event->type() != QEvent::Close || app_.ExitRequested())
            return false;
        event->ignore();
        app_.ExitCommand(true);
        return true;
    }

private:
    CLacewyn40App &app_;
};

void RegisterApplicationCommands(CommandTable &table, ApplicationCommands &commands, CLacewyn40App &app) {
    for (int id : ApplicationCommands::Ids())
        table.Register(id,
                       {.run = [&commands](int command) { commands.Execute(command); },
                        .enabled = [&commands](int command) { return commands.State(command).enabled; },
                        .checked = commands.State(id).checkable ? CommandRow::Rule([&commands](int command) {
                            return commands.State(command).checked;
                        })
                                                                : CommandRow::Rule()});
    table.Register(CLacewyn40App::kCmdExit, {.run = [&app](int) { app.ExitCommand(true); }});
}

MainFrameShell::MainFrameShell(CLacewyn40App &app, CLacewyn40Doc &doc, AppCommandServices services)
    : app_(app), doc_(doc), frame_(std::make_unique<CMainFrame>(&doc)),
      commands_(std::make_unique<ApplicationCommands>(app, std::move(services))) {
    RegisterApplicationCommands(frame_->Commands(), *commands_, app);
    frame_->installEventFilter(new CloseFilter(app, frame_.get()));
}

MainFrameShell::~MainFrameShell() = default;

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

bool MainFrameShell::SaveModified() {
    return SaveModifiedDocument(doc_, [this](QString &path) {
        return commands_->DoPromptFileName(path, kSaveProjectTitle, OFN_PATHMUSTEXIST | OFN_HIDEREADONLY,
                                           false);
    });
}

void MainFrameShell::SendCommand(int id) {
    frame_->Commands().Run(id);
}

} // namespace lacewyn
