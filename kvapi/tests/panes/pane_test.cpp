/*
 * Tests how a tool's panes and those of its container are stacked into one dialog window, and how
 * messages reach the pane procedures. A test typically creates a tool through the fixture, goes
 * from the tool to its pane dialog and window, and then compares control ids, geometry or the
 * calls logged in state_. Control ids in the window are the pane's own ids plus that pane's shift.
 * The log is cleared just before the step under test, because opening a dialog already fills it.
 */
#include "pane_fixture.h"

#include <platform/gdi/dialog_units.h>
#include <platform/kvctl/kvctl_controls.h>
#include <platform/win32/dialogs/controls.h>

#include <QLineEdit>
#include <QTest>

#include <thread>

using namespace kvapi::testing;
using namespace platform::win32;

namespace {

// Ids of the visible direct children that carry a control id, sorted so that the result does not
// depend on the order in which the controls were created.
std::vector<int> ControlIds(QWidget *window) {
    std::vector<int> ids;
    for (QWidget *child : window->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (child->property(kControlIdProperty).isValid() && child->isVisible())
            ids.push_back(ControlIdOf(child));
    std::sort(ids.begin(), ids.end());
    return ids;
}

} // namespace

class Panes : public PaneFixture {};

TEST_F(Panes, ToolInstanceStacksItsPanesAndTheContainersBelow) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    KV_PANEDLG *dialog = PaneDialogOf(tool);
    ASSERT_TRUE(dialog);
    QWidget *window = VXGetPaneDialogWindow(site_, dialog);
    ASSERT_TRUE(window);
    EXPECT_TRUE(VXIsPaneDlgWindow(site_, window));
    EXPECT_EQ(VXHWNDToPaneDialog(site_, window), dialog);
    EXPECT_TRUE(window->isVisible());
    const std::vector<KV_PANE *> panes = PanesFromTop(dialog);
    ASSERT_EQ(panes.size(), 3u);
    // From the top: the tool's size pane, its options pane, then the container's area pane; the
    // top pane's smallest id becomes 99 and each lower pane's ids follow the one above.
    EXPECT_EQ(VXGetPaneIDShift(site_, panes[0]), 99 - 20);
    EXPECT_EQ(VXGetPaneIDShift(site_, panes[1]), 101 - 30);
    EXPECT_EQ(VXGetPaneIDShift(site_, panes[2]), 104 - 10);
    EXPECT_EQ(ControlIds(window), (std::vector<int>{99, 100, 101, 102, 103, 104, 105}));
    EXPECT_EQ(VXGetPaneDialog(site_, panes[0]), dialog);
    // Every pane was told it is shown as the dialog opened.
    int shown = 0;
    for (const PaneTestCall &call : state_->calls)
        shown += call.message == kKvPaneShown && call.wParam == 0;
    EXPECT_EQ(shown, 3);
}

// Positions are expected in dialog units and converted with the dialog font, so the test does not
// depend on pixel sizes. Each y is the pane's top plus the control's own y: 101 sits at 24 + 4 =
// 28 and 104 at 54 + 4 = 58.
TEST_F(Panes, ControlsSitAtTheStackedUnitsInTabOrder) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, PaneDialogOf(tool));
    ASSERT_TRUE(window);
    const platform::DialogUnits units(platform::TemplateFont("MS Sans Serif", 100));
    // Size pane at y 0 (24 high), options pane at y 24 (30 high), area pane at y 54.
    struct Expected {
        int id, x, y, cx, cy;
    } expected[] = {{99, 4, 4, 60, 14},    {100, 70, 4, 30, 12}, {101, 4, 28, 60, 10}, {102, 4, 40, 30, 12},
                    {103, 70, 28, 40, 14}, {104, 4, 58, 40, 10}, {105, 50, 58, 40, 12}};
    QWidget *previous = nullptr;
    for (const Expected &e : expected) {
        QWidget *control = DialogItemWindow(window, e.id);
        ASSERT_TRUE(control) << e.id;
        EXPECT_EQ(control->geometry(), units.Rect(e.x, e.y, e.cx, e.cy)) << e.id;
        if (previous) {
            // Focus must go from each id to the next with nothing in between, also across the
            // border between two panes.
            EXPECT_EQ(previous->nextInFocusChain(), control) << e.id;
        }
        previous = control;
    }
    // The height is the sum of the panes, 24 + 30 + 20 = 74 units. The width is only a lower
    // bound, as the window may be wider than its panes.
    const QRect all = units.Rect(0, 0, 120, 74);
    EXPECT_EQ(window->height(), all.height());
    EXPECT_GE(window->width(), all.width());
}

