/*
 * Drives the stitch and tool palettes by clicking their buttons and checks the document, the
 * requests recorded by the fake frame and the checked button. The tool palette's click goes
 * through the frame, which writes the tool back to the document, while SetCurrent changes the
 * marking directly. Palettes are created as children of the frame's main window, which deletes
 * those a test leaves behind. Further tests cover tooltips, status texts and the keys that must
 * reach the main window's shortcuts.
 */
#include "palette_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/palettes/stitchs_pal.h>
#include <lacewyn/palettes/tools_pal.h>

#include <QAbstractButton>
#include <QHelpEvent>
#include <QTest>

namespace lacewyn::test {
namespace {

class StitchToolsPaletteTest : public PaletteTest {
protected:
    bool stitchOpen = false;
    bool toolsOpen = false;

    // Returns every checked id instead of the group's single checked button, so a test also
    // notices two buttons down at once or none.
    static std::vector<int> Checked(const QButtonGroup &group) {
        std::vector<int> ids;
        for (QAbstractButton *button : group.buttons())
            if (button->isChecked())
                ids.push_back(group.id(button));
        return ids;
    }
};

TEST_F(StitchToolsPaletteTest, StitchButtonSetsTheDrawingKindAndTheTaskBar) {
    doc->m_params.drawStitch = 3;
    auto *palette = new CStitchsPal(&doc->m_params, frame, &stitchOpen, &frame.main);
    palette->show();
    // Button ids are the drawing kind plus 1307: kind 3 is button 1310, and button 1317 below sets
    // kind 10.
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1310});

    palette->Buttons().button(1317)->click();
    EXPECT_EQ(doc->m_params.drawStitch, 10);
    EXPECT_EQ(palette->Current(), 10);
    EXPECT_EQ(frame.currentColorUpdates, 1);
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1317});
}

TEST_F(StitchToolsPaletteTest, SetCurrentOutsideTheTableChecksNothing) {
    auto *palette = new CStitchsPal(&doc->m_params, frame, &stitchOpen, &frame.main);
    palette->show();
    for (int kind : {-1, 25, 30}) {
        // Kind 12 is set first so that a button is down; the next call must then release it, not
        // merely leave an empty group empty.
        palette->SetCurrent(12);
        palette->SetCurrent(kind);
        EXPECT_TRUE(Checked(palette->Buttons()).empty()) << kind;
    }
    // Setting the kind from code must not report a colour change to the frame; a click does, as
    // the test above shows.
    EXPECT_EQ(frame.currentColorUpdates, 0);
}

TEST_F(StitchToolsPaletteTest, ToolTipsCutAtTheLineBreakAndNameKindThirteenRight) {
    // These strings replace the fixture's context for this test, and each holds a real line feed
    // after which the tip must be cut.
    TestAppContext strings(kSkinnedLook, {{33151, "1/4 stitch bottom right\n1/4 stitch bottom right"},
                                          {33154, "3/4 stitch bottom right\n3/4 stitch bottom right"}});
    ScopedApp scoped(strings);
    auto *palette = new CStitchsPal(&doc->m_params, frame, &stitchOpen, &frame.main);
    EXPECT_EQ(palette->Buttons().button(1317)->toolTip(), "1/4 stitch bottom right");
    // The tip must read "left" although string 33154 supplied here says "right".
    EXPECT_EQ(palette->Buttons().button(1320)->toolTip(), "3/4 stitch bottom left");
    // The "/n" here is a slash and a letter, not a line feed, so the text must stay whole.
    EXPECT_EQ(palette->Buttons().button(1328)->toolTip(), "V stitch/nV stitch");
    // Deleted by hand so that its destructor runs while the local context is still current,
    // instead of later with the frame.
    delete palette;
}

