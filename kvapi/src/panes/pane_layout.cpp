// Adding and removing panes: the stacking, the id shifts, the frame's size and place.
#include "pane_records.h"

#include <platform/gdi/dialog_units.h>
#include <platform/kvctl/kvctl.h>
#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

using namespace platform::win32;

namespace kvapi::panes {
namespace layout_internal {

constexpr int kMaxControls = 256;
constexpr int kFirstId = 100;

struct IdRange {
    int lowest = 0;
    int highest = -1; // an empty template has no ids
};

// The range starts inverted so that the first item sets both ends. The empty range 0 to -1 makes
// an empty pane use up no ids: the pane below starts where the empty one would have.
IdRange IdsOf(const KV_PANE *pane) {
    if (pane->tmpl.items.empty())
        return {};
    IdRange range{0xffff, 0};
    for (const DialogItem &item : pane->tmpl.items) {
        range.lowest = std::min<int>(range.lowest, item.id);
        range.highest = std::max<int>(range.highest, item.id);
    }
    return range;
}

void DestroyControls(KV_PANE *pane) {
    for (DialogItem &item : pane->tmpl.items)
        if (item.window) {
            // Hidden and unparented, the control is gone from the dialog at once, while
            // deleteLater lets a handler of that control still on the stack finish. Clearing the
            // pointer makes Relayout skip the item.
            item.window->hide();
            item.window->setParent(nullptr);
            item.window->deleteLater();
            item.window = nullptr;
        }
}

// All or nothing: when one control fails, those already made are destroyed. The controls get their
// places later, from Relayout.
bool CreateControls(KV_PANEDLG *dialog, KV_PANE *pane) {
    for (DialogItem &item : pane->tmpl.items) {
        item.window = CreateControl(QString::fromStdU16String(item.className), item.style | WS_CHILD,
                                    QString::fromStdU16String(item.text), item.id, dialog->window, {});
        if (!item.window) {
            DestroyControls(pane);
            return false;
        }
        item.window->show();
    }
    return true;
}

// Sizes the frame to the right and bottom edges of the remaining panes. Panes of 100 by 40 at y 0
// and 80 by 30 at y 40 give 100 by 70 units. Without a window only the description changes.
void Refit(KV_PANEDLG *dialog) {
    QRect units;
    for (KV_PANE *pane = dialog->firstPane; pane; pane = pane->next)
        if (!pane->removed)
            units =
                units.united(QRect(pane->x, pane->y, pane->tmpl.description.cx, pane->tmpl.description.cy));
    dialog->description.cx = int16_t(units.x() + units.width());
    dialog->description.cy = int16_t(units.y() + units.height());
    QWidget *window = dialog->window;
    if (!window)
        return;
    const QRect pixels = MapDialogRect(dialog, 0, 0, dialog->description.cx, dialog->description.cy);
    RECT rect{0, 0, pixels.width(), pixels.height()};
    CNC_AdjustWindowRect(&rect, dialog->description.style, 0);
    const QByteArray caption = QString::fromStdU16String(dialog->description.caption).toUtf8();
    // Narrow panes must not cut off the caption, so the wider of the two widths wins.
    const int width = std::max<int>(
        rect.right - rect.left, CNC_GetWindowWidthForCaption(caption.constData(), dialog->description.style));
    CNC_SetWindowPos(window, nullptr, 0, 0, width, rect.bottom - rect.top, 0x16);
}

} // namespace layout_internal

using namespace layout_internal;

// The font is the frame's, not that of a pane's own template, so all panes are measured alike.
QRect MapDialogRect(const KV_PANEDLG *dialog, int x, int y, int cx, int cy) {
    const platform::DialogUnits units(platform::TemplateFont(
        QString::fromStdU16String(dialog->description.face), dialog->description.pointSize * 10));
    return units.Rect(x, y, cx, cy);
}

// Walks from the top pane down, so y, the ids and the tab order all grow downwards. Places and
// shifts are set even before controls exist, because BuildFrameTemplate uses them.
void Relayout(KV_PANEDLG *dialog) {
    int y = 0;
    const KV_PANE *above = nullptr;
    QWidget *previousControl = nullptr;
    for (KV_PANE *pane = LastPane(dialog); pane; pane = pane->previous) {
        if (pane->removed)
            continue;
        const IdRange own = IdsOf(pane);
        pane->x = 0;
        pane->y = int16_t(y);
        y += pane->tmpl.description.cy;
        // The top pane's smallest id becomes 99; each lower pane's follow the one above.
        pane->idShift = above ? IdsOf(above).highest + 1 + above->idShift + 1 - (own.lowest + 1)
                              : kFirstId - (own.lowest + 1);
        above = pane;
        for (DialogItem &item : pane->tmpl.items) {
            if (!item.window)
                continue;
            // The template keeps its original id, so repeated layouts do not add up shifts.
            item.window->setProperty(kControlIdProperty, item.id + pane->idShift);
            item.window->setGeometry(
                MapDialogRect(dialog, pane->x + item.x, pane->y + item.y, item.cx, item.cy));
            if (previousControl)
                QWidget::setTabOrder(previousControl, item.window);
            previousControl = item.window;
        }
    }
    Refit(dialog);
}

std::vector<uint8_t> BuildFrameTemplate(const KV_PANEDLG *dialog) {
    const KV_PANE *top = LastPane(const_cast<KV_PANEDLG *>(dialog));
    if (!top)
        return {};
    DialogTemplateWriter writer(dialog->description);
    for (const KV_PANE *pane = top; pane; pane = pane->previous) {
        if (pane->removed)
            continue;
        // Works on a copy, since shifting the pane's own items would move them again on the next
        // build.
        for (DialogItem item : pane->tmpl.items) {
            item.x = int16_t(item.x + pane->x);
            item.y = int16_t(item.y + pane->y);
            item.id = uint16_t(item.id + pane->idShift);
            item.style |= WS_CHILD;
            writer.Item(item);
        }
    }
    return writer.Bytes();
}

// Links the pane, creates its controls if the window exists, lays the dialog out and tells the
// pane it is shown. Answers null when the dialog is closed or closing, when the total would reach
// 256 controls, when a control fails, or when the pane or dialog went away during the call.
KV_PANE *AddPane(KV_PANEDLG *dialog, KV_PANE *before, KV_PANEPROC proc, intptr_t userData,
                 const DialogTemplate &tmpl, bool atTop) {
    if (!dialog || dialog->flags & (KV_PANEDLG::kClosed | KV_PANEDLG::kClosing) ||
        dialog->description.count + tmpl.items.size() >= kMaxControls)
        return nullptr;
    auto *pane = new KV_PANE;
    pane->dialog = dialog;
    pane->proc = proc;
    pane->userData = userData;
    pane->tmpl = tmpl;
    // Window pointers in the caller's template belong to other controls; DestroyControls must not
    // reach them.
    for (DialogItem &item : pane->tmpl.items)
        item.window = nullptr;
    KV_PANE *top = LastPane(dialog);
    if (atTop && top) {
        pane->previous = top;
        top->next = pane;
    } else if (before && before->dialog == dialog) {
        pane->next = before;
        pane->previous = before->previous;
        (before->previous ? before->previous->next : dialog->firstPane) = pane;
        before->previous = pane;
    } else {
        // Also taken for the first pane of a dialog, even with atTop, and when "before" belongs to
        // another dialog.
        pane->next = dialog->firstPane;
        if (dialog->firstPane)
            dialog->firstPane->previous = pane;
        dialog->firstPane = pane;
    }
    NotePane(pane);
    dialog->description.count = uint16_t(dialog->description.count + pane->tmpl.items.size());
    // The pane's procedure may remove the pane or close the dialog. The busy counts keep both
    // records allocated until the Collect calls below.
    ++dialog->busy;
    ++pane->busy;
    bool placed = true;
    if (dialog->window && !CreateControls(dialog, pane)) {
        placed = false;
        pane->removed = true;
        dialog->description.count = uint16_t(dialog->description.count - pane->tmpl.items.size());
    }
    if (placed) {
        Relayout(dialog);
        if (dialog->window && !pane->active) {
            // Set before the call, because DeliverToPane drops messages to inactive panes,
            // including those the procedure sends to itself here.
            pane->active = true;
            CallPane(pane, kKvPaneShown, 1, 0);
        }
    }
    --pane->busy;
    // Read before CollectPane, which may free the pane; the closed flag is likewise read before
    // CollectDialog.
    const bool kept = placed && !pane->removed;
    CollectPane(pane);
    --dialog->busy;
    const bool closed = dialog->flags & KV_PANEDLG::kClosed;
    CollectDialog(dialog);
    return kept && !closed ? pane : nullptr;
}

void RemovePane(KV_PANEDLG *dialog, KV_PANE *pane) {
    if (!dialog || dialog->flags & KV_PANEDLG::kClosed || !pane || pane->dialog != dialog || pane->removed)
        return;
    // Set first, so a nested call for the same pane returns at the guard and the layout leaves the
    // pane out. The hidden message still goes out while the controls exist.
    pane->removed = true;
    ++dialog->busy;
    ++pane->busy;
    if (pane->active && dialog->window) {
        pane->active = false;
        CallPane(pane, kKvPaneHidden, 1, 0);
    }
    DestroyControls(pane);
    Relayout(dialog);
    dialog->description.count = uint16_t(dialog->description.count - pane->tmpl.items.size());
    --pane->busy;
    CollectPane(pane);
    --dialog->busy;
    CollectDialog(dialog);
}

// Starts from the template position within the screen's available area and shifts by the cascade
// step, then pulls the window back inside.
void PlaceByCascade(KV_PANEDLG *dialog) {
    QWidget *window = dialog->window;
    PaneDlgList *list = dialog->list;
    if (!window || !list)
        return;
    const QScreen *screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    const QRect start = MapDialogRect(dialog, dialog->description.x, dialog->description.y, 0, 0);
    QRect rect(area.topLeft() + start.topLeft(), window->size());
    rect.translate(list->cascade * CNC_GetSystemMetrics(9), list->cascade * CNC_GetSystemMetrics(10));
    bool clamped = false;
    // A window wider than the area lines up with its left edge, so its start stays visible; a
    // narrower one only moves back from the right. Height works the same way.
    if (rect.width() > area.width()) {
        rect.moveLeft(area.left());
        clamped = true;
    } else if (rect.right() > area.right()) {
        rect.moveRight(area.right());
        clamped = true;
    }
    if (rect.height() > area.height()) {
        rect.moveTop(area.top());
        clamped = true;
    } else if (rect.bottom() > area.bottom()) {
        rect.moveBottom(area.bottom());
        clamped = true;
    }
    CNC_SetWindowPos(window, nullptr, rect.x(), rect.y(), 0, 0, 0x15);
    // Steps run from 0 to 15 and wrap; a window that had to be pulled back sends the next one to
    // the start.
    list->cascade = clamped ? 0 : (list->cascade + 1) % 16;
}

} // namespace kvapi::panes
