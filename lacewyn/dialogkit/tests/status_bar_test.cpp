/*
 * Tests the status bar's prompt, background and zoom text. The prompt is found from a screen
 * position: the widget there gives a control id, and the id gives a string from the test context.
 * Background checks compare grabbed pixels with the bitmap and apply to the skinned look only.
 */
#include "kit_test_support.h"

#include <lacewyn/command_ids.h>
#include <lacewyn/dialogkit/skin.h>
#include <lacewyn/dialogkit/status_bar.h>

#include <QMainWindow>
#include <QPushButton>

namespace lacewyn::test {
namespace {

using StatusBarTest = LookTest;
LACEWYN_BOTH_LOOKS(StatusBarTest);

// A frame with a colour swatch button, the pattern view and the status bar.
struct Frame {
    // The swatch's id has a string in the test context while the view's has none, which gives one
    // control with a prompt and one that falls back to the idle text. The central widget owns
    // both.
    Frame() {
        window.setGeometry(100, 100, 400, 300);
        auto *central = new QWidget;
        window.setCentralWidget(central);
        swatch = new QPushButton(central);
        SetControlId(swatch, kSelectColor);
        swatch->setGeometry(10, 10, 30, 30);
        view = new QWidget(central);
        SetControlId(view, kViewPaneId);
        view->setGeometry(60, 10, 200, 200);
        bar = new CTmStatusBar;
        EXPECT_TRUE(bar->CreateBar(window));
        // The window must be shown and settled before Over() maps widget centres to screen
        // positions.
        Grab(window);
    }
    QPoint Over(QWidget *widget) const { return widget->mapToGlobal(widget->rect().center()); }

    QMainWindow window;
    QPushButton *swatch;
    QWidget *view;
    CTmStatusBar *bar;
};

TEST_P(StatusBarTest, PromptFollowsTheControlUnderTheMouse) {
    Frame frame;
    EXPECT_EQ(frame.bar->PaneText(), QStringLiteral("Press F1 for help")) << "the idle prompt from the start";
    struct Case {
        QPoint at;
        QString prompt;
    };
    // Order matters, because each case starts from the text the previous one left. The swatch is
    // visited again just before the point outside, so keeping the old text can be told from
    // falling back to the idle prompt.
    const Case cases[] = {
        {frame.Over(frame.swatch), QStringLiteral("Current color for painting")},
        {frame.Over(frame.view), QStringLiteral("Press F1 for help")},
        {frame.window.mapToGlobal(QPoint(350, 150)), QStringLiteral("Press F1 for help")},
        // Outside the main window the pane keeps its last text.
        {frame.Over(frame.swatch), QStringLiteral("Current color for painting")},
        {QPoint(5000, 5000), QStringLiteral("Current color for painting")},
    };
    for (const Case &c : cases) {
        frame.bar->UpdatePromptAt(c.at);
        EXPECT_EQ(frame.bar->PaneText(), c.prompt) << c.at.x() << "," << c.at.y();
    }
    // In the standard look the text is also the status bar's ordinary message.
    if (!Graphical()) {
        EXPECT_EQ(frame.bar->currentMessage(), frame.bar->PaneText());
    }
}

TEST_P(StatusBarTest, WideBarRepeatsTheBitmapFromColumnFour) {
    CTmStatusBar bar;
    bar.resize(1600, 19);
    const QImage image = Grab(bar);
    // The standard look has no bitmap to compare, so there the test ends with the grab.
    if (!Graphical())
        return;
    const QImage skin = Skin(kSkinStatusBar);
    for (int x : {0, 3, 100, 739})
        EXPECT_EQ(image.pixel(x, 10), skin.pixel(x, 10)) << x;
    // The bitmap is 740 columns wide. Columns 0 to 3 appear once, then columns 4 to 739 repeat
    // every 736 pixels: x = 1475 shows column 739, and x = 1476 starts again at column 4.
    for (int x : {740, 741, 1000, 1475})
        EXPECT_EQ(image.pixel(x, 10), skin.pixel(4 + (x - 740), 10)) << x;
    for (int x : {1476, 1599})
        EXPECT_EQ(image.pixel(x, 10), skin.pixel(4 + (x - 1476), 10)) << x;
}

TEST_P(StatusBarTest, NarrowBarShowsTheBitmapsLeftColumns) {
    CTmStatusBar bar;
    bar.resize(300, 19);
    const QImage image = Grab(bar);
    if (Graphical()) {
        EXPECT_EQ(image.pixel(299, 10), Skin(kSkinStatusBar).pixel(299, 10));
    }
}

TEST_P(StatusBarTest, ZoomTextShowsThePercentOverTheView) {
    CTmStatusBar bar;
    std::optional<int> zoom = 50;
    // The source reads zoom by reference, so a new value shows at the next UpdateZoomText(); an
    // empty optional clears the text.
    bar.SetZoomSource([&] { return zoom; });
    bar.UpdateZoomText();
    EXPECT_EQ(bar.ZoomText(), QStringLiteral("  50%"));
    zoom.reset();
    bar.UpdateZoomText();
    EXPECT_EQ(bar.ZoomText(), QString());
}

} // namespace
} // namespace lacewyn::test
