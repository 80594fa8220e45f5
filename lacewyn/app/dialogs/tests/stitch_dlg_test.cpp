/*
 * Tests the dialog that chooses a stitch kind. The kind is simply the index in the combo, so
 * chosen goes in before the dialog opens and comes back from the selection on OK.
 */
#include "stitch_dialogs_test_support.h"

#include <lacewyn/colourui/picture_combos.h>
#include <lacewyn/dialogkit/dialog_buttons.h>
#include <lacewyn/dialogs/stitch_dlg.h>

#include <QTimer>

namespace lacewyn::test {
namespace {

using StitchDlgTest = StitchDialogTest;

TEST_F(StitchDlgTest, OpensOnTheChosenKind) {
    CStitchDlg dlg;
    // Kind 17 must select the entry at index 17. The names at 0, 9 and 24 pin the table's order at
    // its start, middle and end.
    dlg.chosen = 17;
    dlg.OnInitDialog();
    ASSERT_EQ(dlg.Combo().count(), 25);
    EXPECT_EQ(dlg.Combo().currentText(), "2/2 stitch horizontal");
    EXPECT_EQ(dlg.Combo().itemText(0), "X Stitch");
    EXPECT_EQ(dlg.Combo().itemText(9), "1/4 Stitch left bottom");
    EXPECT_EQ(dlg.Combo().itemText(24), "V stitch right");
    EXPECT_EQ(dlg.Combo().ItemHeight(), 32);
    EXPECT_EQ(dlg.TemplateId(), 144);
}

TEST_F(StitchDlgTest, OkReadsTheSelectionAndCancelKeepsTheChoice) {
    struct Case {
        const char *button;
        int expected;
        int result;
    };
    for (const Case &c : {Case{"1", 4, QDialog::Accepted}, Case{"2", 12, QDialog::Rejected}}) {
        CStitchDlg dlg;
        dlg.chosen = 12;
        // Runs inside exec, which blocks until a button is clicked. The buttons are found by
        // object name: "1" accepts and "2" rejects, and after a rejection chosen keeps its 12
        // although the combo stands at 4.
        QTimer::singleShot(0, &dlg, [&] {
            dlg.Combo().setCurrentIndex(4);
            dlg.findChild<CDlgButton *>(c.button)->click();
        });
        EXPECT_EQ(dlg.exec(), c.result);
        EXPECT_EQ(dlg.chosen, c.expected);
    }
}

TEST_F(StitchDlgTest, AWizardPageUsesItsOwnTemplate) {
    // The first argument replaces the default template number, 144.
    CStitchDlg page(331, nullptr);
    EXPECT_EQ(page.TemplateId(), 331);
}

} // namespace
} // namespace lacewyn::test
