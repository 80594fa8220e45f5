// The window menu over a real QMenu: items, sections, "More", commands and Alt digits.
#include "test_host.h"

#include <kvapi_winmenu.h>
#include <platform/win32/events.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <unistd.h>

using kvapi::testing::TestHost;

namespace {

// Window ids are written below as offsets from this number.
constexpr int kFirstId = 0x8000;

// The host callbacks receive only the host structure, so the menu of the running test reaches them
// through this global. SetUp must fill it before the site starts.
QMenu *gMenu = nullptr;

intptr_t MenuValue(KV_HOSTWINMENU *) {
    return reinterpret_cast<intptr_t>(gMenu);
}
intptr_t FirstId(KV_HOSTWINMENU *) {
    return kFirstId;
}
// The window list begins after the two fixed items that SetUp adds; Texts skips the same two.
intptr_t FirstPosition(KV_HOSTWINMENU *) {
    return 2;
}
const KV_HOSTWINMENU_TABLE kWinMenuTable{&MenuValue, &FirstId, &FirstPosition};

// The menu's texts from the window list on, separators as "-".
QStringList Texts(QMenu *menu) {
    QStringList texts;
    const QList<QAction *> actions = menu->actions();
    for (int i = 2; i < actions.size(); ++i)
        texts << (actions[i]->isSeparator() ? QStringLiteral("-") : actions[i]->text());
    return texts;
}

} // namespace

class WinMenu : public ::testing::Test {
protected:
    // Qt allows one application object per process, so an existing one is reused. Its argc and
    // argv are static because Qt goes on referring to them.
    static void SetUpTestSuite() {
        static int argc = 1;
        static char name[] = "kvapi-winmenu-tests";
        static char *argv[] = {name};
        if (!QApplication::instance())
            new QApplication(argc, argv);
    }

    void SetUp() override {
        menu_ = std::make_unique<QMenu>();
        menu_->addAction("&Cascade");
        menu_->addAction("&Tile");
        gMenu = menu_.get();
        // The process id in the name keeps test processes running side by side from sharing an INI
        // file.
        ini_ =
            std::filesystem::temp_directory_path() / ("kvapi_winmenu_" + std::to_string(getpid()) + ".INI");
        std::ofstream(ini_) << "[TOOLS]\nTOOLNUMBER=0\n";
        host_ = std::make_unique<TestHost>(ini_, "");
        winMenu_.table = &kWinMenuTable;
        // The menu table has to be in place before Init, so that the site starts with it.
        host_->Site()->winMenu = &winMenu_;
        ASSERT_EQ(host_->Init(), 1);
        site_ = host_->Site();
    }

    void TearDown() override {
        // The host goes first, while the windows and the menu it was given still exist.
        host_.reset();
        windows_.clear();
        std::filesystem::remove(ini_);
    }

    // The fixture owns the window; the returned pointer stays valid until TearDown clears the
    // list.
    QWidget *Window(const QString &title) {
        windows_.push_back(std::make_unique<QWidget>());
        windows_.back()->setWindowTitle(title);
        return windows_.back().get();
    }

    std::unique_ptr<QMenu> menu_;
    std::filesystem::path ini_;
    KV_HOSTWINMENU winMenu_{};
    std::unique_ptr<TestHost> host_;
    KV_SITE *site_ = nullptr;
    std::vector<std::unique_ptr<QWidget>> windows_;
};

