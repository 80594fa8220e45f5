#pragma once
// The program's main frame as start-up and the application commands see it. It registers the
// application's commands (and the exit) in the frame's command table and turns the window's
// close button into the orderly exit.
#include <lacewyn/commands/application/application_commands.h>
#include <lacewyn/startup/shell_frame.h>

#include <memory>

namespace lacewyn {

class CLacewyn40App;
class CLacewyn40Doc;
class CMainFrame;
class CommandTable;

class MainFrameShell : public ShellFrame {
public:
    MainFrameShell(CLacewyn40App &app, CLacewyn40Doc &doc, AppCommandServices services);
    ~MainFrameShell() override;

    CMainFrame &Frame() const { return *frame_; }
    ApplicationCommands &Commands() const { return *commands_; }

    QWidget &Window() override;
    void UpdateInterface() override;
    void InitTaskBar() override;
    void SetStatusText(const QString &text) override;
    void AutoSaveWithNotice() override;
    void UpdateRulers() override;
    bool SaveModified() override;
    void SendCommand(int id) override;

private:
    class CloseFilter;

    CLacewyn40App &app_;
    CLacewyn40Doc &doc_;
    std::unique_ptr<CMainFrame> frame_;
    std::unique_ptr<ApplicationCommands> commands_;
};

// Registers every application command of commands, and the exit (57665), in table.
void RegisterApplicationCommands(CommandTable &table, ApplicationCommands &commands, CLacewyn40App &app);

} // namespace lacewyn
