// F1 over a pane dialog: "DLGPANEHELP" lists the panes by caption from the top, the focus pane
// chosen, and asks the chosen pane's tool for help.
#include "error_messages.h"
#include "panes/pane_records.h"
#include "tuner_panes.h"

#include <platform/gdi/dialog_units.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>
#include <platform/win32/dialogs/window_props.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

using namespace kvapi::panes;
using namespace platform::win32;

namespace kvapi::tuners {
namespace help_internal {

// The constructor hangs a pointer to the request on the dialog under this name, and Command takes
// it off before it closes the dialog.
constexpr char kHelpProperty[] = "__HelpProperty__";
constexpr int kPaneList = 102;
constexpr int kPaneHelpCommand = 4;
constexpr int kNoHelpText = 120;

struct HelpRequest {
    KV_SITE *site;
    KV_PANEDLG *dialog;
    QWidget *window;
    QWidget *focus;
};

// The help entry's record for one tuner.
struct PaneHelpRecord {
    KV_TOOL *tool;
    int32_t toolId;
    int32_t key;
};
using HelpEntry = intptr_t (*)(KV_SITE *site, int command, void *record);

// The pane owning the focus: the child directly under the pane-dialog window, then its pane.
KV_PANE *FocusPane(const HelpRequest &request) {
    // The climb stops at the widget whose parent is the pane-dialog window. With an edit inside a
    // group box inside the window it goes from edit to group box and stops there. A null focus, or
    // one outside the window, runs off the top and leaves control null.
    QWidget *control = request.focus;
    while (control && control->parentWidget() != request.window)
        control = control->parentWidget();
    return PaneOfControl(request.dialog, control);
}

void AskForHelp(KV_SITE *site, KV_PANE *pane) {
    // A pane that is not a tuner's has no tool to ask, so the request ends here without a message.
    const KV_TUNERBLOCK *block = TunerBlockOfPane(pane);
    if (!block)
        return;
    KV_TOOL *tool = block->tool;
    // The record lives on this stack frame, so it is valid just for the length of the help call.
    PaneHelpRecord record{tool, VXGetToolID(site, tool), block->key};
    auto help = reinterpret_cast<HelpEntry>(tool->entries[0]);
    // Only -1 means the tool gave no help; 0 counts as answered. A tool without the entry takes
    // the same path as -1, to the message below.
    if (help && help(site, kPaneHelpCommand, &record) != -1)
        return;
    // Zeroed so that the message is built from an empty string when no name is written.
    char path[260] = {};
    VXGetRegToolDLLName(site, KvToolKey(record.toolId), kKvKeyNumber, path, sizeof path);
    const std::string text = FormatLibraryString(kNoHelpText, std::string(path));
    VXErrorMessageBox(site, nullptr, text.c_str(), nullptr, nullptr, 16);
}

// A tuner's pane reads its plug-in's template again, so the list shows the caption as it
// stands now; other panes show the caption they were made with.
std::u16string PaneCaption(KV_SITE *site, const KV_PANE *pane) {
    // An empty caption from TunerPaneCaption, as when the template cannot be read, keeps the pane
    // out of the list.
    const KV_TUNERBLOCK *block = TunerBlockOfPane(pane);
    return block ? TunerPaneCaption(site, *block) : pane->tmpl.description.caption;
}

class PaneHelpDialog : public QDialog {
public:
    // The dialog keeps a reference to the request and no copy, so the request must outlive it.
    // VXF1TunersHelp holds it on its stack around exec().
    PaneHelpDialog(HelpRequest &request, QWidget *owner) : QDialog(owner), request_(request) {
        setObjectName("DLGPANEHELP");
        setWindowTitle("Dialog Pane Help");
        // The font has to be set before the dialog units are made, because the units are worked
        // out from it and every rectangle below uses them.
        setFont(platform::TemplateFont("Ms Sans Serif", 80));
        const platform::DialogUnits units(font());
        setFixedSize(units.Size(193, 73));
        auto *label = new QLabel("&Get help on dialog pane:", this);
        label->setGeometry(units.Rect(7, 7, 120, 8));
        list_ = static_cast<QListWidget *>(
            CreateControl("LISTBOX", 0, {}, kPaneList, this, units.Rect(7, 18, 120, 48)));
        label->setBuddy(list_);
        ok_ = static_cast<QPushButton *>(
            CreateControl("BUTTON", 1, "OK", IDOK, this, units.Rect(136, 7, 50, 14)));
        CreateControl("BUTTON", 0, "Cancel", IDCANCEL, this, units.Rect(136, 24, 50, 14));
        SetProp(this, kHelpProperty, &request_);
        // Every pane with a caption, from the top.
        const KV_PANE *focus = FocusPane(request_);
        for (KV_PANE *pane = VXGetNextPane(request_.site, request_.dialog, nullptr); pane;
             pane = VXGetNextPane(request_.site, request_.dialog, pane)) {
            const QString caption = QString::fromStdU16String(PaneCaption(request_.site, pane)).left(255);
            if (caption.isEmpty())
                continue;
            // Pane and list item are added together, after the test for an empty caption, so row i
            // of the list is panes_[i]. Command relies on that.
            panes_.push_back(pane);
            list_->addItem(caption);
            if (pane == focus)
                list_->setCurrentRow(list_->count() - 1);
        }
        // No row is current when the focus pane was not found or has no caption. OK then stays
        // disabled until a selection change arrives.
        ok_->setEnabled(list_->currentRow() >= 0);
    }

protected:
    bool event(QEvent *event) override {
        // Control notifications come as message events. All of these are claimed, even those that
        // are not WM_COMMAND; other events keep QDialog's handling.
        if (event->type() != WinMessageEvent::kType)
            return QDialog::event(event);
        auto *message = static_cast<WinMessageEvent *>(event);
        if (message->message == WM_COMMAND)
            Command(LowWord(message->wParam), HighWord(message->wParam));
        return true;
    }

private:
    void Command(int id, int notification) {
        if (id == IDCANCEL) {
            RemoveProp(this, kHelpProperty);
            done(0);
        } else if (id == kPaneList && notification == LBN_SELCHANGE) {
            ok_->setEnabled(true);
        } else if (id == IDOK || (id == kPaneList && notification == LBN_DBLCLK)) {
            // A double click on the list acts like OK. The tool is asked while this dialog is
            // still open, and without a current row the dialog just closes.
            const int row = list_->currentRow();
            if (row >= 0 && row < int(panes_.size()))
                AskForHelp(request_.site, panes_[row]);
            RemoveProp(this, kHelpProperty);
            done(IDOK);
        }
    }

    HelpRequest &request_;
    QListWidget *list_;
    QPushButton *ok_;
    std::vector<KV_PANE *> panes_;
};

} // namespace help_internal
} // namespace kvapi::tuners

using namespace kvapi::tuners::help_internal;

extern "C" KVAPI_API int VXF1TunersHelp(KV_SITE *site, QWidget *paneDialogWindow, QWidget *focus) {
    KV_PANEDLG *dialog = VXHWNDToPaneDialog(site, paneDialogWindow);
    // Any other window is turned down with 0 before a dialog appears.
    if (!dialog)
        return 0;
    HelpRequest request{site, dialog, paneDialogWindow, focus};
    {
        // The inner scope destroys the help dialog before the pane window is activated again. The
        // result of exec() is not looked at, so cancelling also returns 1.
        PaneHelpDialog help(request, site->app ? VXGetActiveOLEFrameWnd(site) : nullptr);
        help.exec();
    }
    if (paneDialogWindow)
        paneDialogWindow->activateWindow();
    return 1;
}
