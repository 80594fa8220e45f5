#pragma once
// What start-up, shut-down and the application's commands ask of the main frame.
#include <QString>

class QWidget;
struct KV_SITE;

namespace lacewyn {

class ShellFrame {
public:
    virtual ~ShellFrame() = default;

    virtual QWidget &Window() = 0;
    // Brings menu and bars into line with the look options and the document.
    virtual void UpdateInterface() = 0;
    // Fills the task bar and starts the Start step; once, after the frame is shown.
    virtual void InitTaskBar() = 0;
    virtual void SetStatusText(const QString &text) = 0;
    // Saves the active document with "Autosave in progress" in the status bar meanwhile.
    virtual void AutoSaveWithNotice() = 0;
    virtual void UpdateRulers() = 0;
    // The views show a document newly opened, made or shown in the frame: sizes, rulers, zoom.
    virtual void InitialUpdateFrame() = 0;
    // The framework's save question for the open project; false when the user cancelled.
    virtual bool SaveModified() = 0;
    // A command to the frame, as a menu item or button would send it.
    virtual void SendCommand(int id) = 0;
    // The tool host is up on site: offer the services that run the tools it has.
    virtual void ToolSiteStarted(KV_SITE *site) { static_cast<void>(site); }
};

} // namespace lacewyn
