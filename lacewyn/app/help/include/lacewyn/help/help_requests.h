#pragma once
// Help requests of the main frame: the help commands, F1 and Shift+F1 outside dialogs, the
// context-help mode in which the next click names what help is wanted for, and the frame's
// filter that turns a request into a help id of the program's pages (0 is the contents).
#include <QObject>
#include <QPoint>

#include <functional>
#include <optional>

class QWidget;

namespace lacewyn {

class CommandTable;

// A request's data carries what it is about above one of these bases.
inline constexpr unsigned kHelpCommandBase = 0x10000;
inline constexpr unsigned kHelpResourceBase = 0x20000;
inline constexpr unsigned kHelpControlBase = 0x50000;
inline constexpr int kMainFrameResource = 102;

// The frame's filter: the skinned bars' own requests (their control id above the control base)
// and other control requests are dropped; the main frame's resource opens the contents; a
// dialog's resource and a command name their page.
std::optional<int> FilterHelpRequest(unsigned data);

// The request a click at global on target makes in context-help mode: the command of a menu
// item or bar button, the dialog or palette around target, a bar itself, else the main frame.
unsigned HelpRequestAt(QWidget *target, QPoint global);

// The help of the window that is active now: its dialog's resource, else the main frame's.
unsigned HelpRequestForActiveWindow();

// F1 and Shift+F1 in the main frame and its bars, and the context-help mode; each request goes
// through the filter and, when kept, to show.
class ContextHelp : public QObject {
    Q_OBJECT
public:
    ContextHelp(QWidget &frame, std::function<void(int helpId)> show);
    ~ContextHelp() override;

    // The cursor becomes the help cursor until the next click (whose help is shown) or Esc.
    void Enter();
    bool Active() const { return active_; }
    void Request(unsigned data);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void Leave();

    QWidget &frame_;
    std::function<void(int)> show_;
    bool active_ = false;
    bool swallowRelease_ = false;
};

// Registers kContextHelpButton and kContextHelp (context-help mode), kHelp (help on the active
// window), kHelpTopics and kDefaultHelp (the contents); all are enabled while installed says pages exist.
void RegisterHelpCommands(CommandTable &table, ContextHelp &help, std::function<bool()> installed);

} // namespace lacewyn
