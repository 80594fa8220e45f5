/*
 * Drives the custom thread dialog through its handlers, with scripted services in place of the
 * brand and colour pickers. In plain mode the user picks the colour; in mix mode it is computed
 * from the added components and the colour button does nothing. OnOK fills resultFloss and
 * accepts, unless the name is refused. The fixture's dialog is never executed, so the fixture
 * calls OnInitDialog itself before a test touches the controls.
 */
#include "colourui_test_support.h"

#include <lacewyn/colourui/custom_thread_dlg.h>
#include <lacewyn/colourui/great_sel_color_button.h>
#include <lacewyn/dialogkit/dialog_buttons.h>

#include <QLabel>
#include <QLineEdit>
#include <QTimer>

#include <algorithm>

namespace lacewyn::test {
namespace {

class CustomThreadDlgTest : public ColourUiTest {
protected:
    CustomThreadDlgTest() {
        // dialog_ was given the address of this array while it was still empty. It must be filled
        // before OnInitDialog, which works out the proposed name and number.
        existing_ = {Floss("Custom 1", 3, 0, 0, 0), Floss("Custom 2", 7, 0, 0, 0)};
        dialog_.OnInitDialog();
    }
    // Clicks the check box so that its handler runs. A failed ASSERT_TRUE leaves only this helper,
    // not the calling test.
    void Mix() {
        dialog_.MixCheck().click();
        ASSERT_TRUE(dialog_.MixMode());
    }
    void AddComponent(const CFlossColor &floss) {
        // Queued first, because OnAddComponent asks the services for the floss during the call.
        services_.brandColors.push_back(floss);
        dialog_.OnAddComponent();
    }

