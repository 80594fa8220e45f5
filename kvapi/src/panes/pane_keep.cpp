// The keep rule: opening a tool's pane dialog closes the others unless they are kept.
#include "pane_records.h"

#include <platform/kvctl/kvctl.h>
#include <platform/win32/dialogs/messages.h>
#include <platform/win32/dialogs/window_props.h>

#include <QApplication>

#include <set>

using namespace platform::win32;

namespace kvapi::panes {
namespace keep_internal {

constexpr char kKeepProperty[] = "__VELX_KEEP__";

KV_KEEPREC *KeepRecordOf(const QWidget *window) {
    return window ? static_cast<KV_KEEPREC *>(GetProp(window, kKeepProperty)) : nullptr;
}

std::vector<QWidget *> PaneDialogWindows() {
    std::vector<QWidget *> windows;
    for (QWidget *window : QApplication::topLevelWidgets())
        if (platform::WindowClassName(window) == kKvPaneDlgClass)
            windows.push_back(window);
    return windows;
}

} // namespace keep_internal

using namespace keep_internal;

// Gathers in "marked" the windows to spare: the new one, its chain of keepers, those with the keep
// flag and those without a record. The spared windows are then relinked among themselves, and the
// rest are asked to close.
void UpdateKeepRecords(QWidget *window) {
    const KV_PANEDLG *dialog = PaneDialogOfWindow(window);
    QWidget *keep = dialog ? dialog->keep.data() : nullptr;
    // A new window keeps only what its keeper chain keeps; VXKeepToolDialogWnd sets the flag.
    auto *record = new KV_KEEPREC{keep, 0, 0};
    if (!SetProp(window, kKeepProperty, record)) {
        delete record;
        return;
    }
    // The record lives as long as the window object. DropKeepRecord only detaches the property, so
    // it can still read the record afterwards.
    QObject::connect(window, &QObject::destroyed, [record] { delete record; });
    std::set<QWidget *> marked{window};
    // The marked set also ends the walk when keepers form a ring.
    for (QWidget *keeper = keep; keeper && !marked.contains(keeper);) {
        marked.insert(keeper);
        const KV_KEEPREC *chain = KeepRecordOf(keeper);
        keeper = chain ? chain->keeper : nullptr;
    }
    const std::vector<QWidget *> windows = PaneDialogWindows();
    for (QWidget *other : windows)
        if (other != window && (!KeepRecordOf(other) || KeepRecordOf(other)->keep))
            marked.insert(other);
    for (QWidget *other : windows) {
        KV_KEEPREC *own = KeepRecordOf(other);
        if (!own || !marked.contains(other))
            continue;
        QWidget *keeper = own->keeper;
        std::set<QWidget *> seen;
        // Skips keepers that are about to close. If A is kept by B, B by C, and only B closes, A's
        // keeper becomes C; with no spared keeper left it becomes null.
        while (keeper && !marked.contains(keeper) && seen.insert(keeper).second) {
            const KV_KEEPREC *next = KeepRecordOf(keeper);
            keeper = next ? next->keeper : nullptr;
        }
        own->keeper = keeper && marked.contains(keeper) ? keeper : nullptr;
    }
    for (QWidget *other : windows) {
        KV_KEEPREC *own = KeepRecordOf(other);
        if (!own || marked.contains(other)) {
            if (own)
                own->mark = 0;
            continue;
        }
        // Tells DropKeepRecord that the links around this window are already mended. A window
        // spared by a later call gets 0 again.
        own->mark = 1;
        PostMessage(other, WM_CLOSE, 0, 0);
    }
}

void DropKeepRecord(QWidget *window) {
    KV_KEEPREC *record = KeepRecordOf(window);
    if (!record)
        return;
    RemoveProp(window, kKeepProperty);
    // A window closing on its own hands the windows it kept to its own keeper, so their chains
    // stay whole.
    if (!record->mark)
        for (QWidget *other : PaneDialogWindows())
            if (KV_KEEPREC *kept = KeepRecordOf(other); kept && kept->keeper == window)
                kept->keeper = record->keeper;
}

} // namespace kvapi::panes

// The flag takes effect when the next pane dialog opens and UpdateKeepRecords reads it. Null means
// the window has no record.
extern "C" KVAPI_API KV_KEEPREC *VXKeepToolDialogWnd(KV_SITE * /*site*/, QWidget *window, int keep) {
    KV_KEEPREC *record = kvapi::panes::KeepRecordOf(window);
    if (record)
        record->keep = keep;
    return record;
}