// Setting 99 raises the first change; the pane's procedure writes back 50, and that write raises
// the second. The count of 2 shows that notifications are not suppressed while the procedure is
// already handling one.
TEST_F(Panes, ClampedWriteBackRaisesEditChangeAgain) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, PaneDialogOf(tool));
    auto *edit = qobject_cast<QLineEdit *>(DialogItemWindow(window, 100));
    ASSERT_TRUE(edit);
    // Filling the field as the dialog opens may count as changes too, so counting starts here.
    state_->editChanges = 0;
    edit->setText("99");
    EXPECT_EQ(edit->text(), "50");
    EXPECT_EQ(state_->editChanges, 2);
}

TEST_F(Panes, SecondToolClosesTheFirstUnlessItIsKept) {
    KV_TOOL *blur = Instance("PaneBlur");
    ASSERT_TRUE(blur);
    // QPointer turns null when the widget is destroyed, so it can be tested after the window is
    // gone, where a plain pointer could not.
    QPointer<QWidget> first = VXGetPaneDialogWindow(site_, PaneDialogOf(blur));
    KV_TOOL *mosaic = Instance("PaneMosaic");
    ASSERT_TRUE(mosaic);
    QPointer<QWidget> second = VXGetPaneDialogWindow(site_, PaneDialogOf(mosaic));
    // The window may be destroyed by a deferred deletion, so events have to run before the pointer
    // is examined.
    Settle();
    EXPECT_FALSE(first) << "the first tool's pane dialog is closed";
    ASSERT_TRUE(second);
    EXPECT_TRUE(VXKeepToolDialogWnd(site_, second, 1));
    KV_TOOL *scatter = Instance("PaneScatter");
    ASSERT_TRUE(scatter);
    QPointer<QWidget> third = VXGetPaneDialogWindow(site_, PaneDialogOf(scatter));
    Settle();
    EXPECT_TRUE(second) << "a kept dialog stays";
    EXPECT_TRUE(third);
    // The first tool instance outlives its window: it can still be asked for its dialog, but no
    // window is found for it.
    EXPECT_EQ(VXGetPaneDialogWindow(site_, PaneDialogOf(blur)), nullptr);
}

TEST_F(Panes, PaneOverflowingTheFrameIsRefused) {
    KV_TOOL *tool = Instance("PaneWide");
    ASSERT_TRUE(tool);
    // 56 controls of the first pane and the area pane's 2 leave no room for 200 more.
    EXPECT_TRUE(VXIsTunerOpen(site_, tool, 1));
    EXPECT_FALSE(VXIsTunerOpen(site_, tool, 2));
    // The refused pane leaves nothing behind: the first pane and the container's area pane are the
    // two that remain.
    EXPECT_EQ(PanesFromTop(PaneDialogOf(tool)).size(), 2u);
}

// The pane pointer is kept after its tuner closes and passed in again. The call must recognise
// that it is no longer a pane and answer 0, in place of the 7 that the procedure gives to a ping.
TEST_F(Panes, MessageToARemovedPaneIsNotDelivered) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    KV_PANE *pane = PanesFromTop(PaneDialogOf(tool))[0];
    EXPECT_EQ(VXSendMessageToPane(site_, pane, kPaneTestPing, 0, 0), 7);
    VXCloseTuner(site_, tool, 1);
    // Closing may itself log messages, so the log is emptied after it and holds only what the
    // second ping would add.
    state_->calls.clear();
    EXPECT_EQ(VXSendMessageToPane(site_, pane, kPaneTestPing, 0, 0), 0);
    EXPECT_TRUE(state_->calls.empty());
    EXPECT_EQ(PanesFromTop(PaneDialogOf(tool)).size(), 2u);
}

