/*
 * Tests the first-start choice of look and the graphic mode dialog. The first is reached through
 * an entry point that blocks in a modal loop, so the test's actions are queued ahead and run from
 * inside that loop. The second is shown without a loop and driven directly.
 */
#include "dialogs_test_support.h"

#include <lacewyn/dialogs/interface_dlg.h>

#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace lacewyn::test {
namespace {

// Runs once the entry point's modal loop has shown the dialog.
void WhenModal(std::function<void(CInterfaceDlg &)> act) {
    // A zero timer fires when an event loop next runs, which is the dialog's own. The lambda owns
    // act, because WhenModal has returned by then.
    QTimer::singleShot(0, [act = std::move(act)] {
        auto *dlg = qobject_cast<CInterfaceDlg *>(QApplication::activeModalWidget());
        ASSERT_NE(dlg, nullptr);
        act(*dlg);
    });
}

TEST(InterfaceDlg, FirstStartAnswersTheChosenLookOrNothing) {
    DialogsContext app;
    const struct {
        bool pickStandard;
        bool ok;
        std::optional<int> look;
    } cases[] = {{false, true, kSkinnedLook}, {true, true, kStandardLook}, {true, false, std::nullopt}};
    for (const auto &c : cases) {
        // Has to be queued before ChooseInterfaceLook, which does not return until the dialog is
        // closed.
        WhenModal([&c](CInterfaceDlg &dlg) {
            EXPECT_TRUE(dlg.GraphicalButton().isChecked());
            if (c.pickStandard)
                dlg.StandardButton().click();
            c.ok ? dlg.accept() : dlg.reject();
        });
        // Cancel gives nullopt even though the standard look was picked, so the caller can tell no
        // choice from either look.
        EXPECT_EQ(ChooseInterfaceLook(), c.look);
    }
}

TEST(GraphicModeDlg, OpensOnTheModeAndHandsBackTheSelection) {
    DialogsContext app;
    CGraphicMode dlg;
    // The mode is an index into the list, read when the dialog is shown and written back by
    // accept.
    dlg.mode = 1;
    dlg.show();
    EXPECT_EQ(dlg.ModeList().currentText(), QStringLiteral("Cold"));
    dlg.ModeList().setCurrentIndex(0);
    dlg.accept();
    EXPECT_EQ(dlg.mode, 0);
}

} // namespace
} // namespace lacewyn::test
