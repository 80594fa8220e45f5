/*
 * Tests the opening, ordering and closing of a tool's tuners, the pane help dialog and the
 * recording of failures. Tuners are addressed by tool and key; those with panes need a pane
 * dialog, while the one with key 3 of PaneHooked listens to host events and works without one.
 * Results are seen through the dialog's list of panes, the plug-in's call log and the boxes that
 * the test host collects. Help opens a modal dialog, so its checks are scheduled before the call
 * that shows it.
 */
#include "pane_fixture.h"

#include <QDialog>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>

#include <functional>

using namespace kvapi::testing;

class Tuners : public PaneFixture {};

// The tuner is already open from creating the instance, so opening it again succeeds with 0 and
// must not add a second pane.
TEST_F(Tuners, OpeningAnOpenTunerChangesNothing) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    const size_t panes = PanesFromTop(PaneDialogOf(tool)).size();
    EXPECT_EQ(VXOpenTuner(site_, tool, 1, -1), 0);
    EXPECT_EQ(PanesFromTop(PaneDialogOf(tool)).size(), panes);
}

TEST_F(Tuners, PaneTunerWithoutAPaneDialogIs123) {
    // Created without the Instance helper, because that call also opens a pane dialog. The tool is
    // added to tools_ by hand so that teardown deletes it.
    KV_TOOL *tool = VXCreateTool(site_, "PaneBlur");
    ASSERT_TRUE(tool);
    tools_.push_back(tool);
    EXPECT_EQ(VXOpenTuner(site_, tool, 1, -1), kKvErrNoPaneDialog);
    EXPECT_FALSE(VXIsTunerOpen(site_, tool, 1));
}

TEST_F(Tuners, LowerPositionsGoHigher) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    VXCloseTuner(site_, tool, 1);
    VXCloseTuner(site_, tool, 2);
    // Position 2 is opened before position 1, so the order found below can only come from the
    // positions, not from the order of opening.
    ASSERT_EQ(VXOpenTuner(site_, tool, 2, 2), 0);
    ASSERT_EQ(VXOpenTuner(site_, tool, 1, 1), 0);
    // The container's pane, at position 0, stays on top; below it position 1, then 2.
    std::vector<std::pair<bool, int>> order;
    for (KV_PANE *pane : PanesFromTop(PaneDialogOf(tool))) {
        // A pane's data is the tuner block it was opened for. Its tool tells the container's pane
        // (false) from the tool's own, and its key tells the tool's two apart.
        const auto *block = reinterpret_cast<KV_TUNERBLOCK *>(VXGetPaneData(site_, pane));
        order.emplace_back(block->tool == tool, block->key);
    }
    EXPECT_EQ(order, (std::vector<std::pair<bool, int>>{{false, 1}, {true, 1}, {true, 2}}));
}

// The procedure closes its own tuner while handling the message and then reads its block. The key
// recorded as 1 and the answer of 1 show that the block stayed readable until the procedure
// returned; afterwards the pane is gone from the dialog.
TEST_F(Tuners, ClosingFromInsideItsProcedureKeepsTheBlockUntilItReturns) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    KV_PANE *pane = PanesFromTop(PaneDialogOf(tool))[0];
    EXPECT_EQ(VXSendMessageToPane(site_, pane, kPaneTestCloseSelf, 0, 0), 1);
    EXPECT_EQ(state_->keyAfterClose, 1);
    EXPECT_FALSE(VXIsTunerOpen(site_, tool, 1));
    EXPECT_EQ(PanesFromTop(PaneDialogOf(tool)).size(), 2u);
}

TEST_F(Tuners, HookTunerSeesHostEvents) {
    KV_TOOL *tool = Instance("PaneHooked");
    ASSERT_TRUE(tool);
    ASSERT_TRUE(VXIsTunerOpen(site_, tool, 3));
    state_->calls.clear();
    const KV_MSG event{nullptr, 1242, 5, 0, 0, {}};
    uint32_t answer = kKvHookImageWindow;
    // The open hook tuner must get this event exactly once. After it is closed, the same event
    // reaches nobody and the log stays empty.
    VXIsSomethingInterest(site_, &event, kKvHookImageWindow, &answer);
    ASSERT_EQ(state_->calls.size(), 1u);
    EXPECT_EQ(state_->calls[0].key, 3);
    VXCloseTuner(site_, tool, 3);
    state_->calls.clear();
    VXIsSomethingInterest(site_, &event, kKvHookImageWindow, &answer);
    EXPECT_TRUE(state_->calls.empty());
}

