#pragma once
// The main frame as the palettes see it: commands go through its command table, the colours
// bar lives in its dock 424, the navigator drives its pattern view. The application supplies the
// tool calls it owns; without them the document's tool is set directly.
#include <lacewyn/palettes/colors_pal.h>
#include <lacewyn/palettes/palette_frame.h>
#include <lacewyn/palettes/palette_set.h>

#include <functional>
#include <memory>

namespace lacewyn {

class CLacewyn40View;
class CMainFrame;

struct ToolHooks {
    std::function<void(int tool)> setActiveTool;
    std::function<void()> resetActiveTool;
    // Clears the floating select dialog's shape; true when that asked for a tool reset.
    std::function<bool()> clearSelectDialogTool;
};

// The pattern view as the navigator drives it.
class __attribute__((visibility("default"))) ViewNavigator : public NavigatorView {
public:
    explicit ViewNavigator(CLacewyn40View &view) : view_(view) {}
    std::optional<QRect> CanvasClientRect() const override;
    QRect ClientRect() const override;
    QSize TotalSize() const override;
    bool HasHorizontalScrollBar() const override;
    bool HasVerticalScrollBar() const override;
    void SetScrollX(int x) override;
    void SetScrollY(int y) override;

private:
    CLacewyn40View &view_;
};

class __attribute__((visibility("default"))) FramePalettes : public PaletteFrame {
public:
    explicit FramePalettes(CMainFrame &frame, ToolHooks hooks = {});
    ~FramePalettes() override;

    QWidget *MainWindow() override;
    void SendCommand(int commandId) override;
    // The frame's current-floss display and the colours bar's selection.
    void UpdateCurrentColor() override;
    void SetActiveTool(int tool) override;
    void ResetActiveTool() override;
    bool ClearSelectDialogTool() override;
    std::optional<QRect> ActiveViewClientRect() const override;
    NavigatorView *FirstView() override;
    void UpdateAllViews() override;

    PaletteSet &Palettes() { return palettes_; }
    // Null when the frame has no dock 424.
    CColorsBar *ColorsBar() const { return bar_; }

private:
    CMainFrame &frame_;
    ToolHooks hooks_;
    PaletteSet palettes_;
    CColorsBar *bar_ = nullptr;
    std::unique_ptr<ViewNavigator> navigator_;
};

} // namespace lacewyn