TEST_F(StitchToolsPaletteTest, ToolButtonSetsTheToolAndItsTipReachesTheStatusBar) {
    auto *palette = new CToolsPal(doc.get(), frame, &toolsOpen, &frame.main);
    palette->show();
    palette->Buttons().button(1241)->click();
    // Tool buttons are numbered from 1237 plus the tool, so 1241 gives tool 4 and 1238 gives tool
    // 1.
    EXPECT_EQ(frame.activeTools, std::vector<int>{4});
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1241});

    QAbstractButton *eraser = palette->Buttons().button(1251);
    // Sending the help event directly avoids waiting for the hover delay; it needs both the local
    // and the global position.
    QHelpEvent tip(QEvent::ToolTip, QPoint(2, 2), eraser->mapToGlobal(QPoint(2, 2)));
    QCoreApplication::sendEvent(eraser, &tip);
    ASSERT_FALSE(app.StatusTexts().isEmpty());
    EXPECT_EQ(app.StatusTexts().back(), "Eraser");
}

TEST_F(StitchToolsPaletteTest, MotifButtonSendsTheCommandOnceAndShowsTheToolLeft) {
    doc->m_nTool = 1;
    auto *palette = new CToolsPal(doc.get(), frame, &toolsOpen, &frame.main);
    palette->show();
    palette->Buttons().button(1245)->click(); // the motif choice is cancelled: no tool change
    EXPECT_EQ(frame.commands, std::vector<int>{kMotifBrush});
    EXPECT_TRUE(frame.activeTools.empty());
    EXPECT_EQ(doc->m_nTool, 1);
    // With no callback set the command leaves the tool at 1, so the palette must move the mark
    // from the clicked button back to 1238.
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1238});

    // The callback runs inside SendCommand, so the tool has already changed when the click's
    // handling gets control back.
    frame.onCommand = [&](int) { doc->m_nTool = TOOL_MOTIF_STAMP; }; // a motif is chosen
    palette->Buttons().button(1245)->click();
    EXPECT_EQ(frame.commands.size(), 2u);
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1245});
}

TEST_F(StitchToolsPaletteTest, NeutralToolLeavesNoButtonChecked) {
    auto *palette = new CToolsPal(doc.get(), frame, &toolsOpen, &frame.main);
    palette->show();
    palette->SetCurrent(3);
    EXPECT_EQ(Checked(palette->Buttons()), std::vector<int>{1240});
    // Tool 3 was checked just before, so an empty result proves that the mark was taken away.
    palette->SetCurrent(TOOL_NEUTRAL);
    EXPECT_TRUE(Checked(palette->Buttons()).empty());
    palette->SetCurrent(-1);
    EXPECT_TRUE(Checked(palette->Buttons()).empty());
}

TEST_F(StitchToolsPaletteTest, ChoosingAToolClearsTheSelectDialogShapeAndKeepsTheTool) {
    auto *palette = new CToolsPal(doc.get(), frame, &toolsOpen, &frame.main);
    palette->show();
    frame.selectDialogOpen = true;
    frame.selectShape = 2;
    palette->Buttons().button(1238)->click();
    EXPECT_EQ(frame.selectShape, -1);
    EXPECT_EQ(frame.toolResets, 0);
    EXPECT_EQ(doc->m_nTool, 1);
}

TEST_F(StitchToolsPaletteTest, EscIsSwallowedAndTheMainWindowShortcutsStayLive) {
    frame.main.show();
    auto *palette = new CToolsPal(doc.get(), frame, &toolsOpen, &frame.main);
    palette->show();
    palette->activateWindow();
    // Key shortcuts depend on the active window, so the keys are sent only once the palette has
    // become active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(palette));

    QTest::keyClick(palette, Qt::Key_Escape);
    EXPECT_TRUE(palette->isVisible());
    EXPECT_TRUE(toolsOpen);
    // The palette stays open, yet the key still triggers the main window's Esc action once.
    EXPECT_EQ(frame.escapes, 1);

    QTest::keyClick(palette, Qt::Key_I, Qt::ControlModifier);
    EXPECT_EQ(frame.commands, std::vector<int>{kSelectInvert});

    // Without a main-window action Esc still neither closes the palette nor ends it.
    frame.main.removeAction(frame.escape);
    QTest::keyClick(palette, Qt::Key_Escape);
    QTest::keyClick(palette, Qt::Key_Pause, Qt::ControlModifier);
    EXPECT_TRUE(palette->isVisible());
    // The count stays at 1 because the removed action can no longer be triggered.
    EXPECT_EQ(frame.escapes, 1);
}

} // namespace
} // namespace lacewyn::test
