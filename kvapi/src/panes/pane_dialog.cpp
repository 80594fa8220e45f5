// Pane dialogs: their records, references, window and the procedures every message passes.
#include "pane_records.h"
#include "site_private.h"

#include <kvapi_tuners.h>

#include <platform/gdi/dialog_units.h>
#include <platform/kvctl/kvctl.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>
#include <platform/win32/dialogs/window_props.h>

#include <QApplication>

#include <utility>

using namespace platform::win32;

namespace kvapi::panes {
namespace dialog_internal {

constexpr char kRecordProperty[] = "kvPaneDlgRecord";

void Unlink(KV_PANEDLG *dialog) {
    // The flag makes unlinking repeatable, so PushFront can call this for a dialog that is new or
    // already listed.
    if (!dialog->inList)
        return;
    PaneDlgList *list = dialog->list;
    (dialog->previous ? dialog->previous->next : list->first) = dialog->next;
    if (dialog->next)
        dialog->next->previous = dialog->previous;
    // Clearing the active dialog here sends no kKvPaneDlgActivate; that message comes only from
    // SetActivePaneDialog.
    if (list->active == dialog)
        list->active = nullptr;
    dialog->next = dialog->previous = nullptr;
    dialog->inList = false;
}

void PushFront(KV_PANEDLG *dialog) {
    PaneDlgList *list = dialog->list;
    // Unlinking first turns the insertion into a move to the front. It also clears list->active if
    // this dialog held it, so a following SetActivePaneDialog sees a change.
    Unlink(dialog);
    dialog->next = list->first;
    if (list->first)
        list->first->previous = dialog;
    list->first = dialog;
    dialog->inList = true;
}

// Calls every active, present pane from the top down; stops at the first that answers.
intptr_t OfferToPanes(KV_PANEDLG *dialog, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    for (KV_PANE *pane = LastPane(dialog); pane; pane = pane->previous)
        if (pane->active && !pane->removed)
            if (const intptr_t answer = CallPane(pane, message, wParam, lParam))
                return answer;
    return 0;
}

void CollectRemovedPanes(KV_PANEDLG *dialog) {
    for (KV_PANE *pane = dialog->firstPane; pane;) {
        // The successor is read first because CollectPane may delete the pane.
        KV_PANE *next = pane->next;
        CollectPane(pane);
        pane = next;
    }
}

int TranslateDialogMessage(KV_SITE *, const KV_MSG *, intptr_t, uint32_t *) {
    return 2; // Qt moves the focus between controls itself
}

void SetActivePaneDialog(PaneDlgList *list, KV_PANEDLG *dialog) {
    KV_PANEDLG *previous = list->active;
    // The new dialog is recorded before either window is told, so handlers that look at the list
    // already see the final state. The old window hears 0 first, then the new one hears 1, each
    // with the other window in lParam.
    list->active = dialog;
    if (previous == dialog)
        return;
    QWidget *old = previous ? previous->window.data() : nullptr;
    QWidget *now = dialog ? dialog->window.data() : nullptr;
    SendMessage(old, kKvPaneDlgActivate, 0, reinterpret_cast<intptr_t>(now));
    SendMessage(now, kKvPaneDlgActivate, 1, reinterpret_cast<intptr_t>(old));
}

void InitialiseWindow(KV_PANEDLG *dialog, QWidget *window) {
    dialog->window = window;
    dialog->beingDestroyed = false;
    const KV_HOOK hook{&TranslateDialogMessage, 0, 0x1001, nullptr};
    dialog->hook = VXSetVXHook(dialog->site, &hook);
    // A dialog does not run without its hook; destroying the window here makes initialisation fail
    // as a whole.
    if (!dialog->hook) {
        DestroyWindow(window);
        return;
    }
    // While this flag is set, VXPaneDlgProcInternal offers no messages to the panes, so those
    // caused by the layout and placement below do not reach panes that are not yet ready.
    dialog->flags |= KV_PANEDLG::kInitialising;
    Relayout(dialog);
    PlaceByCascade(dialog);
    dialog->flags &= ~KV_PANEDLG::kInitialising;
    UpdateKeepRecords(window);
    for (KV_PANE *pane = LastPane(dialog); pane; pane = pane->previous)
        if (!pane->removed && !pane->active) {
            // The pane is made active before its notice so that messages it causes while handling
            // the notice can already reach it.
            pane->active = true;
            CallPane(pane, kKvPaneShown, 0, 0);
        }
}

void FinishWindow(KV_PANEDLG *dialog) {
    if (dialog->hook)
        VXRemoveVXHook(dialog->site, dialog->hook);
    dialog->hook = nullptr;
    // The panes are told while dialog->window is still set, because CallPane hands that window to
    // them. It is cleared only afterwards.
    for (KV_PANE *pane = LastPane(dialog); pane; pane = pane->previous)
        if (pane->active) {
            pane->active = false;
            CallPane(pane, kKvPaneHidden, 0, 0);
        }
    DropKeepRecord(dialog->window);
    dialog->window = nullptr;
    // The owner is taken out of the record before its tuners are closed and it is deleted, so a
    // nested pass through here finds null and does not delete it twice.
    if (KV_TOOL *owner = std::exchange(dialog->owner, nullptr)) {
        VXCloseAllToolTuners(dialog->site, owner);
        VXDeleteTool(dialog->site, owner);
    }
}

intptr_t PaneDialogProc(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    KV_PANEDLG *dialog = PaneDialogOfWindow(window);
    if (!dialog)
        return 0;
    KV_MSG event{window, message, wParam, lParam, 0, {}};
    uint32_t answer = kKvHookPaneDialog;
    intptr_t result;
    // Hooks get the message first, and one that answers replaces the pane handling completely. Its
    // result is then the word it left in answer, not the return value of the call.
    if (VXIsSomethingInterest(dialog->site, &event, kKvHookPaneDialog, &answer))
        result = answer;
    else
        result = VXPaneDlgProcInternal(dialog->site, window, message, wParam, lParam);
    // The property goes last, since the handling above finds the record through it. Only the
    // window is touched here because the record may already have been deleted.
    if (message == WM_DESTROY_MESSAGE)
        RemoveProp(window, kRecordProperty);
    return result;
}

// The class procedure of "KV_PANEDLGCLASS32".
intptr_t PaneWindowProc(QWidget *window, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    KV_PANEDLG *dialog = PaneDialogOfWindow(window);
    PaneDlgList *list = dialog ? dialog->list : nullptr;
    switch (message) {
    case WM_DESTROY_MESSAGE:
        if (list && list->active == dialog) {
            // A listed dialog need not have a window, so activation passes to the nearest later
            // one that does, or to none.
            KV_PANEDLG *next = dialog->next;
            while (next && !next->window)
                next = next->next;
            SetActivePaneDialog(list, next);
        }
        break;
    case WM_ACTIVATE:
        if (!list)
            break;
        if (wParam) {
            list->f1Window = window;
            PushFront(dialog);
            SetActivePaneDialog(list, dialog);
        } else {
            list->f1Window = nullptr;
        }
        break;
    case kKvPaneDlgActivate:
        CNC_SetDlgActive(window, int(wParam));
        break;
    case kKvPaneDlgSetCaption: {
        const QString caption = QString::fromUtf8(reinterpret_cast<const char *>(lParam));
        const bool changed = caption != window->windowTitle();
        window->setWindowTitle(caption);
        // A new title always reaches the window, but the description and layout follow only when
        // wParam is nonzero, the window is not iconic and the text really changed.
        if (dialog && wParam && !CNC_IsIconic(window) && changed) {
            dialog->description.caption = caption.toStdU16String();
            Relayout(dialog);
        }
        return 1;
    }
    case kKvPaneDlgOuterNotice:
        // The notice is sent again as kKvPaneDlgNotice, and the outer message then still takes the
        // normal path below.
        SendMessage(window, kKvPaneDlgNotice, wParam, lParam);
        break;
    default:
        break;
    }
    // The default procedure runs only when hooks and panes leave the answer at 0.
    if (const intptr_t answer = PaneDialogProc(window, message, wParam, lParam))
        return answer;
    return CNC_DefDlgProc(window, message, wParam, lParam);
}

// Creates the frame and its controls from the template, then initialises the dialog.
QWidget *CreateFrameWindow(KV_PANEDLG *dialog, const std::vector<uint8_t> &bytes, QWidget *owner) {
    const auto parsed = ParseDialogTemplate(bytes);
    if (!parsed)
        return nullptr;
    auto *window = new platform::CncFrame(kKvPaneDlgClass, &PaneWindowProc, owner);
    // The record must be attached before WM_INITDIALOG is sent, because the window procedures find
    // the dialog only through this property.
    SetProp(window, kRecordProperty, dialog);
    window->setWindowTitle(QString::fromStdU16String(parsed->description.caption));
    window->setFont(platform::TemplateFont(QString::fromStdU16String(parsed->description.face),
                                           parsed->description.pointSize * 10));
    // Items come in pane order, from the last pane to the head.
    auto item = parsed->items.begin();
    for (KV_PANE *pane = LastPane(dialog); pane; pane = pane->previous) {
        if (pane->removed)
            continue;
        // One iterator runs across all panes, so the parsed items must match the panes' own items
        // in order and number for each control to land in its owner.
        for (DialogItem &own : pane->tmpl.items) {
            if (item == parsed->items.end())
                break;
            own.window = CreateControl(QString::fromStdU16String(item->className), item->style,
                                       QString::fromStdU16String(item->text), item->id, window,
                                       MapDialogRect(dialog, item->x, item->y, item->cx, item->cy));
            if (!own.window) {
                delete window;
                return nullptr;
            }
            ++item;
        }
    }
    SendMessage(window, WM_INITDIALOG, 0, reinterpret_cast<intptr_t>(dialog));
    // The record's window is returned, not the local pointer: initialisation can destroy the
    // frame, and FinishWindow then leaves null here.
    return dialog->window;
}

} // namespace dialog_internal

using namespace dialog_internal;

intptr_t CallPane(KV_PANE *pane, uint32_t message, uintptr_t wParam, intptr_t lParam) {
    if (!pane->proc)
        return 0;
    // A pane may be removed from inside its own procedure; the busy count keeps CollectPane from
    // deleting it until the call has returned.
    ++pane->busy;
    const intptr_t answer =
        pane->proc(pane->dialog->site, pane->dialog->window, pane->userData, message, wParam, lParam);
    --pane->busy;
    return answer;
}

KV_PANE *LastPane(KV_PANEDLG *dialog) {
    KV_PANE *pane = dialog->firstPane;
    while (pane && pane->next)
        pane = pane->next;
    return pane;
}

KV_PANEDLG *PaneDialogOfWindow(const QWidget *window) {
    return window ? static_cast<KV_PANEDLG *>(GetProp(window, kRecordProperty)) : nullptr;
}

std::shared_ptr<PaneDlgList> MakePaneDlgList(KV_SITE *site) {
    auto list = std::make_shared<PaneDlgList>();
    list->site = site;
    return list;
}

PaneDlgList *ListOf(const KV_SITE *site) {
    return site && site->priv ? site->priv->panes.get() : nullptr;
}

KV_PANEDLG *CreatePaneDialog(KV_SITE *site, const DialogDescription &description) {
    PaneDlgList *list = ListOf(site);
    if (!list || !list->site)
        return nullptr;
    auto *dialog = new KV_PANEDLG;
    dialog->site = site;
    dialog->list = list;
    dialog->description = description;
    // The copied description starts without controls, and ShowPaneDialog refuses to open a dialog
    // while this count is 0.
    dialog->description.count = 0;
    PushFront(dialog);
    return dialog;
}

KV_PANEDLG *AddPaneDialogRef(KV_PANEDLG *dialog) {
    // A dialog that is closing or closed is returned without being counted, so a non-null result
    // does not prove that a reference was taken.
    if (!dialog || dialog->flags & (KV_PANEDLG::kClosed | KV_PANEDLG::kClosing))
        return dialog;
    ++dialog->refCount;
    return dialog;
}

void ReleasePaneDialog(KV_PANEDLG *dialog) {
    if (!dialog || dialog->flags & (KV_PANEDLG::kClosed | KV_PANEDLG::kClosing))
        return;
    // With a count of 2 this leaves 1 and returns; with 1, or already 0, the dialog goes on to
    // close.
    if (dialog->refCount > 0)
        --dialog->refCount;
    if (dialog->refCount > 0)
        return;
    // The closing flag turns nested reference calls into no-ops, and the busy count keeps the
    // record alive while window and panes are taken down.
    dialog->flags |= KV_PANEDLG::kClosing;
    ++dialog->busy;
    // A release made while the window is already being destroyed must not destroy it a second
    // time.
    if (dialog->window && !dialog->beingDestroyed)
        DestroyWindow(dialog->window);
    for (KV_PANE *pane = dialog->firstPane; pane;) {
        KV_PANE *next = pane->next;
        RemovePane(dialog, pane);
        pane = next;
    }
    // Plain assignment drops every other flag. CollectDialog then deletes the record at once, or
    // an outer call that still holds it busy does so when it finishes.
    dialog->flags = KV_PANEDLG::kClosed;
    --dialog->busy;
    CollectDialog(dialog);
}

QWidget *ShowPaneDialog(KV_PANEDLG *dialog, QWidget *owner, QWidget *keep) {
    if (!dialog)
        return nullptr;
    if (dialog->window)
        return dialog->window;
    if (dialog->flags & (KV_PANEDLG::kClosed | KV_PANEDLG::kClosing) || !dialog->description.count)
        return nullptr;
    const std::vector<uint8_t> bytes = BuildFrameTemplate(dialog);
    if (bytes.empty())
        return nullptr;
    // Code run during creation may release the dialog. Holding it busy keeps the record readable,
    // so the closed flag can be tested below and the deletion finished here.
    ++dialog->busy;
    dialog->keep = keep;
    dialog->secondCounter = 0;
    QWidget *window = CreateFrameWindow(dialog, bytes, owner);
    --dialog->busy;
    if (dialog->flags & KV_PANEDLG::kClosed) {
        CollectDialog(dialog);
        return nullptr;
    }
    if (window)
        window->show();
    return window;
}

KV_PANE *PaneOfControl(KV_PANEDLG *dialog, const QWidget *control) {
    if (!dialog || !control)
        return nullptr;
    for (KV_PANE *pane = dialog->firstPane; pane; pane = pane->next)
        if (!pane->removed)
            for (const DialogItem &item : pane->tmpl.items)
                if (item.window == control)
                    return pane;
    return nullptr;
}

void DestroyAllPaneDialogs(KV_SITE *site) {
    PaneDlgList *list = ListOf(site);
    if (!list)
        return;
    for (KV_PANEDLG *dialog = list->first; dialog;) {
        // Being busy keeps the record alive through DestroyWindow, so its next link can be read
        // afterwards, when it reflects any changes to the list. Dialogs not marked closed stay
        // listed without their windows.
        ++dialog->busy;
        if (dialog->window)
            DestroyWindow(dialog->window);
        KV_PANEDLG *next = dialog->next;
        --dialog->busy;
        CollectDialog(dialog);
        dialog = next;
    }
}

void CollectPane(KV_PANE *pane) {
    if (!pane->removed || pane->busy > 0)
        return;
    KV_PANEDLG *dialog = pane->dialog;
    (pane->previous ? pane->previous->next : dialog->firstPane) = pane->next;
    if (pane->next)
        pane->next->previous = pane->previous;
    ForgetPane(pane);
    delete pane;
}

void CollectDialog(KV_PANEDLG *dialog) {
    if (!(dialog->flags & KV_PANEDLG::kClosed) || dialog->busy > 0)
        return;
    Unlink(dialog);
    // The panes' own busy counts are not consulted here; the dialog's count, tested above, covers
    // the calls made through VXPaneDlgProcInternal.
    while (KV_PANE *pane = dialog->firstPane) {
        dialog->firstPane = pane->next;
        ForgetPane(pane);
        delete pane;
    }
    delete dialog;
}

} // namespace kvapi::panes

