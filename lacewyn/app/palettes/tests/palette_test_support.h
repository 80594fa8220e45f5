/*
 * Lets palettes run without the real main window: the fake frame answers their queries from public
 * fields and counts or records their requests. A test sets those fields first, acts on a palette
 * and then reads the records. The fake view does the same for scrolling, and the fixture creates
 * everything in the order the parts depend on each other.
 */
#pragma once
// A fake main frame and view for the palette tests, with the main window's Esc and Ctrl+I
// shortcuts, and a fixture holding an application context and a document.
#include "testing/test_appcontext.h"

#include <lacewyn/document/doc/lacewyn40_doc.h>
#include <lacewyn/palettes/palette_frame.h>

#include <QAction>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace lacewyn::test {

class FakeView : public NavigatorView {
public:
    std::optional<QRect> CanvasClientRect() const override { return canvas; }
    QRect ClientRect() const override { return client; }
    QSize TotalSize() const override { return total; }
    bool HasHorizontalScrollBar() const override { return horizontalBar; }
    bool HasVerticalScrollBar() const override { return verticalBar; }
    // Clamped to the range, as a scroll view does.
    void SetScrollX(int x) override {
        // With the default sizes x ends between 0 and 16000 - 800 = 15200. The inner max keeps the
        // upper bound from going negative when the content is smaller than the client area, since
        // std::clamp needs its low bound not above its high one.
        scroll.setX(std::clamp(x, 0, std::max(0, total.width() - client.width())));
    }
    void SetScrollY(int y) override {
        scroll.setY(std::clamp(y, 0, std::max(0, total.height() - client.height())));
    }

    std::optional<QRect> canvas;
    QRect client{0, 0, 800, 600};
    QSize total{16000, 16000};
    bool horizontalBar = true;
    bool verticalBar = true;
    QPoint scroll{0, 0};
};

class FakePaletteFrame : public PaletteFrame {
public:
    FakePaletteFrame();

    QWidget *MainWindow() override { return &main; }
    void SendCommand(int commandId) override;
    void UpdateCurrentColor() override;
    void SetActiveTool(int tool) override;
    void ResetActiveTool() override { ++toolResets; }
    bool ClearSelectDialogTool() override;
    std::optional<QRect> ActiveViewClientRect() const override { return viewRect; }
    NavigatorView *FirstView() override { return hasView ? &view : nullptr; }
    void UpdateAllViews() override { ++viewUpdates; }

    // Declared before the two actions because the constructor hands its address to them as their
    // parent; main then owns and deletes them.
    QWidget main;
    QAction *escape;
    QAction *selectInvert;
    // Not owned; while it is null, SetActiveTool records the tool but changes no document.
    CLacewyn40Doc *doc = nullptr;
    std::vector<int> commands;
    std::function<void(int)> onCommand;
    std::function<void()> onUpdateCurrentColor;
    int currentColorUpdates = 0;
    int escapes = 0;
    std::vector<int> activeTools;
    int toolResets = 0;
    bool selectDialogOpen = false;
    int selectShape = -1; // the select dialog's shape choice, -1 none
    // Empty means there is no active view, which is the state a test gets unless it sets a
    // rectangle.
    std::optional<QRect> viewRect;
    FakeView view;
    bool hasView = false;
    int viewUpdates = 0;
};

class PaletteTest : public ::testing::Test {
protected:
    PaletteTest();
    ~PaletteTest() override;
    static void DeliverDeferredDeletes();

    // The order of these members matters: they are destroyed in reverse, so the frame with its
    // child palettes goes first, while the document, the scope and the context still exist.
    TestAppContext app{kSkinnedLook};
    ScopedApp scope{app};
    std::unique_ptr<CLacewyn40Doc> doc = std::make_unique<CLacewyn40Doc>();
    FakePaletteFrame frame;
};

} // namespace lacewyn::test