// A message sent from another thread answers 0 at once, and the procedure runs later on the main
// thread when events are processed.
TEST_F(Panes, MessageFromAWorkerIsQueuedToTheMainThread) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    KV_PANE *pane = PanesFromTop(PaneDialogOf(tool))[0];
    state_->calls.clear();
    intptr_t answer = -1;
    std::thread worker([&] { answer = VXSendMessageToPane(site_, pane, kPaneTestPing, 3, 0); });
    // The main thread processes no events while it waits here, so a send that waited for the
    // procedure's answer would never let the worker finish.
    worker.join();
    EXPECT_EQ(answer, 0);
    EXPECT_TRUE(std::none_of(state_->calls.begin(), state_->calls.end(),
                             [](const PaneTestCall &call) { return call.message == kPaneTestPing; }));
    // Runs the queued message. Exactly one ping must then be logged, with its wParam of 3 intact.
    Settle();
    std::vector<PaneTestCall> pings;
    std::copy_if(state_->calls.begin(), state_->calls.end(), std::back_inserter(pings),
                 [](const PaneTestCall &call) { return call.message == kPaneTestPing; });
    ASSERT_EQ(pings.size(), 1u);
    EXPECT_EQ(pings[0].wParam, 3u);
    EXPECT_TRUE(pings[0].mainThread);
}

TEST_F(Panes, ActivationMakesTheDialogActiveAndTheF1Window) {
    KV_TOOL *tool = Instance("PaneBlur");
    ASSERT_TRUE(tool);
    KV_PANEDLG *dialog = PaneDialogOf(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, dialog);
    // A wParam of 1 reports activation and 0 deactivation. The window is the F1 window only
    // between the two.
    SendMessage(window, WM_ACTIVATE, 1, 0);
    EXPECT_EQ(VXGetActivePaneDialog(site_), dialog);
    EXPECT_EQ(VXGetF1Dlg(site_), window);
    SendMessage(window, WM_ACTIVATE, 0, 0);
    EXPECT_EQ(VXGetF1Dlg(site_), nullptr);
}

TEST_F(Panes, ContainerOfAnUnknownSystemToolIsError51) {
    EXPECT_EQ(VXCreateToolInstance(site_, "NoSuchTool", 0), nullptr);
    EXPECT_EQ(PendingCode(), kKvErrCreateToolNamed);
}

TEST_F(Panes, DialogControlLibraryClassesReachTheToolsPaneProcedure) {
    KV_TOOL *tool = Instance("PaneFilter");
    ASSERT_TRUE(tool);
    QWidget *window = VXGetPaneDialogWindow(site_, PaneDialogOf(tool));
    ASSERT_TRUE(window);
    KV_PANE *pane = PanesFromTop(PaneDialogOf(tool))[0];
    // The plug-in's template numbers its controls from the pane's own ids, so lookups in the
    // window and the ids in WM_COMMAND must both add the shift.
    const int shift = VXGetPaneIDShift(site_, pane);
    QWidget *field = DialogItemWindow(window, 107 + shift);
    QWidget *list = DialogItemWindow(window, 104 + shift);
    QWidget *selector = DialogItemWindow(window, 1008 + shift);
    ASSERT_TRUE(field && list && selector);
    EXPECT_EQ(field->property(kControlClassProperty).toString(), platform::kIntUpDownClass);
    EXPECT_EQ(list->property(kControlClassProperty).toString(), platform::kChannelListClass);
    EXPECT_EQ(selector->property(kControlClassProperty).toString(), platform::kAngleSelectorClass);

    // Looks for one matching call anywhere in the log, since the controls may send other
    // notifications around it.
    auto received = [&](uint32_t message, uintptr_t wParam) {
        return std::any_of(state_->calls.begin(), state_->calls.end(),
                           [&](const PaneTestCall &c) { return c.message == message && c.wParam == wParam; });
    };
    state_->calls.clear();
    SendMessage(field, platform::KVM_SETRANGE, 0, 360);
    // The position 400 lies beyond the range 0 to 360 set just before; the field must still report
    // a change to the pane.
    SendMessage(field, platform::KVM_SETPOS, 0, 400);
    EXPECT_TRUE(received(WM_COMMAND, MakeWParam(uint16_t(107 + shift), EN_CHANGE)));
    // Adding a string answers its index, so 0 means that the list was empty before.
    EXPECT_EQ(SendMessage(list, CB_ADDSTRING, 0, reinterpret_cast<intptr_t>("Composite")), 0);
    selector->resize(40, 40);
    // In a 40 by 40 control the centre is at (20, 20). A click at (20, 5) is straight above it,
    // which makes an angle of 90 degrees.
    QTest::mouseClick(selector, Qt::LeftButton, {}, QPoint(20, 5));
    EXPECT_TRUE(received(platform::KVN_ANGLEFINAL, 90));
}