// The printed error state has to name the source file and the line that recorded the failure. The
// expected numbers are tied to Tuner.cpp, so adding or removing lines above those places means
// updating them here.
TEST_F(Tuners, FailuresAreRecordedWithTheirLines) {
    KV_TOOL *bare = VXCreateTool(site_, "PaneBlur");
    ASSERT_TRUE(bare);
    tools_.push_back(bare);
    struct Case {
        int code;
        int line;
        std::function<int()> run;
    } cases[] = {
        {kKvErrNoPaneDialog, 259, [&] { return VXOpenTuner(site_, bare, 1, -1); }},
        {kKvErrBadArgument, 408, [&] { return VXOpenAllToolTuners(site_, nullptr, 0, -1); }},
    };
    for (const Case &c : cases) {
        // Error state and boxes are cleared for each case, so that the single box examined comes
        // from this failure.
        VXResetError(site_);
        host_->ClearBoxes();
        EXPECT_EQ(c.run(), c.code);
        VXPrintErrorState(site_);
        ASSERT_EQ(host_->Boxes().size(), 1u) << c.code;
        EXPECT_NE(host_->Boxes()[0].detail.find("Tuner.cpp"), std::string::npos) << host_->Boxes()[0].detail;
        EXPECT_NE(host_->Boxes()[0].detail.find(std::to_string(c.line)), std::string::npos)
            << host_->Boxes()[0].detail;
    }
}

namespace {

// Runs check on the modal dialog once it shows, then closes it with the button of that id.
void OnModal(std::function<void(QDialog *)> check) {
    QTimer::singleShot(0, [check] {
        auto *dialog = qobject_cast<QDialog *>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        check(dialog);
    });
}

} // namespace

TEST_F(Tuners, PaneHelpListsCaptionsFromTheTopWithTheFocusPaneChosen) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, PaneDialogOf(tool));
    QWidget *edit = platform::win32::DialogItemWindow(window, 100);
    QStringList captions;
    // The value -2 is never a row, as a list with no current row answers -1, so a check that did
    // not run is distinguishable.
    int chosen = -2;
    bool okEnabled = false;
    OnModal([&](QDialog *dialog) {
        EXPECT_EQ(dialog->objectName(), "DLGPANEHELP");
        auto *list = qobject_cast<QListWidget *>(platform::win32::DialogItemWindow(dialog, 102));
        ASSERT_TRUE(list);
        for (int i = 0; i < list->count(); ++i)
            captions << list->item(i)->text();
        // Read before the click, because the dialog and its list may not outlive it.
        chosen = list->currentRow();
        auto *ok = qobject_cast<QPushButton *>(platform::win32::DialogItemWindow(dialog, 1));
        okEnabled = ok->isEnabled();
        ok->click();
    });
    host_->ClearBoxes();
    EXPECT_EQ(VXF1TunersHelp(site_, window, edit), 1);
    // The options pane has no caption and is left out.
    EXPECT_EQ(captions, (QStringList{"Size", "Area"}));
    // The edit field with id 100 belongs to the size pane, whose caption is first in the list, so
    // row 0 is chosen.
    EXPECT_EQ(chosen, 0);
    EXPECT_TRUE(okEnabled);
    // The tool has no pane help: the box names its module.
    ASSERT_EQ(host_->Boxes().size(), 1u);
    EXPECT_NE(host_->Boxes()[0].text.find("Sorry, pane help is not available\nin module '"),
              std::string::npos);
    EXPECT_NE(host_->Boxes()[0].text.find("kvapi_test_panes.so'!"), std::string::npos);
}

// With no focus window no pane is preselected and OK stays disabled. Leaving through button 2
// still answers 1 but shows no box, and a null window answers 0.
TEST_F(Tuners, PaneHelpWithoutAFocusPaneDisablesOk) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, PaneDialogOf(tool));
    // Starts as true so that the expected false can only come from the check having run.
    bool okEnabled = true;
    OnModal([&](QDialog *dialog) {
        okEnabled = platform::win32::DialogItemWindow(dialog, 1)->isEnabled();
        qobject_cast<QPushButton *>(platform::win32::DialogItemWindow(dialog, 2))->click();
    });
    host_->ClearBoxes();
    EXPECT_EQ(VXF1TunersHelp(site_, window, nullptr), 1);
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(host_->Boxes().empty());
    EXPECT_EQ(VXF1TunersHelp(site_, nullptr, nullptr), 0);
}

// Setting the tool's dialog parameter to null closes its pane tuner 1, but hook tuner 3 stays open
// because it does not live in the dialog.
TEST_F(Tuners, AnotherPaneDialogTakesTheToolsPanesOutAndKeepsItsHooks) {
    KV_TOOL *tool = Instance("PaneHooked");
    ASSERT_TRUE(tool);
    KV_PANEDLG *dialog = PaneDialogOf(tool);
    const size_t panes = PanesFromTop(dialog).size();
    ASSERT_TRUE(VXIsTunerOpen(site_, tool, 1));
    KV_PANEDLG *none = nullptr;
    ASSERT_EQ(VXSetParameter(site_, tool, kKvPaneParam, 0, &none), 0);
    EXPECT_FALSE(VXIsTunerOpen(site_, tool, 1));
    EXPECT_TRUE(VXIsTunerOpen(site_, tool, 3));
    // The container still holds the dialog; only the tool's pane left it.
    EXPECT_EQ(PanesFromTop(dialog).size(), panes - 1);
    // Given the dialog again, the tool's pane tuner opens into it anew.
    ASSERT_EQ(VXSetParameter(site_, tool, kKvPaneParam, 0, &dialog), 0);
    EXPECT_EQ(VXOpenTuner(site_, tool, 1, -1), 0);
    EXPECT_EQ(PanesFromTop(dialog).size(), panes);
}