TEST_F(WinMenu, TwentyOneWindowsInThreeSections) {
    VXWinMenu_SetSectionName(site_, 0, "Images");
    VXWinMenu_SetSectionName(site_, 2, "Charts");
    for (int i = 0; i < 12; ++i)
        VXWinMenu_AddWnd(site_, Window(QString("Image %1").arg(i + 1)), 0, 0);
    for (int i = 0; i < 3; ++i)
        VXWinMenu_AddWnd(site_, Window(QString("Palette %1").arg(i + 1)), 0, 1);
    for (int i = 0; i < 6; ++i)
        VXWinMenu_AddWnd(site_, Window(QString("Chart %1").arg(i + 1)), 0, 2);
    // Numbers run on across the sections, and the ampersand marks the last digit, so window 10
    // reads 1&0. The first ten take Alt with a digit, later ones Alt+Shift. Section 0 lists 10 of
    // its 12 windows and section 2 lists 4 of 6, so both end with an item for the rest, named
    // after the section.
    const QStringList expected = {
        "-",
        "&1 Image 1\tAlt+1",
        "&2 Image 2\tAlt+2",
        "&3 Image 3\tAlt+3",
        "&4 Image 4\tAlt+4",
        "&5 Image 5\tAlt+5",
        "&6 Image 6\tAlt+6",
        "&7 Image 7\tAlt+7",
        "&8 Image 8\tAlt+8",
        "&9 Image 9\tAlt+9",
        "1&0 Image 10\tAlt+0",
        "More &Images...",
        "-",
        "1&1 Palette 1\tAlt+Shift+1",
        "1&2 Palette 2\tAlt+Shift+2",
        "1&3 Palette 3\tAlt+Shift+3",
        "-",
        "1&4 Chart 1\tAlt+Shift+4",
        "1&5 Chart 2\tAlt+Shift+5",
        "1&6 Chart 3\tAlt+Shift+6",
        "1&7 Chart 4\tAlt+Shift+7",
        // Section 0's hidden windows count against the budget of twenty items.
        "More &Charts...",
    };
    EXPECT_EQ(Texts(menu_.get()), expected);
    // Offsets do not follow the printed numbers: the item numbered 14 is Chart 1, yet offset 13
    // belongs to section 1. This fits a count that includes the two hidden images, with the
    // palettes at offsets 12 to 14.
    EXPECT_EQ(VXWinMenu_GetMenuIDSection(site_, kFirstId + 13), 1);
    EXPECT_EQ(VXWinMenu_GetMenuIDSection(site_, kFirstId + 99), -1);
}

TEST_F(WinMenu, MoreDialogPreselectsTheFirstHiddenWindow) {
    std::vector<QWidget *> windows;
    for (int i = 0; i < 12; ++i) {
        windows.push_back(Window(QString("Image %1").arg(i + 1)));
        VXWinMenu_AddWnd(site_, windows.back(), 0, 0);
    }
    int preselected = -1;
    // The command below blocks in a modal dialog, so the check is queued beforehand and runs
    // inside the dialog's own event loop. Accepting the dialog is what lets the command return.
    QTimer::singleShot(0, [&] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->objectName(), "SHOWMOREWND");
        auto *list = dialog->findChild<QListWidget *>();
        preselected = list->currentRow();
        dialog->accept();
    });
    EXPECT_EQ(VXWinMenu_Command(site_, nullptr, kFirstId + 60), 1);
    // Rows count from 0, so 10 is the eleventh window, the first one after the ten listed in the
    // menu.
    EXPECT_EQ(preselected, 10);
    EXPECT_EQ(QApplication::focusWidget() == windows[10] || windows[10]->isVisible(), true);
}

TEST_F(WinMenu, DeletingTheActiveWindowLeavesNoCheck) {
    QWidget *a = Window("A");
    QWidget *b = Window("B");
    VXWinMenu_AddWnd(site_, a, 0, 3);
    VXWinMenu_AddWnd(site_, b, 0, 3);
    VXWinMenu_SetActiveWnd(site_, b);
    // Index 4 is B: two fixed items, the separator and A come before it.
    EXPECT_TRUE(menu_->actions()[4]->isChecked());
    EXPECT_EQ(VXWinMenu_DeleteWnd(site_, b), 0);
    for (QAction *action : menu_->actions())
        EXPECT_FALSE(action->isChecked()) << action->text().toStdString();
    // The window is no longer listed, so a second removal reports failure with a negative value.
    EXPECT_LT(VXWinMenu_DeleteWnd(site_, b), 0);
}

