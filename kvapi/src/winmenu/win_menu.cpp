/*
 * Keeps a list of windows grouped in sections and mirrors it as numbered items at the end of a
 * menu. Adding, deleting or activating a window changes the list and its per-section counts, and
 * Rebuild then makes the menu items, command ids and accelerators anew from them. Command ids
 * follow list order, so they hold only until the list changes. A menu choice comes in through
 * Command and a key through Accelerator; both end in Activate unless the receiving window handles
 * the key's command itself. Sections too long for the menu get an extra item that opens a list of
 * all their windows.
 */
#include "win_menu.h"

#include "error_messages.h"

#include <platform/win32/events.h>

#include <QAction>
#include <QDialog>
#include <QDialogButtonBox>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVBoxLayout>

#include <platform/win32/dialogs/controls.h>
#include <platform/win32/dialogs/messages.h>

#include <QCoreApplication>

namespace kvapi::winmenu {
namespace menu_internal {

constexpr int kBudget = 20;
constexpr int kPerSection = 10;
constexpr int kMoreText = 100;
constexpr int kMoreList = 101;

// The window itself counts, so a subwindow passed in is returned as it is.
QMdiSubWindow *SubWindowOf(QWidget *window) {
    for (QWidget *w = window; w; w = w->parentWidget())
        if (auto *sub = qobject_cast<QMdiSubWindow *>(w))
            return sub;
    return nullptr;
}

} // namespace menu_internal

using namespace menu_internal;

QString WindowTitleOf(const QWidget *window) {
    QString title = window->windowTitle();
    title.replace(QLatin1String("[*]"), window->isWindowModified() ? QStringLiteral("*") : QString());
    return title.left(79);
}

QString WindowItemText(int n, const QString &title) {
    // Item 12 reads "1&2", the title and "Alt+Shift+2"; item 10 reads "1&0" and "Alt+0". The
    // mnemonic goes on the last digit because that is the key pressed.
    QString number = QString::number(n);
    number.insert(number.size() - 1, QLatin1Char('&'));
    return QStringLiteral("%1 %2\tAlt+%3%4")
        .arg(number, title, n > 10 ? QStringLiteral("Shift+") : QString())
        .arg(n % 10);
}

int WinMenu::IndexOf(const QWidget *window) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].window == window)
            return int(i);
    return -1;
}

// Works on running totals. With counts 2, 0, 3 index 1 is in section 0 and index 2 in section 2;
// an empty section does not raise the total and so is never the answer.
int WinMenu::SectionOfIndex(int index) const {
    for (int s = 0, end = 0; s < kSections; ++s) {
        end += counts_[s];
        if (index < end)
            return s;
    }
    return -1;
}

void WinMenu::Add(QWidget *window, uint32_t flags, int section) {
    // Sections outside 0..5 are ignored, negative ones too.
    if (section < 0 || section >= kSections || !menu_ || !window || IndexOf(window) >= 0)
        return;
    // Summing up to and including the section gives its end, so a new window comes last in its
    // section. With counts 2 and 1, one for section 0 goes in at index 2. A window already listed
    // is left where it is.
    int at = 0;
    for (int s = 0; s <= section; ++s)
        at += counts_[s];
    entries_.insert(entries_.begin() + at, WinMenuEntry{window, 0, flags, -1});
    ++counts_[section];
    Rebuild();
}

int WinMenu::Delete(QWidget *window) {
    const int index = IndexOf(window);
    if (index < 0 || !menu_)
        return -1;
    // The section must be found before the entry is erased, while the counts still match the list.
    const int section = SectionOfIndex(index);
    if (active_[section] == window)
        active_[section] = nullptr;
    entries_.erase(entries_.begin() + index);
    --counts_[section];
    Rebuild();
    return 0;
}

int WinMenu::SetActive(QWidget *window) {
    const int index = IndexOf(window);
    if (index < 0 || !menu_)
        return 0;
    // Each section has its own active window; those of the other sections stay checked.
    active_[SectionOfIndex(index)] = window;
    Rebuild();
    return 1;
}

// The menu is not rebuilt here, so a new name shows at the next Rebuild. A null name clears it.
void WinMenu::SetSectionName(int section, const char *name) {
    if (section >= 0 && section < kSections)
        names_[section] = QString::fromUtf8(name ? name : "").left(31);
}

