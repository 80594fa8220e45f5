/*
 * Tests the two button bars: where their buttons sit, which commands they send and what they
 * paint. A bar is filled with animation off, from one row of the test bar menu, and switching
 * animation on lets the new buttons slide in. The fixture's zero step interval lets positions be
 * read straight afterwards. Factory, bitmap table and filler are shared between bars, so tests
 * that change them put them back or leave that to the fixture.
 */
#include "kit_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/bar_buttons.h>
#include <lacewyn/dialogkit/command_bitmaps.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/task_bar.h>
#include <lacewyn/dialogkit/tool_bar.h>

#include <QPainter>
#include <QSignalSpy>

namespace lacewyn::test {
namespace {

using TaskToolBarTest = LookTest;
LACEWYN_BOTH_LOOKS(TaskToolBarTest);

// The task bar as the main frame sets it up, shown at a height of 500.
struct TaskBar {
    // Background and buttons are set up between Animate(0) and Animate(1). Row 1 of the menu holds
    // the five steps, and the first of them is the current one.
    TaskBar() {
        bar.resize(60, 500);
        bar.Animate(0);
        bar.LoadBackground(kTaskBarBackground);
        bar.AddMenuButtons(1);
        bar.Animate(1);
        bar.show();
    }
    CMyTaskBar bar;
};

TEST_P(TaskToolBarTest, CurrentFlossControlsSitAtTheBottom) {
    TaskBar t;
    const int h = t.bar.height();
    ASSERT_EQ(h, 500);
    // The controls are stacked upwards from the bottom edge: 30 pixels high with gaps of 2, the
    // lowest ending 10 above the edge. The left offset of 15 centres them in the 60 pixel bar. The
    // pick button ends at h - 164 + 58 = h - 106, again 2 above the stitch button.
    EXPECT_EQ(t.bar.SymbolButton().geometry(), QRect(15, h - 40, 30, 30));
    EXPECT_EQ(t.bar.Swatch().geometry(), QRect(15, h - 72, 30, 30));
    EXPECT_EQ(t.bar.StitchButton().geometry(), QRect(15, h - 104, 30, 30));
    EXPECT_EQ(t.bar.PickColourButton().y(), h - 164);
    EXPECT_EQ(t.bar.PickColourButton().size(), QSize(60, 58));
    // The offsets hold from the bottom, so a shorter bar moves the controls up.
    t.bar.resize(60, 400);
    EXPECT_EQ(t.bar.SymbolButton().y(), 400 - 40);
}

TEST_P(TaskToolBarTest, StepButtonsRestBelowTheOffsetAfterTheSlide) {
    TaskBar t;
    ASSERT_EQ(t.bar.Buttons().size(), 5u);
    EXPECT_EQ(t.bar.Buttons()[0]->pos(), QPoint(0, 64));
}

TEST_P(TaskToolBarTest, StepClicksReachTheFrameOnceAndTheCurrentStepNever) {
    TaskBar t;
    QSignalSpy commands(&t.bar, &CMyDialogBar::command);
    t.bar.ButtonFor(kStepStart)->click(); // the current step
    EXPECT_EQ(commands.count(), 0);
    t.bar.ButtonFor(kStepStitch)->click();
    ASSERT_EQ(commands.count(), 1);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kStepStitch);
    // Steps count from 0 in menu order, which makes Stitch number 3.
    EXPECT_EQ(t.bar.CurrentStep(), 3);
    t.bar.ButtonFor(kStepStitch)->click();
    EXPECT_EQ(commands.count(), 1);
}

TEST_P(TaskToolBarTest, UpAndDownSkipDisabledSteps) {
    TaskBar t;
    QSignalSpy commands(&t.bar, &CMyDialogBar::command);
    EXPECT_FALSE(t.bar.CanStepUp());
    EXPECT_TRUE(t.bar.CanStepDown());
    // With step 1 disabled, going down leads from 0 to 2 and going up leads back from 2 to 0.
    t.bar.ButtonFor(kStepPicture)->setEnabled(false);
    t.bar.StepDown();
    EXPECT_EQ(t.bar.CurrentStep(), 2);
    t.bar.StepUp();
    EXPECT_EQ(t.bar.CurrentStep(), 0);
    t.bar.ButtonFor(kStepSettings)->setEnabled(false);
    t.bar.ButtonFor(kStepStitch)->setEnabled(false);
    t.bar.ButtonFor(kStepFinish)->setEnabled(false);
    t.bar.StepDown(); // nothing enabled below
    EXPECT_EQ(t.bar.CurrentStep(), 0);
    // Only the two successful moves sent a command; the attempt with nothing enabled below sent
    // none.
    ASSERT_EQ(commands.count(), 2);
    EXPECT_EQ(commands.at(0).at(0).toInt(), kStepSettings);
    EXPECT_EQ(commands.at(1).at(0).toInt(), kStepStart);
    t.bar.ButtonFor(kStepFinish)->setEnabled(true);
    t.bar.StepDown();
    EXPECT_EQ(t.bar.CurrentStep(), 4);
    EXPECT_FALSE(t.bar.CanStepDown());
}

TEST_P(TaskToolBarTest, CurrentFlossIsShownOrHidden) {
    TaskBar t;
    t.bar.ShowCurrentFloss(true, {QColor(200, 10, 10), 2, 17});
    EXPECT_TRUE(t.bar.Swatch().isVisible());
    EXPECT_TRUE(t.bar.PickColourButton().isVisible());
    auto &symbol = static_cast<StandInFlossButton &>(t.bar.SymbolButton());
    EXPECT_EQ(symbol.Floss().symbolIndex, 17);
    const QImage image = Grab(t.bar);
    EXPECT_EQ(image.pixel(t.bar.Swatch().geometry().center()), qRgb(200, 10, 10));
    t.bar.ShowCurrentFloss(false, {});
    EXPECT_FALSE(t.bar.Swatch().isVisible());
    EXPECT_FALSE(t.bar.StitchButton().isVisible());
    EXPECT_FALSE(t.bar.SymbolButton().isVisible());
    EXPECT_FALSE(t.bar.PickColourButton().isVisible());
}

TEST_P(TaskToolBarTest, InstalledFactoryMakesTheFlossControls) {
    int made = 0;
    // The factory is kept outside the bar and this one holds a reference to the local counter, so
    // it is removed as soon as the bar is built. Left in place, it would write to a dead variable
    // when a later test creates a bar.
    SetFlossButtonFactory([&](FlossRole role, QWidget *parent) -> CurrentFlossButton * {
        ++made;
        return new StandInFlossButton(role, parent);
    });
    CMyTaskBar bar;
    SetFlossButtonFactory({});
    EXPECT_EQ(made, 3);
}

TEST_P(TaskToolBarTest, MissingToolBarBitmapGivesTheFallbackPicture) {
    // The table is emptied before the bar is constructed, leaving one known command. The other
    // fixed buttons then have no entry and take the fallback bitmap.
    ClearCommandBitmaps();
    RegisterCommandBitmap(kContextHelpButton, 150);
    CMyToolBar bar;
    EXPECT_EQ(bar.FixedButton(kContextHelpButton).BitmapId(), 150);
    EXPECT_EQ(bar.FixedButton(kUndo).BitmapId(), kMissingButtonBitmap);
    EXPECT_EQ(bar.height(), 65);
}

TEST_P(TaskToolBarTest, FixedButtonsStayRightAlignedOnResize) {
    CMyToolBar bar;
    // The widths grow and then shrink, so buttons placed relative to an earlier width would be
    // caught. Columns are 24 pixels apart, a 20 pixel button and a gap of 4: at 700 the first
    // column from the right starts at 676, the second at 652 and the fourth at 604.
    for (int width : {700, 1000, 640}) {
        bar.resize(width, 65);
        Grab(bar);
        const QSize size = bar.FixedButton(kContextHelpButton).size();
        ASSERT_EQ(size, QSize(20, 20));
        EXPECT_EQ(bar.FixedButton(kContextHelpButton).pos(), QPoint(width - 24, 8));
        EXPECT_EQ(bar.FixedButton(kUndo).pos(), QPoint(width - 48, 8));
        EXPECT_EQ(bar.FixedButton(kOptions).pos(), QPoint(width - 24, 32));
        EXPECT_EQ(bar.FixedButton(kZoomOut).pos(), QPoint(width - 96, 32));
    }
}

TEST_P(TaskToolBarTest, ToolBarPaintsItsRightPartAtTheEnd) {
    // The filler is static, so it is set for this test and reset to 0 at the end.
    CMyDialogBar::SetFillerBitmap(kFillerBitmapId);
    CMyToolBar bar;
    bar.resize(900, 65);
    bar.LoadBackground(kToolBarBackground);
    const QImage image = Grab(bar);
    const QImage right = Skin(kToolBarRightPart);
    EXPECT_EQ(bar.RightPartRect(), QRect(900 - 194, 0, 194, 65));
    EXPECT_EQ(image.pixel(900 - 194 + 2, 30), right.pixel(2, 30));
    QWidget child(&bar);
    child.setGeometry(900 - 100, 10, 20, 20);
    QImage into(20, 20, QImage::Format_RGB32);
    QPainter painter(&into);
    // A child's background has to continue the picture behind it. The child starts at (800, 10)
    // and the right part at 900 - 194 = 706, so child pixel (1, 1) is bar pixel (801, 11), which
    // is column 95 and row 11 of the right part.
    bar.DrawBackground(painter, child);
    painter.end();
    EXPECT_EQ(into.pixel(1, 1), right.pixel(95, 11));
    CMyDialogBar::SetFillerBitmap(0);
}

TEST_P(TaskToolBarTest, StepSlideRefillsTheToolBar) {
    CMyToolBar bar;
    bar.resize(900, 65);
    // The old buttons are removed with animation off, before the new row goes in; row 3 has three
    // commands, so a count of 3 shows that nothing was left over.
    bar.Animate(0);
    bar.RemoveAllButtons();
    bar.LoadBackground(kToolBarBackground);
    bar.AddMenuButtons(3);
    bar.Animate(1);
    ASSERT_EQ(bar.Buttons().size(), 3u);
    EXPECT_EQ(bar.Buttons()[0]->pos(), QPoint(16, 2));
}

} // namespace
} // namespace lacewyn::test
