#pragma once
// Pane dialogs and their panes, and the library-internal operations on them.
#include <kvapi_panes.h>
#include <platform/win32/dialogs/dialog_template.h>

#include <QPointer>

#include <memory>
#include <optional>
#include <span>

namespace kvapi::panes {
struct PaneDlgList;
}

struct KV_PANE {
    KV_PANE *previous = nullptr;
    KV_PANE *next = nullptr; // towards the top
    KV_PANEDLG *dialog = nullptr;
    bool active = false;
    KV_PANEPROC proc = nullptr;
    intptr_t userData = 0;
    int idShift = 0;
    int busy = 0;
    bool removed = false;
    int16_t x = 0, y = 0; // stacked place in dialog units
    platform::win32::DialogTemplate tmpl;
};

struct KV_PANEDLG {
    enum : uint32_t { kClosed = 1, kClosing = 2, kInitialising = 4 };
    KV_PANEDLG *next = nullptr;
    KV_PANEDLG *previous = nullptr;
    bool inList = false;
    int refCount = 1;
    QPointer<QWidget> window;
    bool beingDestroyed = false;
    QPointer<QWidget> keep;
    int secondCounter = 0;
    KV_SITE *site = nullptr;
    kvapi::panes::PaneDlgList *list = nullptr;
    KV_HOOKNODE *hook = nullptr;
    platform::win32::DialogDescription description;
    int busy = 0;
    uint32_t flags = 0;
    KV_PANE *firstPane = nullptr; // the visually lowest
    KV_TOOL *owner = nullptr;     // the container tool a tool pane keeps while its window lives
};

namespace kvapi::panes {

struct PaneDlgList {
    KV_SITE *site = nullptr;
    KV_PANEDLG *first = nullptr; // most recently activated first
    KV_PANEDLG *active = nullptr;
    QPointer<QWidget> f1Window;
    int cascade = 0;
};

PaneDlgList *ListOf(const KV_SITE *site);
std::shared_ptr<PaneDlgList> MakePaneDlgList(KV_SITE *site);
// The record of a pane-dialog window, or null.
KV_PANEDLG *PaneDialogOfWindow(const QWidget *window);

// Reference count 1, at the list's front; null without a site.
KV_PANEDLG *CreatePaneDialog(KV_SITE *site, const platform::win32::DialogDescription &description);
KV_PANEDLG *AddPaneDialogRef(KV_PANEDLG *dialog);
void ReleasePaneDialog(KV_PANEDLG *dialog);
// Makes the window; an existing one is answered.
QWidget *ShowPaneDialog(KV_PANEDLG *dialog, QWidget *owner, QWidget *keep);
// Linked before the given pane (towards the bottom), at the head without one, or at the top.
KV_PANE *AddPane(KV_PANEDLG *dialog, KV_PANE *before, KV_PANEPROC proc, intptr_t userData,
                 const platform::win32::DialogTemplate &tmpl, bool atTop = false);
void RemovePane(KV_PANEDLG *dialog, KV_PANE *pane);
KV_PANE *PaneOfControl(KV_PANEDLG *dialog, const QWidget *control);
void DestroyAllPaneDialogs(KV_SITE *site);

// The frame template of the dialog's panes, from the last pane to the head; empty without panes.
std::vector<uint8_t> BuildFrameTemplate(const KV_PANEDLG *dialog);
// Renumbers, restacks, refits and orders the tab chain after a pane came or went.
void Relayout(KV_PANEDLG *dialog);
// The pane dialog's template units in pixels.
QRect MapDialogRect(const KV_PANEDLG *dialog, int x, int y, int cx, int cy);
void PlaceByCascade(KV_PANEDLG *dialog);
void UpdateKeepRecords(QWidget *window);
void DropKeepRecord(QWidget *window);

// A template from the module's dialog table by name ("#%d" for numbers).
std::optional<platform::win32::DialogTemplate> ReadModuleTemplate(void *module, const char *name);

// The visually top pane (the list's last).
KV_PANE *LastPane(KV_PANEDLG *dialog);
// The registry of live panes, for messages queued from other threads.
void NotePane(KV_PANE *pane);
void ForgetPane(KV_PANE *pane);
bool IsLivePane(const KV_PANE *pane);
intptr_t CallPane(KV_PANE *pane, uint32_t message, uintptr_t wParam, intptr_t lParam);

// Frees the pane when it is removed and idle, the dialog when closed and idle.
void CollectPane(KV_PANE *pane);
void CollectDialog(KV_PANEDLG *dialog);

} // namespace kvapi::panes