void WinMenu::Rebuild() {
    if (!menu_)
        return;
    // Works on a copy of the action list, since removal changes the menu's own. Items before
    // firstPosition_ are kept, and an action with another parent is taken out but not deleted.
    const QList<QAction *> actions = menu_->actions();
    for (int i = std::max(firstPosition_, 0); i < actions.size(); ++i) {
        menu_->removeAction(actions[i]);
        if (actions[i]->parent() == menu_)
            delete actions[i];
    }
    for (size_t i = 0; i < entries_.size(); ++i) {
        entries_[i].commandId = uint16_t(firstId_ + i);
        entries_[i].accelerator = -1;
    }
    // Each non-empty section costs one row, given back once it is done. With 12 and 9 windows the
    // budget starts at 18: the first section shows 10 and an extra item. The second starts at
    // index 12 with a budget of 19, shows 7 and then its own extra item.
    int budget = kBudget;
    for (int count : counts_)
        budget -= count > 0;
    int index = 0, item = 0;
    for (int s = 0; s < kSections; ++s) {
        visible_[s] = 0;
        if (!counts_[s])
            continue;
        menu_->addSeparator();
        for (int k = 0; k < counts_[s]; ++k) {
            WinMenuEntry &entry = entries_[index + k];
            // The index counts hidden windows too, so a long section uses up room for those after
            // it.
            if (k >= kPerSection || index + k >= budget) {
                QAction *more =
                    menu_->addAction(QString::fromUtf8(LibraryString(kMoreText)) + "&" + names_[s] + "...");
                more->setData(firstId_ + kMoreOffset + s);
                break;
            }
            ++item;
            QAction *action = menu_->addAction(
                WindowItemText(item, entry.window ? WindowTitleOf(entry.window) : QString()));
            action->setData(int(entry.commandId));
            action->setCheckable(true);
            action->setChecked(entry.window && entry.window == active_[s]);
            // Follows the number shown, not the list index. Windows left out of the menu keep -1
            // and have no key.
            entry.accelerator = item - 1;
            ++visible_[s];
        }
        index += counts_[s];
        ++budget;
    }
}

// Knows window ids only; the id of an extra item gives -1.
int WinMenu::SectionOfId(int commandId) const {
    for (size_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].commandId == commandId)
            return SectionOfIndex(int(i));
    return -1;
}

void WinMenu::Activate(const WinMenuEntry &entry) {
    QWidget *window = entry.window;
    if (!window)
        return;
    // An entry with bit 0 set is activated through its MDI area. If no subwindow or area is found,
    // it is treated as a top-level window.
    QMdiSubWindow *sub = (entry.flags & 1) ? SubWindowOf(window) : nullptr;
    if (sub && sub->mdiArea()) {
        sub->mdiArea()->setActiveSubWindow(sub);
        sub->showNormal();
    } else {
        window->showNormal();
        window->activateWindow();
    }
    window->setFocus();
}

int WinMenu::ChooseMore(QWidget *owner, int section) {
    QDialog dialog(owner);
    dialog.setObjectName("SHOWMOREWND");
    dialog.setWindowTitle("Select Window");
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new QListWidget(&dialog);
    list->setProperty(platform::win32::kControlIdProperty, kMoreList);
    layout->addWidget(list);
    auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    layout->addWidget(buttons);
    QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    QObject::connect(list, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
    int first = 0;
    for (int s = 0; s < section; ++s)
        first += counts_[s];
    // Row and id are stored in step. The ids are copied so that the choice does not read the
    // entries again after the dialog has run.
    std::vector<uint16_t> ids;
    for (int k = 0; k < counts_[section]; ++k) {
        const WinMenuEntry &entry = entries_[first + k];
        list->addItem(entry.window ? WindowTitleOf(entry.window) : QString());
        ids.push_back(entry.commandId);
    }
    // The first window the menu does not show.
    list->setCurrentRow(std::min(visible_[section], list->count() - 1));
    if (dialog.exec() != QDialog::Accepted || list->currentRow() < 0)
        return 0;
    return ids[list->currentRow()];
}

int WinMenu::Command(QWidget *owner, int commandId) {
    // With a first id of 100, window ids are 100 to 159, the extra items of the six sections 160
    // to 165, and 166 is no longer ours.
    if (commandId >= firstId_ + kOwnIds || commandId < firstId_)
        return 0;
    if (commandId >= firstId_ + kMoreOffset) {
        const int chosen = ChooseMore(owner, commandId - firstId_ - kMoreOffset);
        // The chosen window's id goes through Command once more. Cancelling gives 0, but the
        // command still counts as handled.
        if (chosen)
            Command(owner, chosen);
        return 1;
    }
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (entry->commandId == commandId) {
            Activate(*entry);
            return 1;
        }
    return 0;
}

int WinMenu::Accelerator(QWidget *window, uint32_t message, uintptr_t virtualKey) {
    if (message != WM_SYSKEYDOWN || virtualKey < '0' || virtualKey > '9')
        return 0;
    // Keys 1 to 9 give 0 to 8 and key 0 gives 9; Shift adds 10. Alt+Shift+2 is thus 11, the
    // accelerator of item 12.
    int index = virtualKey == '0' ? 9 : int(virtualKey - '1');
    if (platform::win32::GetKeyState(VK_SHIFT) < 0)
        index += 10;
    for (auto entry = entries_.rbegin(); entry != entries_.rend(); ++entry)
        if (entry->accelerator == index) {
            // The window gets the command; one that does not take it has it carried out here.
            platform::win32::WinMessageEvent command(platform::win32::WM_COMMAND, entry->commandId, 0);
            // Without a window nothing can mark the command handled, so it is carried out
            // directly.
            if (window)
                QCoreApplication::sendEvent(window, &command);
            if (!command.handled)
                Command(window, entry->commandId);
            return 1;
        }
    return 0;
}

} // namespace kvapi::winmenu