TEST_F(WinMenu, OutOfRangeSectionsAndForeignIdsAreIgnored) {
    VXWinMenu_AddWnd(site_, Window("X"), 0, 6);
    VXWinMenu_AddWnd(site_, Window("Y"), 0, -1);
    // Neither call may leave anything behind, not even the separator that opens a section.
    EXPECT_EQ(menu_->actions().size(), 2);
    VXWinMenu_AddWnd(site_, Window("Z"), 0, 0);
    // Offset 66 belongs to no item and is left unhandled, while the id of the single listed window
    // is taken.
    EXPECT_EQ(VXWinMenu_Command(site_, nullptr, kFirstId + 66), 0);
    EXPECT_EQ(VXWinMenu_Command(site_, nullptr, kFirstId), 1);
}

TEST_F(WinMenu, AltDigitsReachTheirWindowsAnMdiChildIncluded) {
    QMdiArea area;
    area.resize(400, 300);
    auto *first = area.addSubWindow(new QWidget);
    first->setWindowTitle("First");
    auto *second = area.addSubWindow(new QWidget);
    second->setWindowTitle("Second");
    area.show();
    // Ten plain windows use up the Alt digits, which pushes the two MDI children to the Alt+Shift
    // ones.
    for (int i = 0; i < 10; ++i)
        VXWinMenu_AddWnd(site_, Window(QString("W%1").arg(i)), 0, 0);
    VXWinMenu_AddWnd(site_, first, 1, 1);  // item 11: Alt+Shift+1
    VXWinMenu_AddWnd(site_, second, 1, 1); // item 12: Alt+Shift+2
    // Starts with the other child active, so the first case has to change something. The cases
    // then alternate, and none can pass merely because nothing happened.
    area.setActiveSubWindow(second);
    // Keys go through the event translator as a host sees them.
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        quint32 scanCode;
        QMdiSubWindow *expected;
    } cases[] = {
        {Qt::Key_1, Qt::AltModifier | Qt::ShiftModifier, 0, first},
        {Qt::Key_2, Qt::AltModifier | Qt::ShiftModifier, 0, second},
        // Shift+1 arrives as "!": the digit comes from the key's place.
        {Qt::Key_Exclam, Qt::AltModifier | Qt::ShiftModifier, 10, first},
    };
    for (const Case &c : cases) {
        QKeyEvent press(QEvent::KeyPress, c.key, c.modifiers, c.scanCode, 0, 0);
        const auto record = platform::win32::TranslateEvent(press);
        ASSERT_TRUE(record);
        // Keeps the event's modifiers in force while the accelerator is translated; it must live
        // until the end of the pass.
        const platform::win32::DispatchedModifiers held(press);
        const KV_MSG message{&area, record->message, record->wParam, record->lParam, 0, {}};
        EXPECT_EQ(VXWinMenu_TranslateAccelerator(site_, nullptr, &message), 1);
        EXPECT_EQ(area.activeSubWindow(), c.expected) << c.key;
    }
    QKeyEvent plain(QEvent::KeyPress, Qt::Key_3, Qt::AltModifier, 0, 0, 0);
    const auto record = platform::win32::TranslateEvent(plain);
    const platform::win32::DispatchedModifiers held(plain);
    const KV_MSG alt3{nullptr, record->message, record->wParam, record->lParam, 0, {}};
    EXPECT_EQ(VXWinMenu_TranslateAccelerator(site_, nullptr, &alt3), 1);
    // Alt still counts as held through the object above, so the refusal comes from the message: an
    // ordinary key-down is not a menu accelerator.
    const KV_MSG keyDown{nullptr, WM_KEYDOWN, '3', 1, 0, {}};
    EXPECT_EQ(VXWinMenu_TranslateAccelerator(site_, nullptr, &keyDown), 0);
}

TEST_F(WinMenu, ModifiedTitlesResolveTheirMark) {
    // Qt's placeholder for the modified mark: it shows as an asterisk while the window is modified
    // and vanishes otherwise. The menu must show the resolved title, not the raw text.
    QWidget *window = Window("Chart[*]");
    window->setWindowModified(true);
    VXWinMenu_AddWnd(site_, window, 0, 0);
    EXPECT_EQ(menu_->actions().last()->text(), "&1 Chart*\tAlt+1");
    window->setWindowModified(false);
    // Called after the state has changed, so that the item is given the title as it now reads.
    VXWinMenu_CorrectName(site_, window);
    EXPECT_EQ(menu_->actions().last()->text(), "&1 Chart\tAlt+1");
}
