/*
 * Turns F1, Shift+F1, the help commands and clicks in help mode into help ids. A request is a
 * single number, a base for its kind plus an id: HelpRequestAt and HelpRequestForActiveWindow
 * build it, and FilterHelpRequest takes it apart or drops it. ContextHelp watches the events of
 * the whole application and keeps the mode, which Enter starts and a click or Escape ends.
 * RegisterHelpCommands leads the menu and button commands to the same object.
 */
#include <lacewyn/command_ids.h>
#include <lacewyn/help/help_requests.h>

#include <lacewyn/commands/command_table.h>
#include <lacewyn/dialogkit/dialog_bar.h>
#include <lacewyn/dialogkit/help_dialog.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/status_bar.h>
#include <lacewyn/frame/frame_ids.h>
#include <lacewyn/startup/program_help.h>

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QToolButton>

namespace lacewyn {
namespace {

constexpr unsigned kDroppedControlsFirst = 0x30000;
constexpr unsigned kDroppedControlsLast = 0x80000;

unsigned CommandRequest(int command) {
    return kHelpCommandBase + static_cast<unsigned>(command);
}

unsigned ResourceRequest(int resource) {
    return kHelpResourceBase + static_cast<unsigned>(resource);
}

// Returns 0 for anything that is no command: no action, a submenu, a separator or an action
// without a number in its data.
int CommandOf(const QAction *action) {
    return action && !action->menu() && !action->isSeparator() ? action->data().toInt() : 0;
}

// A bar names itself by its control id, or by its object name where the frame gave it one.
int BarId(const QWidget &bar) {
    const int id = ControlId(&bar);
    // An object name that is no number reads as 0.
    return id != 0 ? id : bar.objectName().toInt();
}

bool IsSkinnedBar(const QWidget &widget) {
    return qobject_cast<const CMyDialogBar *>(&widget) || qobject_cast<const CTmStatusBar *>(&widget);
}

} // namespace

// Returns the help id to show, or nothing if the request is to be ignored.
std::optional<int> FilterHelpRequest(unsigned data) {
    for (int bar : {kTaskBar, kStepBar, kStatusBar})
        if (data == kHelpControlBase + static_cast<unsigned>(bar))
            return std::nullopt;
    // The main frame has no page of its own and leads to the contents, id 0. This must come before
    // the general resource case, which would return the frame's resource id.
    if (data == ResourceRequest(kMainFrameResource))
        return 0;
    // Both limits are exclusive: 0x30001 is dropped here, while 0x30000 goes on to the tests
    // below.
    if (data > kDroppedControlsFirst && data < kDroppedControlsLast)
        return std::nullopt;
    // Tested before the command base, which works as long as the resource base is the higher of
    // the two.
    if (data >= kHelpResourceBase)
        return static_cast<int>(data - kHelpResourceBase);
    if (data >= kHelpCommandBase)
        return static_cast<int>(data - kHelpCommandBase);
    return static_cast<int>(data);
}

unsigned HelpRequestAt(QWidget *target, QPoint global) {
    if (auto *menu = qobject_cast<QMenu *>(target))
        if (const int command = CommandOf(menu->actionAt(menu->mapFromGlobal(global))))
            return CommandRequest(command);
    if (auto *tool = qobject_cast<QToolButton *>(target))
        if (const int command = CommandOf(tool->defaultAction()))
            return CommandRequest(command);
    // Climbs from the clicked widget to its window and takes the first match, so a button on a
    // skinned bar wins over the bar, and a bar inside a dialog wins over the dialog.
    for (QWidget *widget = target; widget; widget = widget->parentWidget()) {
        QWidget *parent = widget->parentWidget();
        if (qobject_cast<QAbstractButton *>(widget) && parent && IsSkinnedBar(*parent) && ControlId(widget))
            return CommandRequest(ControlId(widget));
        if (IsSkinnedBar(*widget))
            return kHelpControlBase + static_cast<unsigned>(BarId(*widget));
        if (auto *dialog = qobject_cast<CTmHelpDlg *>(widget))
            return ResourceRequest(dialog->TemplateId());
    }
    return ResourceRequest(kMainFrameResource);
}

unsigned HelpRequestForActiveWindow() {
    QWidget *active = QApplication::activeModalWidget();
    if (!active)
        active = QApplication::activeWindow();
    // The cast also accepts a null pointer, so without an active window the request falls back to
    // the main frame.
    if (auto *dialog = qobject_cast<CTmHelpDlg *>(active))
        return ResourceRequest(dialog->TemplateId());
    return ResourceRequest(kMainFrameResource);
}

ContextHelp::ContextHelp(QWidget &frame, std::function<void(int)> show)
    : frame_(frame), show_(std::move(show)) {
    // Installed on the application, the filter sees the events of every window, which help mode
    // needs to catch a click anywhere.
    if (qApp)
        qApp->installEventFilter(this);
}

ContextHelp::~ContextHelp() {
    if (active_)
        Leave();
}

void ContextHelp::Enter() {
    // Override cursors form a stack. A second Enter would push another one, and the single restore
    // in Leave would not bring the normal cursor back.
    if (active_)
        return;
    active_ = true;
    QApplication::setOverrideCursor(Qt::WhatsThisCursor);
}

void ContextHelp::Leave() {
    active_ = false;
    QApplication::restoreOverrideCursor();
}

void ContextHelp::Request(unsigned data) {
    if (const std::optional<int> helpId = FilterHelpRequest(data))
        show_(*helpId);
}

bool ContextHelp::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = qobject_cast<QWidget *>(watched);
    if (!widget)
        return false;
    // The release of a click that asked for help must not press the button it landed on.
    if (swallowRelease_ &&
        (event->type() == QEvent::MouseButtonRelease || event->type() == QEvent::MouseButtonDblClick)) {
        // A double click is followed by a release of its own, so the flag stays set for that one;
        // a plain release clears it.
        swallowRelease_ = event->type() == QEvent::MouseButtonDblClick;
        return true;
    }
    if (active_ && event->type() == QEvent::MouseButtonPress) {
        // The menu bar opens its menus as usual, so a menu item can be asked about.
        if (qobject_cast<QMenuBar *>(widget))
            return false;
        const QPoint global = static_cast<QMouseEvent *>(event)->globalPosition().toPoint();
        // Worked out before the popups close, because the menu item is looked up at the click's
        // position in the widget that received it.
        const unsigned request = HelpRequestAt(widget, global);
        // The click asked for help; it must not also choose the menu item it landed on.
        while (QWidget *popup = QApplication::activePopupWidget())
            popup->close();
        // The mode ends before the page is shown, so the show function runs with the normal cursor
        // and later clicks work as usual.
        Leave();
        swallowRelease_ = true;
        Request(request);
        return true;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    const auto *key = static_cast<QKeyEvent *>(event);
    // Stands before the window test below, so Escape ends the mode from a dialog as well.
    if (active_ && key->key() == Qt::Key_Escape) {
        Leave();
        return true;
    }
    // Dialogs answer their own F1; here only the frame's windows.
    if (key->key() != Qt::Key_F1 || widget->window() != &frame_)
        return false;
    // The modifiers must match exactly; F1 with Ctrl or Alt passes on to its receiver.
    if (key->modifiers() == Qt::ShiftModifier)
        Enter();
    else if (key->modifiers() == Qt::NoModifier)
        Request(HelpRequestForActiveWindow());
    else
        return false;
    return true;
}

void RegisterHelpCommands(CommandTable &table, ContextHelp &help, std::function<bool()> installed) {
    // The check is called each time the rule is evaluated, so its answer may change while the
    // program runs. The handlers keep a reference to the help object, which must outlive their use
    // in the table.
    const CommandRow::Rule enabled = [installed = std::move(installed)](int) { return installed(); };
    const CommandRow::Handler enterMode = [&help](int) { help.Enter(); };
    const CommandRow::Handler contents = [&help](int) { help.Request(ResourceRequest(kMainFrameResource)); };
    table.Register(kContextHelpButton, {.run = enterMode, .enabled = enabled});
    table.Register(kContextHelp, {.run = enterMode, .enabled = enabled});
    table.Register(kHelp,
                   {.run = [&help](int) { help.Request(HelpRequestForActiveWindow()); }, .enabled = enabled});
    table.Register(kHelpTopics, {.run = contents, .enabled = enabled});
    table.Register(kDefaultHelp, {.run = contents, .enabled = enabled});
}

} // namespace lacewyn