    FlossArray existing_;
    CCustomThreadDlg dialog_{nullptr, &existing_};
};

TEST_F(CustomThreadDlgTest, ProposesAFreeNameAndNumber) {
    // "Custom 1" and "Custom 2" are taken, and the highest number, 7, gives 8.
    EXPECT_EQ(dialog_.ThreadName(), "Custom 3");
    EXPECT_EQ(dialog_.ThreadNumber(), 8);
    EXPECT_FALSE(dialog_.MixMode());
    EXPECT_EQ(dialog_.ResultLabel(), "Result color (click to select):");
    EXPECT_FALSE(dialog_.Control(1280).isEnabled());
}

// A label's "&" marks its mnemonic, which moves to the control beside it.
TEST_F(CustomThreadDlgTest, LabelsWithAMnemonicLeadToTheirControl) {
    for (const QString text : {QStringLiteral("&Name:"), QStringLiteral("N&umber:")}) {
        const QList<QLabel *> labels = dialog_.findChildren<QLabel *>();
        const auto label = std::ranges::find(labels, text, &QLabel::text);
        ASSERT_NE(label, labels.end()) << text.toStdString();
        EXPECT_NE((*label)->buddy(), nullptr) << text.toStdString();
    }
}

TEST_F(CustomThreadDlgTest, MixModeEnablesTheCompositeControls) {
    Mix();
    EXPECT_EQ(dialog_.ResultLabel(), "Result color:");
    for (const int id : {1283, 1205, 1280, 1189, 1097, 1282, 1281})
        EXPECT_TRUE(dialog_.Control(id).isEnabled()) << id;
}

TEST_F(CustomThreadDlgTest, ComponentsMixAndDescribeThemselves) {
    Mix();
    AddComponent(Floss("a", 310, 10, 20, 30, "A"));
    AddComponent(Floss("b", 403, 11, 21, 31, "B"));
    // A repeated floss counts as a component of its own. The red mean is (10 + 11 + 10) / 3 = 10
    // after truncation.
    AddComponent(Floss("a", 310, 10, 20, 30, "A"));
    EXPECT_EQ(dialog_.Components().size(), 3u);
    EXPECT_EQ(dialog_.MixedCount(), "3");
    EXPECT_EQ(dialog_.ResultColour(), QColor(10, 20, 30));
    EXPECT_EQ(dialog_.ComponentList().GetCurSel(), 2);
    dialog_.OnGenerateName();
    EXPECT_EQ(dialog_.ThreadName(), "A: 310, 310, B: 403");
    // A new QDialog has result 0, which equals Rejected, so -1 marks that the dialog was neither
    // accepted nor rejected.
    dialog_.setResult(-1);
    dialog_.OnOK(); // a comma would split the thread's line in the brand file
    EXPECT_EQ(dialog_.result(), -1);
    dialog_.findChild<QLineEdit *>("1276")->setText("Mix of three");
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // The brand name still describes the components although the thread was renamed.
    EXPECT_EQ(dialog_.resultFloss.brandName, "A: 310, 310, B: 403");
    EXPECT_EQ(dialog_.resultFloss.number, 8);
    EXPECT_EQ(std::tuple(dialog_.resultFloss.red, dialog_.resultFloss.green, dialog_.resultFloss.blue),
              std::tuple(10, 20, 30));
}

TEST_F(CustomThreadDlgTest, DeleteSelectsTheEntryAboveAndRemixes) {
    Mix();
    AddComponent(Floss("a", 1, 0, 0, 0));
    AddComponent(Floss("b", 2, 100, 100, 100));
    // Adding selects the new entry, so this removes "b" at index 1 and leaves the black of "a" as
    // the whole mix.
    dialog_.OnDeleteComponent();
    EXPECT_EQ(dialog_.Components().size(), 1u);
    EXPECT_EQ(dialog_.ComponentList().GetCurSel(), 0);
    EXPECT_EQ(dialog_.ResultColour(), QColor(0, 0, 0));
    EXPECT_EQ(dialog_.MixedCount(), "1");
}

TEST_F(CustomThreadDlgTest, NothingToDeleteOrDescribeOnlyBeeps) {
    Mix();
    dialog_.OnDeleteComponent();
    dialog_.OnGenerateName();
    // One beep for each call, as there is no component to delete or describe.
    EXPECT_EQ(services_.beeps, 2);
    EXPECT_EQ(dialog_.ThreadName(), "Custom 3");
}

TEST_F(CustomThreadDlgTest, PlainThreadTakesThePickedColourAndAColourBrandName) {
    services_.colours.push_back(QColor(255, 0, 128));
    dialog_.OnResultColor();
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), QDialog::Accepted);
    // Without components, the brand name is composed from the picked colour's channels.
    EXPECT_EQ(dialog_.resultFloss.brandName, "Red: 255, Green: 0, Blue: 128");
    EXPECT_EQ(dialog_.resultFloss.name, "Custom 3");
}

TEST_F(CustomThreadDlgTest, MixModeIgnoresTheColourButton) {
    Mix();
    services_.colours.push_back(QColor(255, 0, 128));
    dialog_.OnResultColor();
    // The scripted colour is still queued, which shows that the colour dialog was not opened.
    EXPECT_EQ(services_.colours.size(), 1u);
    EXPECT_EQ(dialog_.ResultColour(), QColor(0, 0, 0));
}

TEST_F(CustomThreadDlgTest, NameWithACommaIsRefused) {
    dialog_.findChild<QLineEdit *>("1276")->setText("Red, dark");
    dialog_.setResult(-1);
    dialog_.OnOK();
    EXPECT_EQ(dialog_.result(), -1);
    EXPECT_EQ(services_.messageTexts.size(), 1u);
}

TEST_F(CustomThreadDlgTest, RealRunEndsWithOK) {
    // Without existing threads the proposals start at "Custom 1" and number 0.
    CCustomThreadDlg dialog(nullptr, nullptr);
    // Fires inside exec's event loop. With the dialog as context object, the timer is dropped if
    // the dialog is destroyed first.
    QTimer::singleShot(0, &dialog, [&dialog] { dialog.findChild<QPushButton *>("1")->click(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_EQ(dialog.resultFloss.name, "Custom 1");
    EXPECT_EQ(dialog.resultFloss.number, 0);
}

} // namespace
} // namespace lacewyn::test