using namespace kvapi::panes;

extern "C" KVAPI_API intptr_t VXPaneDlgProcInternal(KV_SITE * /*site*/, QWidget *window, uint32_t message,
                                                    uintptr_t wParam, intptr_t lParam) {
    KV_PANEDLG *dialog = PaneDialogOfWindow(window);
    if (!dialog || dialog->flags & KV_PANEDLG::kClosed)
        return 0;
    ++dialog->busy;
    // Set before the panes hear the message, so a pane that releases the dialog in response does
    // not start another destruction.
    if (message == WM_DESTROY_MESSAGE)
        dialog->beingDestroyed = true;
    if (message == WM_INITDIALOG)
        InitialiseWindow(dialog, window);
    intptr_t answer = 0;
    if (!(dialog->flags & KV_PANEDLG::kInitialising) && message != WM_INITDIALOG)
        answer = OfferToPanes(dialog, message, wParam, lParam);
    // Removed panes are collected after the offer because that walk follows their links.
    CollectRemovedPanes(dialog);
    switch (message) {
    case WM_DESTROY_MESSAGE:
        FinishWindow(dialog);
        answer = 0;
        break;
    case WM_CLOSE:
        // A pane that answers nonzero keeps the window open. The message answers 1 either way, so
        // the default procedure does not act on it.
        if (!answer && dialog->window)
            DestroyWindow(dialog->window);
        answer = 1;
        break;
    case WM_HELP:
    case WM_INITDIALOG:
        answer = 1;
        break;
    default:
        break;
    }
    --dialog->busy;
    // This may delete the dialog, so nothing after it may use the record; the answer is already in
    // a local.
    CollectDialog(dialog);
    return answer;
}
