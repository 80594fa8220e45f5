#pragma once
// The document's view of the main frame, its bars and palettes, answered by the program's frame,
// its pattern view and its floating palettes. The application's stitch-mode flag lives here: the
// document sets and reads it through this seam only.
#include <lacewyn/document/view/chart_frame.h>

#include <functional>

namespace lacewyn {

class CMainFrame;
class FramePalettes;

class ProgramChartFrame : public ChartFrame {
public:
    struct Hooks {
        // The save question for the open project; false when the user cancelled.
        std::function<bool()> saveModified;
        // The application's tool reset, run when clearing the select dialog's shape asked for it.
        std::function<void()> resetActiveTool;
    };

    ProgramChartFrame(CMainFrame &frame, FramePalettes &palettes, Hooks hooks);

    void ShowColorsBar(bool show) override;
    void ShowStitchTypeToolBar(bool show) override;
    void ShowDrawToolBar(bool show) override;
    void ShowSelectorBar(bool show) override;
    void ShowPictureToolBar(bool show) override;
    void UpdateColorsAndCurrent() override;
    void UpdateCurrentColor() override;
    void ClearSelectorChoice() override;

    void ShowPalette(Palette palette, CLacewyn40Doc &doc) override;
    void DestroyPalette(Palette palette) override;
    bool IsOpen(Palette palette) const override;
    void RefreshColorsPalette() override;
    void UpdateColorsPaletteSelection() override;
    void RefreshLayersPalette() override;
    void UpdateNavigatorFromView() override;
    void SetNavigatorZoom() override;
    void SetToolsPaletteCurrent(int tool) override;
    void ApplySkinToPalette(Palette palette) override;

    void RedrawStepBar() override;
    void GoToStep(int step) override;
    void SetPictureMode(bool on) override;
    void RunPrepareCommand() override;
    void RunStartEditingCommand() override;
    bool SaveModified() override;
    bool StitchMode() const override { return stitchMode_; }
    void SetStitchMode(bool on) override { stitchMode_ = on; }
    void DestroySelectRegionDialog() override;
    void ReleaseMouseCapture() override;
    void SetRulerUnitsOfViews() override;
    void ZoomViewsToHalf() override;
    void ZoomViewsToActualSize() override;
    void RepaintViewRect(const QRect &rect) override;

private:
    CMainFrame &frame_;
    FramePalettes &palettes_;
    Hooks hooks_;
    bool stitchMode_ = false;
};

} // namespace lacewyn
